/*
 * Runs a modal yes/no dialog over the current screen image, and a leave dialog built on it.
 * DialogYesNo loads a NO and a YES picture and draws the NO one centred on (320, 240). It places
 * the dialog's mouse-region mask there and selects it, then polls events until the player
 * confirms. Whenever the highlighted choice changes, it redraws the matching picture and plays the
 * hover sound. DialogLeave shows it with the leave-game pictures and, unless the answer is no,
 * posts the system event for its form.
 */
#include "game/modal/dialogs.h"

#include "audio/audio.h"
#include "engine/core.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "gfx/image_load.h"
#include "gfx/owned_image.h"
#include "gfx/screens.h"

using namespace quillo;

namespace {

constexpr const char* kDialogScreen = "YESNO_Dialog_Scr";
constexpr int kYes = 1;
constexpr int kNo = 2;

}  // namespace

int quillo::DialogYesNo(const char* noPicture, const char* yesPicture, const MenuSounds& sounds) {
    if (!EngineRunning())
        return 0;
    // Declared so that NO is freed before YES, as the handles were taken.
    OwnedImage yes;
    OwnedImage no(DOB_ImageLoad(noPicture));
    yes.reset(DOB_ImageLoad(yesPicture));
    if (yes)
        DOB_ImageSetColorKey(yes.get(), kRgbMagenta);
    if (!no || !yes)
        return -1;
    ScreenScope dialogScreen;
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    // Centred on (320, 240): a 300-wide picture starts at x = 170.
    const int x = 320 - DOB_ImageGetWidth(no.get()) / 2;
    const int y = 240 - DOB_ImageGetHeight(no.get()) / 2;
    DOB_ImageDraw(screen, x, y, no.get());
    DOB_ScreenPlaceMask(kDialogScreen, x, y);
    dialogScreen.select(kDialogScreen);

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
        const int32_t code = EventCode(e);
        if (type == DOB_EVENT_KEYDOWN) {
            if (code == DOB_SELECT)
                done = true;
            else if (code == DOB_LEFT)
                state = kYes;
            else if (code == DOB_RIGHT)
                state = kNo;
        } else if (type == DobEventUser(10)) {
            // User events 10 and 11 set the choice to YES and NO, and their code DOB_SELECT also
            // confirms it.
            state = kYes;
            done = code == DOB_SELECT;
        } else if (type == DobEventUser(11)) {
            state = kNo;
            done = code == DOB_SELECT;
        }
        if (done)
            break;
        if (state != old) {
            DOB_SoundPlay(sounds.hover);
            DOB_ImageDraw(screen, x, y, state == kYes ? yes.get() : no.get());
        }
    }
    return state == kYes ? 1 : 0;
}

int quillo::DialogLeave(int form, const MenuSounds& sounds) {
    if (!EngineRunning())
        return 0;
    // Any other form returns 0 without showing the dialog.
    if (form != kLeaveFormPlay && form != kLeaveFormMenu)
        return 0;
    int r = DialogYesNo("DAILOGS\\LEAVEGAME\\NO.JPG", "DAILOGS\\LEAVEGAME\\YES.JPG", sounds);
    if (r == 0)
        return 0;
    // A missing picture counts as a yes: the player is never stuck.
    DOB_EventPostPair(DOB_EVENT_SYSTEM,
                      form == kLeaveFormPlay ? DOB_CODE_LEAVE_RUN : DOB_CODE_QUIT);
    return 1;
}
