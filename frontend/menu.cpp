/*
 * Loads the main menu's background, four button pictures and two sounds, shows the menu until a
 * button is chosen, and runs the program's top-level loop that sends each choice to the game, the
 * high scores, the help viewer or the leave dialog. MenuRun draws straight into the screen image
 * and reads events until a choice. MainMenu's selected and drawn fields hold the pointed-at and
 * the highlighted button, and the screen is redrawn only when they differ. MainMenuLoad must fill
 * a MainMenuStart before MainMenuLoop(start), which frees everything when it ends.
 */
#include "frontend/menu.h"

#include <string>

#include "audio/audio.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "frontend/help/help_view.h"
#include "game/game_run.h"
#include "game/modal/blink.h"
#include "game/modal/high_scores.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"

using namespace quillo;

namespace {

constexpr int kHelpBudget = 512000;
constexpr const char* kHelpFirstPage = "data/help/index.hvl";

// The user region of button i: USER10 .. USER13.
int buttonOfType(int32_t type) {
    for (int i = 0; i < kMenuButtons; ++i)
        if (type == DobEventUser(10 + i))
            return i;
    // -1 tells MenuRun the event came from no button, for example a key press.
    return -1;
}

// Puts the button's highlighted picture over the screen image at the button's place.
void drawButton(const MainMenu& menu, int i) {
    const MenuButton& b = menu.buttons[static_cast<size_t>(i)];
    DOB_ImageDraw(DOB_ImageGetScreen(), b.x, b.y, b.picture);
}

void restoreButton(const MainMenu& menu, int i) {
    const MenuButton& b = menu.buttons[static_cast<size_t>(i)];
    // Copies the background rectangle of the picture's size at the same place back to the screen,
    // undoing drawButton.
    DOB_ImageDrawPart(DOB_ImageGetScreen(), b.x, b.y, menu.background, b.x, b.y,
                      DOB_ImageGetWidth(b.picture), DOB_ImageGetHeight(b.picture));
}

}  // namespace

int quillo::MenuLoad(MainMenu& menu) {
    menu.background = DOB_ImageLoad("data/menu/menu.jpg");
    // A failed background stops loading before any button, and a failed button leaves the earlier
    // pictures loaded; MenuFree deletes whatever has a positive handle.
    if (menu.background <= 0)
        return -1;
    for (int i = 0; i < kMenuButtons; ++i) {
        std::string name = "data/menu/button_" + std::to_string(i) + ".jpg";
        DOB_IMAGE pic = DOB_ImageLoad(name.c_str());
        if (pic <= 0)
            return -1;
        menu.buttons[static_cast<size_t>(i)].picture = pic;
    }
    menu.sounds.hover = DOB_SoundLoad("data/sounds/MenuButtons.ogg");
    menu.sounds.press = DOB_SoundLoad("data/sounds/PushMenuButton.ogg");
    DOB_SoundSetVolume(menu.sounds.hover, 255);
    DOB_SoundSetVolume(menu.sounds.press, 255);
    if (menu.sounds.hover == -1 && menu.sounds.press == -1)
        return -1;
    return 0;
}

int quillo::MenuFree(MainMenu& menu) {
    if (menu.background > 0)
        DOB_ImageDelete(menu.background);
    // Zeroed handles make a second MenuFree call skip the image deletes.
    menu.background = 0;
    for (MenuButton& b : menu.buttons) {
        if (b.picture > 0)
            DOB_ImageDelete(b.picture);
        b.picture = 0;
    }
    DOB_SoundDelete(menu.sounds.hover);
    DOB_SoundDelete(menu.sounds.press);
    menu.sounds = {};
    return 0;
}

int quillo::MenuButtonBlink(MainMenu& menu, int index) {
    // An index outside 0..3 draws nothing.
    if (index < 0 || index >= kMenuButtons)
        return 0;
    BlinkButton([&](bool lit) {
        if (lit)
            drawButton(menu, index);
        else
            restoreButton(menu, index);
    });
    // Ends with the button drawn, so it stays highlighted whatever state the blink finished in.
    drawButton(menu, index);
    return 0;
}

