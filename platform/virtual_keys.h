#pragma once
// Virtual-key numbers: what the platform's keyboard gives the window side and
// what the keyboard mapping works on.

namespace quillo::vk {

// The keys read as vk::Left, vk::F1: their names carry no k prefix.
// NOLINTBEGIN(readability-identifier-naming)

constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Alt = 18, Pause = 19,
              CapsLock = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35,
              Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              B = 66, C = 67, P = 80, Y = 89, Numpad2 = 98, Numpad3 = 99, F1 = 112, F10 = 121;
// NOLINTEND(readability-identifier-naming)

}  // namespace quillo::vk
