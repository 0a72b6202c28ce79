// The straight RGB 5-6-5 decodes against the RGB decodes: the same result and,
// for every picture, the RGB pixels with each channel's low bits dropped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/image_load.h"
#include "gfx/pixel.h"

using namespace quillo;

namespace {

namespace fs = std::filesystem;
// Decodes each picture twice, once into an RGB picture and once straight into RGB 5-6-5 pixels,
// and requires the same result code and, on success, the same size and pixels equal to the RGB
// bytes passed through RgbBytesToPixels. kRoot is three folders above this file, the base of the
// asset and fixture paths. A test passes one PixelPicture to each call, so its buffer carries over
// from the previous picture.
const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Both decodes of the bytes agree; the picture is reused as a decoder would.
void expectSame(const std::vector<uint8_t>& bytes, PixelPicture& px) {
    RgbPicture rgb;
    const DecodeResult r = DecodePicture(bytes.data(), bytes.size(), rgb);
    // The result codes must match even when decoding fails.
    ASSERT_EQ(DecodePicture(bytes.data(), bytes.size(), px), r);
    if (r != DecodeResult::Ok)
        return;
    std::vector<uint16_t> want(rgb.rgb.size() / 3);
    RgbBytesToPixels(rgb.rgb.data(), want.size(), want.data());
    EXPECT_EQ(px.width, rgb.width);
    EXPECT_EQ(px.height, rgb.height);
    EXPECT_EQ(px.px, want);
}

}  // namespace

TEST(DecodePixels, ShippedPicturesAndFixtures) {
    std::vector<fs::path> files;
    for (const char* dir : {"tests/fixtures/decode", "assets/DATA/MENU", "assets/DATA/LEVEL_0",
                            "assets/DATA/HELP", "assets/RSP_SCR"})
        for (const auto& e : fs::directory_iterator(kRoot / dir))
            if (e.is_regular_file())
                files.push_back(e.path());
    ASSERT_GT(files.size(), 40u);
    PixelPicture px;
    int pictures = 0;
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        const std::vector<uint8_t> bytes = readFile(f);
        // Files that are not pictures are still compared, since both decodes must fail alike; the
        // count checks that enough pictures were found.
        pictures += SniffPicture(bytes.data(), bytes.size()) != PictureFormat::Unknown;
        expectSame(bytes, px);
    }
    EXPECT_GT(pictures, 40);
}

TEST(DecodePixels, DamagedPicturesGiveTheSameResult) {
    PixelPicture px;
    for (const char* name :
         {"quadrants.jpg", "quadrants_progressive.jpg", "strip.gif", "gray.jpg"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = readFile(kRoot / "tests/fixtures/decode" / name);
        ASSERT_FALSE(whole.empty());
        // Cuts at a quarter, a half and three bytes short of the end; the same positions are also
        // damaged in place by XOR with 0x5A.
        for (size_t cut : {whole.size() / 4, whole.size() / 2, whole.size() - 3}) {
            std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
            expectSame(part, px);
            std::vector<uint8_t> flipped = whole;
            flipped[cut] ^= 0x5A;
            expectSame(flipped, px);
        }
    }
}
