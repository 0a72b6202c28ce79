#pragma once
// The game run and what lives for the whole application run beside it: the
// scene, the object store and the gauges; per level the level, the crab and
// the nine sounds of play.

#include <array>
#include <functional>
#include <memory>

#include "game/game_sounds.h"
#include "game/level.h"
#include "game/modal/dialogs.h"

namespace quillo {

class CScene;
class CObjectStore;
class CGauges;
class CCrab;
struct GameSession;

enum GameTune {
    kTuneStart,
    kTuneLoading,
    kTunePause,
    kTuneGameOver,
    kTuneWinLevel,
    kTuneWinGame,
    kTuneCount
};

// What a scripted run or a test watches of the game (game thread only).
class PlayObserver {
  public:
    virtual ~PlayObserver() = default;
    // A screen of the run came up or went away ("play", "pause", ...).
    virtual void screen(const char* name, bool entered) = 0;
    virtual void levelLoaded(int level) = 0;
    // Once per frame of play, after the gauges' update and before the checks
    // for the end of the level.
    virtual void frame(GameSession& game) = 0;
    // The run is over: its result and the total score.
    virtual void result(int result, int total) = 0;
};

// Chooses the crab's input in the player's place (the demo): called once per
// frame of play with the input the keyboard gave; returns the input to use.
class CrabPilot {
  public:
    virtual ~CrabPilot() = default;
    virtual int input(GameSession& game, int keys) = 0;
};

// Builds level n with its loading steps; CreateLevel unless a test sets one.
using LevelFactory =
    std::function<std::unique_ptr<CLevel>(int n, CScene&, CObjectStore&, LoadingSteps)>;

// The objects of one application run that the game and the menu share.
struct GameSession {
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    std::array<int, kTuneCount> tunes{-1, -1, -1, -1, -1, -1};
    // The menu's button sounds, for the dialogs and screens of the run.
    MenuSounds menuSounds;

    std::unique_ptr<CScene> scene;
    std::unique_ptr<CObjectStore> store;
    std::unique_ptr<CGauges> gauges;

    // The level being played, its crab and the sounds of play.
    int levelIndex = 0;
    std::unique_ptr<CLevel> level;
    std::unique_ptr<CCrab> crab;
    GameSounds sounds;

    LevelFactory makeLevel;
    PlayObserver* observer = nullptr;
    // When set, it plays the crab instead of the keyboard.
    CrabPilot* pilot = nullptr;
};

// How the program runs the game (set by the shell from its command line).
struct GameSettings {
    PlayObserver* observer = nullptr;
    CrabPilot* pilot = nullptr;
};

// The six tunes with their volumes.
int GameMusicLoad(GameSession& game);
int GameMusicFree(GameSession& game);
// Seeds the game's random generator; scene, object store, gauges.
int GameObjectsCreate(GameSession& game);
int GameObjectsDelete(GameSession& game);
// Loads level n behind the loading bar, with its crab and sounds, and starts
// its gauges.
int GameLoadLevel(GameSession& game, int n);
// Deletes what is left of the level (safe to call twice).
int GameFreeLevel(GameSession& game);
// Composes one frame of play on the screen image.
int GameDrawFrame(GameSession& game);
// Plays one game: -1 when the player quit the program, otherwise 0.
int GameRun(GameSession& game);

}  // namespace quillo
