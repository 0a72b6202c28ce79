#pragma once
// SDL keys to the Windows virtual-key numbers the game's key tables and its
// raw key mode work on.

#include <cstdint>
#include <string>

namespace quillo {

// Virtual-key number of a key as SDL reports it (its keycode, which follows the
// keyboard layout, and its scancode, the key's place on the keyboard); 0 for
// keys that have none.
//
// Letters follow the layout (the key that types "a" is 65 on a French keyboard
// too); on layouts whose letters are not Latin the letter keys take the number
// of the Latin letter at the same place, and the top-row digits are 48..57
// whatever they type, as virtual keys are.
int VirtualKeyFromSdl(int32_t keycode, int32_t scancode);

// The same for a key given by its SDL name ("Return", "A", "Left", "Keypad 2").
int VirtualKeyFromKeyName(const std::string& name);

}  // namespace quillo
