/*
 * Shows a two-picture yes/no choice over the current screen and reports the answer. DialogYesNo
 * loads both pictures, draws the "no" one, switches to the dialog screen and polls events until a
 * choice or a quit, then restores the remembered screen and frees the pictures. DialogLeave asks
 * with fixed pictures and turns a yes into a system event.
 */
#include "frontend/dialogs.h"

#include <string>

#include "audio/audio.h"
#include "engine/core.h"
#include "engine/events.h"
#include "engine/screens.h"
#include "gfx/image_load.h"
#include "shell/lifecycle.h"

using namespace quillo;

namespace {

constexpr const char* kDialogScreen = "YESNO_Dialog_Scr";
constexpr int kYes = 1;
constexpr int kNo = 2;

}  // namespace

int DialogYesNo(const char* noPicture, const char* yesPicture, const MenuSounds& sounds) {
    if (!EngineRunning())
        return 0;
    DOB_IMAGE no = DOB_ImageLoad(noPicture);
    DOB_IMAGE yes = DOB_ImageLoad(yesPicture);
    if (yes > 0)
        DOB_ImageSetColorKey(yes, kRgbMagenta);
    // If either picture fails to load, the other one is freed and the result is -1, which differs
    // from both answers.
    if (no <= 0 || yes <= 0) {
        if (no > 0)
            DOB_ImageDelete(no);
        if (yes > 0)
            DOB_ImageDelete(yes);
        return -1;
    }
    const std::string remembered = DOB_ScreenGetCurrent();
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    // The picture is centred on the point (320, 240). For example, a 200×100 "no" picture lands at
    // x=220, y=190, and the "yes" picture is later drawn at the same corner.
    const int x = 320 - DOB_ImageGetWidth(no) / 2;
    const int y = 240 - DOB_ImageGetHeight(no) / 2;
    DOB_ImageDraw(screen, x, y, no);
    DOB_ScreenPlaceMask(kDialogScreen, x, y);
    DOB_ScreenSelect(kDialogScreen, 1);

    // The choice starts on no, so confirming at once, or quitting, answers no.
    int state = kNo;
    for (;;) {
        DOB_Sleep(10);
        const int32_t e = DOB_EventGet();
        if (e == kEvQuit) {
            // The loop above ends on it too.
            DOB_EventPost(e);
            state = kNo;
            break;
        }
        const int old = state;
        bool done = false;
        const int32_t type = EventType(e);
        const int32_t code = e & 0xFFFF;
        if (type == DOB_EVENT_KEYDOWN) {
            if (code == DOB_SELECT)
                done = true;
            else if (code == DOB_LEFT)
                state = kYes;
            else if (code == DOB_RIGHT)
                state = kNo;
        } else if (type == DobEventUser(10)) {
            // User event 10 picks yes and, when it carries the select code, also confirms it;
            // event 11 does the same for no.
            state = kYes;
            done = code == DOB_SELECT;
        } else if (type == DobEventUser(11)) {
            state = kNo;
            done = code == DOB_SELECT;
        }
        if (done)
            break;
        // The sound and redraw happen only when the choice changes, so pressing left twice plays
        // the sound once.
        if (state != old) {
            DOB_SoundPlay(sounds.hover);
            DOB_ImageDraw(screen, x, y, state == kYes ? yes : no);
        }
    }
    DOB_ScreenSelect(remembered.c_str(), 1);
    DOB_ImageDelete(no);
    DOB_ImageDelete(yes);
    return state == kYes ? 1 : 0;
}

int DialogLeave(int form, const MenuSounds& sounds) {
    if (!EngineRunning())
        return 0;
    if (form != kLeaveFormPlay && form != kLeaveFormMenu)
        return 0;
    int r = DialogYesNo("DAILOGS\\LEAVEGAME\\NO.JPG", "DAILOGS\\LEAVEGAME\\YES.JPG", sounds);
    // A quit during the dialog also gives 0 here, so nothing more is posted.
    if (r == 0)
        return 0;
    // A missing picture counts as a yes: the player is never stuck.
    DOB_EventPostPair(DOB_EVENT_SYSTEM,
                      form == kLeaveFormPlay ? DOB_CODE_LEAVE_RUN : DOB_CODE_QUIT);
    return 1;
}
