#pragma once
// The main menu and the top-level loop of the program.

#include <array>

#include "game/game_run.h"
#include "game/modal/dialogs.h"
#include "gfx/image.h"

namespace quillo {

constexpr int kMenuButtons = 4;
// Choices MenuRun returns besides the button index.
constexpr int kMenuEscape = -1;
constexpr int kMenuQuit = -2;
enum MenuChoice { kChoiceStart = 0, kChoiceScores = 1, kChoiceHelp = 2, kChoiceExit = 3 };

struct MenuButton {
    int x = 0;
    int y = 0;
    DOB_IMAGE picture = 0;  // the highlighted look
};

// The menu's pictures, sounds and selection; one per application run, so
// the selection survives from one visit of the menu to the next.
struct MainMenu {
    DOB_IMAGE background = 0;
    std::array<MenuButton, kMenuButtons> buttons{
        {{174, 194, 0}, {167, 255, 0}, {259, 324, 0}, {263, 386, 0}}};
    MenuSounds sounds;
    int selected = 0;  // the button the player points at
    int drawn = 0;     // the button drawn highlighted on the screen image
};

// What the main menu needs before its first frame: the game's tunes and
// objects, the menu's pictures and sounds.
struct MainMenuStart {
    GameSession game;
    MainMenu menu;
};
// Loads the start; shows nothing, so it may run while the window is still
// being made.
void MainMenuLoad(MainMenuStart& start, const GameSettings& settings = {});
// The menu until the player leaves, from a loaded start, which it frees.
void MainMenuLoop(MainMenuStart& start);
// What the game thread runs between start-up and teardown: both of the above.
void MainMenuLoop(const GameSettings& settings = {});
// 0, or -1 when a picture failed (loading stops there) or both sounds failed.
int MenuLoad(MainMenu& menu);
int MenuFree(MainMenu& menu);
// Shows the menu until a choice is made: the button index, -1 for Esc, -2
// for the quit event.
int MenuRun(MainMenu& menu);
// The press animation of a button.
int MenuButtonBlink(MainMenu& menu, int index);

}  // namespace quillo
