#pragma once
// A level built from the shipped pictures with its crab standing at the
// start, on the game thread of a headless session.

#include <memory>

#include "crab_env.h"
#include "game/crab.h"
#include "game/levels.h"
#include "shell/harness.h"

namespace gametest {

struct LevelRig {
    World world;
    std::unique_ptr<quillo::CLevel> level;
    std::unique_ptr<quillo::CCrab> crab;

    explicit LevelRig(int n) {
        world.scene.Clear();
        level = quillo::CreateLevel(n, world.scene, world.store);
        world.gauges.StartLevel(static_cast<uint32_t>(level->timeLimit), level->targetPoints);
        crab = std::make_unique<quillo::CCrab>(world.scene, world.store, world.gauges, world.sounds,
                                               5, level->crabFolder);
        crab->SetWalkBox(level->walkMinX, level->walkMinY, level->walkMaxX, level->walkMaxY);
        crab->SetPosition(level->startX, level->startY);
        crab->SetMasks(level->crabMaskRight, level->crabMaskLeft);
    }

    // Frames as the play loop runs them (input, update, paced draw), the
    // input given on the first, until `done` or the limit.
    template <typename Done>
    bool play(int input, int limit, Done done) {
        for (int i = 0; i < limit; ++i) {
            crab->CrabSetInput(i == 0 ? input : 0);
            crab->CrabUpdate();
            crab->CrabDraw();
            if (done())
                return true;
        }
        return false;
    }
};

// Runs `body(rig)` on the game thread of a headless session, level n built
// with its crab at the start and the sounds going to a recording device.
template <typename Body>
void OnLevel(int n, Body body) {
    RecordedAudio audio;
    quillo::HeadlessSession s;
    s.run([&] {
        LevelRig rig(n);
        body(rig);
    });
}

}  // namespace gametest
