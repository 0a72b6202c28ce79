// SDL keys to Windows virtual-key numbers, the numbers raw key mode hands the
// game and the key tables work on.

#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.h"

using namespace quillo;

TEST(SdlKeys, CommonKeysByName) {
    const struct {
        const char* name;
        int vk;
    } cases[] = {
        {"A", 65},          {"M", 77},          {"Z", 90},         {"0", 48},
        {"5", 53},          {"9", 57},          {"Return", 13},    {"Keypad Enter", 13},
        {"Space", 32},      {"Escape", 27},     {"Backspace", 8},  {"Tab", 9},
        {"Left", 37},       {"Up", 38},         {"Right", 39},     {"Down", 40},
        {"Left Shift", 16}, {"Right Ctrl", 17}, {"Left Alt", 18},  {"Pause", 19},
        {"CapsLock", 20},   {"PageUp", 33},     {"PageDown", 34},  {"End", 35},
        {"Home", 36},       {"Insert", 45},     {"Delete", 46},    {"Keypad 0", 96},
        {"Keypad 2", 98},   {"Keypad 9", 105},  {"Keypad *", 106}, {"Keypad +", 107},
        {"Keypad -", 109},  {"Keypad /", 111},  {"F1", 112},       {"F10", 121},
        {"F12", 123},       {";", 186},         {"=", 187},        {",", 188},
        {"-", 189},         {".", 190},         {"/", 191},        {"`", 192},
        {"[", 219},         {"\\", 220},        {"]", 221},        {"'", 222},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromKeyName(c.name), c.vk) << c.name;
    EXPECT_EQ(VirtualKeyFromKeyName("no such key"), 0);
}

TEST(SdlKeys, LayoutsDecideLettersPlacesDecideDigits) {
    // SDL keycodes are the characters typed; scancodes are USB usage numbers
    // (A = 4 ... Z = 29, 1 = 30 ... 0 = 39).
    const struct {
        int32_t keycode, scancode;
        int vk;
        const char* what;
    } cases[] = {
        {'a', 20, 65, "French keyboard: the key at Q types a"},
        {'z', 26, 90, "French keyboard: the key at W types z"},
        {'&', 30, 49, "French keyboard: the 1 key types &"},
        {0xE0, 39, 48, "French keyboard: the 0 key types a-grave"},
        {0x444, 4, 65, "Russian keyboard: ef at the place of A"},
        {0x44F, 29, 90, "Russian keyboard: ya at the place of Z"},
        {0xF6, 51, 186, "German keyboard: o-umlaut at the place of ;"},
        {0x1234, 0, 0, "a key with no place and no number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.keycode, c.scancode), c.vk) << c.what;
}
