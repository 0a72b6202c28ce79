#pragma once
// Dialogs drawn over whatever is on the screen, centred, with their own mouse
// regions: the yes/no dialog and the leave dialog built on it.

#include "gfx/image.h"

namespace quillo {

// The menu's two button sounds, shared by the screens that click like the
// menu (-1: not loaded, silent).
struct MenuSounds {
    int hover = -1;
    int press = -1;
};

// Leave-dialog forms: during play (posts "leave the run") and in the main
// menu (posts the quit event).
constexpr int kLeaveFormPlay = 1;
constexpr int kLeaveFormMenu = 2;

// 1 yes, 0 no, -1 when a picture could not be loaded; 0 when the engine is
// not running. The NO picture shows the no button highlighted, the YES
// picture the yes button.
int DialogYesNo(const char* noPicture, const char* yesPicture, const MenuSounds& sounds = {});
// 1 when the player confirmed (the form's event has been posted), else 0.
int DialogLeave(int form, const MenuSounds& sounds = {});

}  // namespace quillo
