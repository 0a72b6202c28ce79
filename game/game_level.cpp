// What lives for the whole application run (tunes, scene, object store,
// gauges) and what lives for one level (the level, the crab, the sounds).

#include <cstddef>

#include "audio/audio.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "game/crab.h"
#include "game/game_run.h"
#include "game/gauges.h"
#include "game/levels.h"
#include "game/object_store.h"
#include "game/random.h"
#include "game/scene.h"
#include "game/screen_wait.h"
#include "game/screens_play.h"

namespace quillo {

namespace {

struct TuneInfo {
    const char* file;
    int volume;
};

// Indexed in GameTune order, so kTunes[i] belongs to game.tunes[i]; the second number is the
// volume set after loading.
constexpr TuneInfo kTunes[kTuneCount] = {
    {"data/music/start.mid", 190},     {"data/music/loading.mid", 200},
    {"data/music/pause.mid", 200},     {"data/music/game_over.mid", 235},
    {"data/music/win_level.mid", 207}, {"data/music/win_game.mid", 200},
};

// Passed to every crab as its stepSize.
constexpr int kCrabStep = 5;

}  // namespace

GameSession::GameSession() : makeLevel(&CreateLevel) {}
GameSession::~GameSession() = default;

int GameMusicLoad(GameSession& game) {
    // All tunes are loaded first; volumes are set in a second pass over the same handles.
    for (int i = 0; i < kTuneCount; ++i)
        game.tunes[static_cast<size_t>(i)] = DOB_MusicLoad(kTunes[i].file);
    for (int i = 0; i < kTuneCount; ++i)
        DOB_MusicSetVolume(game.tunes[static_cast<size_t>(i)], kTunes[i].volume);
    return 0;
}

int GameMusicFree(GameSession& game) {
    for (int& t : game.tunes) {
        DOB_MusicDelete(t);
        // -1 matches the initial value of GameSession::tunes, so the array again reads as not
        // loaded.
        t = -1;
    }
    return 0;
}

int GameObjectsCreate(GameSession& game) {
    // Seeded once per application run, before any object that might draw random numbers exists.
    GameRandomSeedForRun();
    game.scene = std::make_unique<CScene>();
    game.store = std::make_unique<CObjectStore>();
    game.gauges = std::make_unique<CGauges>(*game.scene, game.sounds);
    return 0;
}

int GameObjectsDelete(GameSession& game) {
    // The crab and the level refer to these; a run always frees them first.
    GameFreeLevel(game);
    game.scene.reset();
    game.store.reset();
    game.gauges.reset();
    return 0;
}

int GameLoadLevel(GameSession& game, int n) {
    // Darkens the current screen image and shows the loading bar at 0 before any file is read.
    DOB_IdleSet();
    DarkenFrame(DOB_ImageGetScreen(), 220);
    ShowLoading(0);
    DOB_ScreenUpdate();
    const int loadingTune = game.tunes[kTuneLoading];
    DOB_MusicPlay(loadingTune);
    GameSoundsLoad(game.sounds);
    // The scene is emptied before the old level is released and the factory fills it with the new
    // one.
    game.scene->Clear();
    ShowLoading(10);
    game.level.reset();
    game.levelIndex = n;
    // The factory may return null; then no crab is made and the gauges are not started, but the
    // observer still hears of level n.
    game.level = game.makeLevel(n, *game.scene, *game.store, &ShowLoading);
    ShowLoading(85);
    // The old crab is dropped even if no new level came back, so a null level never keeps a stale
    // crab.
    game.crab.reset();
    if (game.level) {
        const CLevel& lv = *game.level;
        game.crab = std::make_unique<CCrab>(*game.scene, *game.store, *game.gauges, game.sounds,
                                            kCrabStep, lv.crabFolder);
        ShowLoading(95);
        game.crab->SetWalkBox(lv.walkMinX, lv.walkMinY, lv.walkMaxX, lv.walkMaxY);
        game.crab->SetPosition(lv.startX, lv.startY);
        game.crab->SetMasks(lv.crabMaskRight, lv.crabMaskLeft);
    }
    ShowLoading(100);
    DOB_MusicStop(loadingTune);
    // Reads and discards three events before idle mode ends.
    for (int i = 0; i < 3; ++i)
        DOB_EventGet();
    DOB_IdleClear();
    // The gauges start only now, after loading, so the level's time limit counts from the end of
    // loading.
    if (game.level)
        game.gauges->StartLevel(static_cast<uint32_t>(game.level->timeLimit),
                                game.level->targetPoints);
    if (game.observer)
        game.observer->levelLoaded(n);
    return 0;
}

int GameFreeLevel(GameSession& game) {
    DOB_IdleSet();
    // The crab goes before the level and the sounds, and each reset leaves a null pointer, so a
    // second call does nothing harmful.
    game.crab.reset();
    game.level.reset();
    GameSoundsFree(game.sounds);
    return 0;
}

int GameDrawFrame(GameSession& game) {
    CScene& scene = *game.scene;
    scene.DrawBackground();
    // While jumping, the crab is drawn over the garbage and the food. Otherwise it is drawn
    // beneath them. Foreground and gauges always come last.
    if (game.crab && game.crab->jumping()) {
        scene.DrawGarbagePieces();
        scene.DrawFoodLayer();
        game.crab->CrabDraw();
    } else {
        if (game.crab)
            game.crab->CrabDraw();
        scene.DrawGarbagePieces();
        scene.DrawFoodLayer();
    }
    scene.DrawForeground();
    game.gauges->Draw();
    return 0;
}

}  // namespace quillo
