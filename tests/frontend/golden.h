#pragma once
// Golden frames: a 640 x 480 screen image compared with a committed PNG under
// tests/golden/. A mismatch fails with the number of differing pixels and
// their bounding box, and keeps the actual frame as golden-actual/<name>.png in
// the test's working directory. QUILLO_BLESS_GOLDEN=1 writes the PNGs instead.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace golden {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Where the golden PNGs live and where actual frames go, fixed before any test
// changes the working directory.
inline const std::filesystem::path kGoldenDir =
    std::filesystem::absolute(std::filesystem::path(__FILE__)).parent_path().parent_path() /
    "golden";
inline const std::filesystem::path kActualDir = std::filesystem::current_path() / "golden-actual";

inline std::vector<uint8_t> ToRgb(const std::vector<uint16_t>& frame) {
    std::vector<uint8_t> rgb(frame.size() * 3);
    for (size_t i = 0; i < frame.size(); ++i) {
        const unsigned r = (frame[i] >> 11) & 31, g = (frame[i] >> 5) & 63, b = frame[i] & 31;
        rgb[i * 3] = static_cast<uint8_t>((r << 3) | (r >> 2));
        rgb[i * 3 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
        rgb[i * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    }
    return rgb;
}

inline bool WritePng(const std::filesystem::path& path, const std::vector<uint16_t>& frame) {
    std::filesystem::create_directories(path.parent_path());
    const std::vector<uint8_t> rgb = ToRgb(frame);
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3) != 0;
}

// The PNG as 5-6-5 pixels; empty when it is missing or not 640 x 480.
inline std::vector<uint16_t> ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* p = stbi_load(path.c_str(), &w, &h, &n, 3);
    std::vector<uint16_t> out;
    if (p && w == kWidth && h == kHeight) {
        out.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<uint16_t>(((p[i * 3] >> 3) << 11) | ((p[i * 3 + 1] >> 2) << 5) |
                                           (p[i * 3 + 2] >> 3));
    }
    stbi_image_free(p);
    return out;
}

// Compares the frame with tests/golden/<name>.png.
inline void ExpectFrame(const std::string& name, const std::vector<uint16_t>& frame) {
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight) << name;
    const std::filesystem::path goldenPath = kGoldenDir / (name + ".png");
    const char* bless = std::getenv("QUILLO_BLESS_GOLDEN");
    if (bless && std::string(bless) == "1") {
        EXPECT_TRUE(WritePng(goldenPath, frame)) << "cannot write " << goldenPath;
        return;
    }
    const std::vector<uint16_t> want = ReadPng(goldenPath);
    int count = 0, left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            if (!want.empty() && want[i] == frame[i])
                continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (count == 0)
        return;
    const std::filesystem::path actual = kActualDir / (name + ".png");
    WritePng(actual, frame);
    ADD_FAILURE() << name << ": " << (want.empty() ? "no usable golden frame; " : "") << count
                  << " pixels differ in the box (" << left << ", " << top << ") - (" << right
                  << ", " << bottom << "); the actual frame is " << actual
                  << "; after an intended change re-bless with "
                  << "QUILLO_BLESS_GOLDEN=1 ctest -R GoldenFrames";
}

}  // namespace golden
