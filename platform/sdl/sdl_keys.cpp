/*
 * Turns an SDL key into a Windows virtual-key number by trying fixed tables and ranges in a set
 * order. Layout-independent keys come first, then letters and digits, then punctuation by the
 * character typed, and last the key's place on the keyboard. A key with no match gives 0.
 * VirtualKeyFromKeyName reaches the same mapping from a key's SDL name.
 */
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

namespace quillo {
namespace {

// One keycode and its virtual-key number; several keycodes may share a number, as the left and
// right Shift keys both give 16.
struct KeyPair {
    SDL_Keycode key;
    int vk;
};

// Keys whose number does not depend on the layout.
const KeyPair kFixed[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},          {SDLK_CLEAR, 12},
    {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},    {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},        {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},          {SDLK_RALT, 18},        {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},      {SDLK_ESCAPE, 27},      {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},    {SDLK_END, 35},
    {SDLK_HOME, 36},          {SDLK_LEFT, 37},        {SDLK_UP, 38},
    {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},        {SDLK_SELECT, 41},
    {SDLK_PRINTSCREEN, 44},   {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
    {SDLK_HELP, 47},          {SDLK_LGUI, 91},        {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},   {SDLK_SLEEP, 95},       {SDLK_KP_0, 96},
    {SDLK_KP_1, 97},          {SDLK_KP_2, 98},        {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},         {SDLK_KP_5, 101},       {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},         {SDLK_KP_8, 104},       {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},    {SDLK_KP_DECIMAL, 110}, {SDLK_KP_DIVIDE, 111},
    {SDLK_F1, 112},           {SDLK_F2, 113},         {SDLK_F3, 114},
    {SDLK_F4, 115},           {SDLK_F5, 116},         {SDLK_F6, 117},
    {SDLK_F7, 118},           {SDLK_F8, 119},         {SDLK_F9, 120},
    {SDLK_F10, 121},          {SDLK_F11, 122},        {SDLK_F12, 123},
    {SDLK_F13, 124},          {SDLK_F14, 125},        {SDLK_F15, 126},
    {SDLK_F16, 127},          {SDLK_F17, 128},        {SDLK_F18, 129},
    {SDLK_F19, 130},          {SDLK_F20, 131},        {SDLK_F21, 132},
    {SDLK_F22, 133},          {SDLK_F23, 134},        {SDLK_F24, 135},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
};

// Punctuation by the character it types (the US names of the OEM keys).
const KeyPair kPunctuation[] = {
    {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},     {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},    {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Punctuation keys by place, for layouts whose keys type other characters.
const struct {
    // Matched only after every keycode test failed, so a punctuation key is taken by place only
    // when the character it types has no entry.
    SDL_Scancode code;
    int vk;
} kPunctuationPlaces[] = {
    {SDL_SCANCODE_SEMICOLON, 186},  {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},      {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},     {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},      {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},  {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

}  // namespace

// The order decides the result. kFixed comes first, so keypad digits give 96..105 and not 48..57.
// Letters by keycode come before letters by place, so on AZERTY the key at the Q place types "a"
// and gives 65.
int VirtualKeyFromSdl(int32_t keycode, int32_t scancode) {
    for (const KeyPair& k : kFixed)
        if (k.key == keycode)
            return k.vk;
    // Letters by what the key types.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    // Top-row digits by place: 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    // SDL numbers its scancodes 1..9 and then 0, so the 0 key falls outside the range above and
    // needs its own test.
    if (scancode == SDL_SCANCODE_0)
        return '0';
    // Reached only by a key outside the top row that still types a digit.
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return '0' + (keycode - SDLK_0);
    for (const KeyPair& k : kPunctuation)
        if (k.key == keycode)
            return k.vk;
    // A key of a non-Latin layout: the Latin letter at its place.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // The non-US backslash key (226) exists only in this table, so it is always found by its
    // place.
    for (const auto& p : kPunctuationPlaces)
        if (p.code == scancode)
            return p.vk;
    // Keys in no table, such as media keys, have no virtual key.
    return 0;
}

int VirtualKeyFromKeyName(const std::string& name) {
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    // An unknown name stops here without a scancode lookup.
    if (key == SDLK_UNKNOWN)
        return 0;
    // The scancode from the same name lets the place-based steps match too.
    return VirtualKeyFromSdl(key, SDL_GetScancodeFromName(name.c_str()));
}

}  // namespace quillo
