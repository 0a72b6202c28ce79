#pragma once
// The game run and what lives for the whole application run beside it.
//
// For now GameRun returns at once; the play loop, the levels and the
// screens between them replace it.

#include <array>

#include "game/modal/dialogs.h"

namespace quillo {

enum GameTune {
    kTuneStart,
    kTuneLoading,
    kTunePause,
    kTuneGameOver,
    kTuneWinLevel,
    kTuneWinGame,
    kTuneCount
};

// The objects of one application run that the game and the menu share.
struct GameSession {
    std::array<int, kTuneCount> tunes{-1, -1, -1, -1, -1, -1};
    // The menu's button sounds, for the dialogs and screens of the run.
    MenuSounds menuSounds;
};

// The six tunes with their volumes.
int GameMusicLoad(GameSession& game);
int GameMusicFree(GameSession& game);
int GameObjectsCreate(GameSession& game);
int GameObjectsDelete(GameSession& game);
// Plays one game: -1 when the player quit the program, otherwise 0.
int GameRun(GameSession& game);

}  // namespace quillo
