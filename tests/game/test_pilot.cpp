// The automatic player wins each level on its own: built from the shipped
// pictures, the real crab is played frame by frame as the play loop does
// (input, update, gauges, paced draw on the virtual clock) with the pilot's
// input, until the points reach the target. It must not run out of time or
// be caught on the way.

#include <gtest/gtest.h>

#include <cstdio>

#include "game/pilot.h"
#include "level_rig.h"

using namespace quillo;
using namespace gametest;

namespace {

class PilotPlays : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(PilotPlays, TheLevelUntilItsTargetWithTimeLeft) {
    const int n = GetParam();
    OnLevel(n, [&](LevelRig& rig) {
        CCrab& crab = *rig.crab;
        Pilot pilot(rig.world.scene, rig.world.store, crab, rig.level->crabFolder);
        CGauges& gauges = rig.world.gauges;
        gauges.Update();
        int frames = 0, hides = 0;
        double lowestEnergy = 100;
        while (gauges.Points() < gauges.Target() && gauges.Danger() < 100 &&
               (frames < 5 || gauges.TimeLeft() > 0) && frames < 20000) {
            crab.setSpeedFactor(gauges.Energy() < 1 ? 0.8 : 1.0);
            const int input = pilot.Input(crab, rig.world.store, gauges);
            hides += input == kInputHide ? 1 : 0;
            crab.CrabSetInput(input);
            crab.CrabUpdate();
            gauges.Update();
            crab.CrabDraw();
            lowestEnergy = std::min(lowestEnergy, gauges.Energy());
            ++frames;
        }
        std::printf(
            "level %d: points %d of target %d, %.1f s left, %d frames, %d plans, %d hides, "
            "lowest energy %.0f\n",
            n, gauges.Points(), gauges.Target(), gauges.TimeLeft() / 1000.0, frames, pilot.plans(),
            hides, lowestEnergy);
        EXPECT_GE(gauges.Points(), gauges.Target());
        EXPECT_LT(gauges.Danger(), 100);
        EXPECT_GT(gauges.TimeLeft(), 0u);
    });
}

INSTANTIATE_TEST_SUITE_P(Levels, PilotPlays, ::testing::Range(0, kLevelCount));
