// The window icon's decoder: the crab's face as packed, and damaged pictures
// that must leave the window with the desktop's generic icon, never crash it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sdl/window_icon.h"

using namespace quillo;

namespace {

std::vector<uint8_t> crabIcon() {
    auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" /
                "icons" / "quillo-64.png";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowIcon, DecodesTheCrabsFaceWithItsTransparentCorners) {
    std::vector<uint8_t> png = crabIcon();
    ASSERT_FALSE(png.empty());
    auto icon = DecodeIconPng(png.data(), png.size());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 64);
    EXPECT_EQ(icon->height, 64);
    ASSERT_EQ(icon->rgba.size(), 64u * 64 * 4);
    EXPECT_EQ(icon->rgba[3], 0) << "the top-left corner is see-through";
    size_t solid = 0;
    for (size_t i = 3; i < icon->rgba.size(); i += 4)
        solid += icon->rgba[i] == 255;
    EXPECT_GT(solid, 64u * 64 / 4) << "the face covers much of the icon";
}

TEST(WindowIcon, DamagedOrForeignPicturesGiveNoIcon) {
    std::vector<uint8_t> png = crabIcon();
    ASSERT_GT(png.size(), 100u);
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> badHeader = png;
    badHeader[1] = 'X';
    // A PNG header claiming 100000 x 100000 pixels: refused before any pixel.
    std::vector<uint8_t> huge(png.begin(), png.begin() + 33);
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 1, huge[22] = 0x86, huge[23] = 0xA0;
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    for (const auto* bytes : {&truncated, &badHeader, &huge, &gif})
        EXPECT_FALSE(DecodeIconPng(bytes->data(), bytes->size()));
    EXPECT_FALSE(DecodeIconPng(nullptr, 0));
    EXPECT_FALSE(DecodeIconPng(png.data(), 0));
}

}  // namespace
