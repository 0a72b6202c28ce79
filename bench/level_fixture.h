#pragma once
// Level 0 as the play loop holds it, for the benchmarks that draw the game's
// real pictures: the scene, the store, the gauges, the level and the crab in
// the middle of the level among garbage, the view following it. Built and
// freed on the game thread of a headless engine.

#include <memory>

#include "game/crab.h"
#include "game/game_sounds.h"
#include "game/gauges.h"
#include "game/levels.h"
#include "game/object_store.h"
#include "game/scene.h"

namespace quillo::bench {

struct LevelFixture {
    std::unique_ptr<CScene> scene;
    std::unique_ptr<CObjectStore> store;
    GameSounds sounds;
    std::unique_ptr<CGauges> gauges;
    std::unique_ptr<CLevel> level;
    std::unique_ptr<CCrab> crab;

    void setUp() {
        scene = std::make_unique<CScene>();
        store = std::make_unique<CObjectStore>();
        gauges = std::make_unique<CGauges>(*scene, sounds);
        level = CreateLevel(0, *scene, *store);
        crab = std::make_unique<CCrab>(*scene, *store, *gauges, sounds, 5, 0);
        crab->SetWalkBox(level->walkMinX, level->walkMinY, level->walkMaxX, level->walkMaxY);
        crab->SetPosition(1300, 250);
        crab->SetMasks(level->crabMaskRight, level->crabMaskLeft);
        scene->scroll = 1000;
        gauges->StartLevel(100000, 500);
        store->TestGarbage(1300, 250, crab->width(), crab->height(), *scene, crab->maskRight());
    }

    void tearDown() {
        crab.reset();
        level.reset();
        gauges.reset();
        store.reset();
        scene.reset();
    }
};

}  // namespace quillo::bench
