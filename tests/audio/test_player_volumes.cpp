// The player's sound and music volumes (percent, from the remembered
// settings) as levels that lower what the game sets.

#include <gtest/gtest.h>

#include "audio/audio.h"

using namespace quillo;

namespace {

TEST(PlayerVolumes, PercentBecomesALevel) {
    const struct {
        int percent;
        int level;
    } cases[] = {{100, 0},   {150, 0},    {50, -602},  {10, -2000},
                 {1, -4000}, {0, -10000}, {-5, -10000}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayerLevel(c.percent), c.level) << c.percent;
}

TEST(PlayerVolumes, LevelLowersTheGamesVolumeWithinItsRange) {
    const struct {
        int db, level, silent, loudest, want;
    } cases[] = {
        {-300, 0, -10000, 0, -300},            // full volume: as the game sets it
        {-300, -602, -10000, 0, -902},         // half
        {-9800, -602, -10000, 0, -10000},      // never below silent
        {1000, 0, -10000, 1000, 1000},         // the loudest tune stays the loudest
        {1000, -10000, -10000, 1000, -10000},  // off is silent whatever the game sets
        {-5000, -10000, -10000, 1000, -10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithPlayerLevel(c.db, c.level, c.silent, c.loudest), c.want)
            << c.db << " " << c.level;
}

}  // namespace
