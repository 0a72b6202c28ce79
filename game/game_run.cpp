#include "game/game_run.h"

#include <cstddef>

#include "audio/audio.h"

namespace quillo {

namespace {

struct TuneInfo {
    const char* file;
    int volume;
};

constexpr TuneInfo kTunes[kTuneCount] = {
    {"data/music/start.mid", 190},     {"data/music/loading.mid", 200},
    {"data/music/pause.mid", 200},     {"data/music/game_over.mid", 235},
    {"data/music/win_level.mid", 207}, {"data/music/win_game.mid", 200},
};

}  // namespace

int GameMusicLoad(GameSession& game) {
    for (int i = 0; i < kTuneCount; ++i)
        game.tunes[static_cast<std::size_t>(i)] = DOB_MusicLoad(kTunes[i].file);
    for (int i = 0; i < kTuneCount; ++i)
        DOB_MusicSetVolume(game.tunes[static_cast<std::size_t>(i)], kTunes[i].volume);
    return 0;
}

int GameMusicFree(GameSession& game) {
    for (int& t : game.tunes) {
        DOB_MusicDelete(t);
        t = -1;
    }
    return 0;
}

int GameObjectsCreate(GameSession&) {
    return 0;
}

int GameObjectsDelete(GameSession&) {
    return 0;
}

int GameRun(GameSession&) {
    return 0;
}

}  // namespace quillo