int quillo::MenuRun(MainMenu& menu) {
    // Kept so the caller's screen region is selected again on return.
    const std::string remembered = DOB_ScreenGetCurrent();
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    DOB_ImageDraw(screen, 0, 0, menu.background);
    drawButton(menu, menu.selected);
    // Recording the drawn button here makes the first pass find selected == drawn, so nothing is
    // redrawn until the selection moves.
    menu.drawn = menu.selected;
    DOB_ScreenSelect("Menu_Scr", 1);

    int result = kMenuQuit;
    int32_t e = DOB_EventGet();
    for (;;) {
        if (e == kEvQuit) {
            result = kMenuQuit;
            break;
        }
        const int32_t type = EventType(e);
        const int32_t code = EventCode(e);
        const int button = buttonOfType(type);
        if (code == DOB_HOVER && button >= 0) {
            menu.selected = button;
        } else {
            // Both posted events come back through DOB_EventGet on later passes: the hover moves
            // the selection and redraws, then kEvSelectKey ends the loop.
            if (code == DOB_SELECT && button >= 0) {
                // A click points at the button first, then selects it.
                DOB_EventPost(type | DOB_HOVER);
                DOB_EventPost(kEvSelectKey);
            }
            if (type == DOB_EVENT_KEYDOWN) {
                // Up and down stop at the ends, so up on button 0 or down on button 3 changes
                // nothing.
                if (code == DOB_UP && menu.selected > 0)
                    --menu.selected;
                else if (code == DOB_DOWN && menu.selected + 1 < kMenuButtons)
                    ++menu.selected;
                else if (code == DOB_KEYC) {
                    result = kMenuEscape;
                    break;
                }
            }
        }
        // The new button is drawn before the old one is restored, and the hover sound plays once
        // for each change.
        if (menu.selected != menu.drawn) {
            DOB_SoundPlay(menu.sounds.hover);
            drawButton(menu, menu.selected);
            restoreButton(menu, menu.drawn);
            menu.drawn = menu.selected;
        }
        // Checked after the redraw, so the chosen button is highlighted before it blinks; the
        // index returned equals its MenuChoice value.
        if (e == kEvSelectKey) {
            DOB_SoundPlay(menu.sounds.press);
            MenuButtonBlink(menu, menu.selected);
            result = menu.selected;
            break;
        }
        e = DOB_EventGet();
    }
    DOB_ScreenSelect(remembered.c_str(), 1);
    return result;
}

void quillo::MainMenuLoad(MainMenuStart& start, const GameSettings& settings) {
    DOB_IdleSet();
    DOB_ImageGetScreen();
    GameSession& game = start.game;
    game.observer = settings.observer;
    game.pilot = settings.pilot;
    GameMusicLoad(game);
    MenuLoad(start.menu);
    // Copied after MenuLoad, so the session gets the loaded sound handles.
    game.menuSounds = start.menu.sounds;
    GameObjectsCreate(game);
}

void quillo::MainMenuLoop(const GameSettings& settings) {
    MainMenuStart start;
    MainMenuLoad(start, settings);
    MainMenuLoop(start);
}

void quillo::MainMenuLoop(MainMenuStart& start) {
    GameSession& game = start.game;
    MainMenu& menu = start.menu;
    DOB_PresentStart();
    // The start tune keeps playing through the high scores and help, and is stopped only around
    // the game and the leave dialog.
    const int startTune = game.tunes[kTuneStart];
    DOB_MusicPlay(startTune);

    for (;;) {
        if (game.observer)
            game.observer->screen("menu", true);
        const int c = MenuRun(menu);
        if (game.observer)
            game.observer->screen("menu", false);
        if (c == kMenuQuit)
            break;
        if (c == kMenuEscape || c == kChoiceExit) {
            DOB_MusicStop(startTune);
            // A confirmed leave ends the loop; otherwise the tune resumes and the menu shows
            // again.
            if (DialogLeave(kLeaveFormMenu, menu.sounds))
                break;
            DOB_MusicPlay(startTune);
        } else if (c == kChoiceStart) {
            DOB_MusicStop(startTune);
            // -1 from GameRun ends the loop as well; any other result resumes the tune.
            if (GameRun(game) == -1)
                break;
            DOB_MusicPlay(startTune);
        } else if (c == kChoiceScores) {
            if (ShowHighScores(0, nullptr, menu.sounds) == -1)
                break;
        } else if (c == kChoiceHelp) {
            DOB_ScreenSelect("Help_Scr", 1);
            // The viewer covers the whole 640 x 480 screen; afterwards the "NoRegion" screen is
            // selected until MenuRun selects its own.
            HelpViewerRun(DOB_ImageGetScreen(), 0, 0, 640, 480, kHelpBudget, kHelpFirstPage);
            DOB_ScreenSelect("NoRegion", 1);
        }
    }

    // Music stops first, then the menu, the game objects and the tunes are freed.
    DOB_MusicStop(startTune);
    MenuFree(menu);
    GameObjectsDelete(game);
    GameMusicFree(game);
}
