// The caught sequence over fixture pictures: each frame of each hunter strip
// is a square of its own colour, so every presented frame tells which hunter
// frame was drawn where.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "fixture_pack.h"
#include "game/caught.h"
#include "game/random.h"
#include "game_env.h"

using namespace quillo;

namespace {

enum StripId { kManWalk, kManTake, kBirdFly, kBirdTake, kSmallCrab, kDanger, kIds };
constexpr int kFrames[kIds] = {12, 8, 2, 2, 1, 1};
constexpr int kSide = 10;

uint32_t idColour(int strip, int frame) {
    const uint32_t r = 8u * static_cast<uint32_t>(frame + 1);
    const uint32_t g = 16u * static_cast<uint32_t>(strip + 1);
    return (0x80u << 16) | (g << 8) | r;
}

std::vector<uint32_t> stripColours(int strip) {
    std::vector<uint32_t> c;
    for (int f = 0; f < kFrames[strip]; ++f)
        c.push_back(idColour(strip, f));
    return c;
}

gt::OverlayPack* makePack() {
    const std::string danger = gt::BmpStrip(stripColours(kDanger), 640, 480);
    return new gt::OverlayPack({
        {"DATA/Level_0/man_walk.gif", gt::BmpStrip(stripColours(kManWalk), kSide)},
        {"DATA/Level_0/man_take.gif", gt::BmpStrip(stripColours(kManTake), kSide)},
        {"DATA/Level_0/bird_fly.gif", gt::BmpStrip(stripColours(kBirdFly), kSide)},
        {"DATA/Level_0/bird_take.gif", gt::BmpStrip(stripColours(kBirdTake), kSide)},
        {"DATA/crab_small.gif", gt::BmpStrip(stripColours(kSmallCrab), kSide)},
        {"DATA/Level_0/danger.jpg", danger},
        {"DATA/Level_1/danger.jpg", danger},
    });
}

struct Sighting {
    int strip, frame, x, y;
};
using Sightings = std::vector<Sighting>;

// Every fixture square shown in a frame, by its top-left visible pixel.
Sightings scan(const std::vector<uint16_t>& frame) {
    static const std::array<int, 65536> kLookup = [] {
        std::array<int, 65536> t;
        t.fill(-1);
        for (int s = 0; s < kIds; ++s)
            for (int f = 0; f < kFrames[s]; ++f)
                t[RgbToPixel(idColour(s, f))] = s * 16 + f;
        return t;
    }();
    std::array<bool, kIds * 16> seen{};
    Sightings out;
    for (size_t i = 0; i < frame.size(); ++i) {
        const int v = kLookup[frame[i]];
        if (v >= 0 && !seen[static_cast<size_t>(v)] && v / 16 != kDanger) {
            seen[static_cast<size_t>(v)] = true;
            out.push_back({v / 16, v % 16, static_cast<int>(i % 640), static_cast<int>(i / 640)});
        }
    }
    return out;
}

bool has(const Sightings& s, int strip) {
    for (const Sighting& x : s)
        if (x.strip == strip)
            return true;
    return false;
}

struct CaughtRun {
    int result = 99;
    std::vector<Sightings> frames;  // presents that show a hunter
    bool catchScreen = false;
    int drawsAfter = 0;  // random values the run left unused, checked by the caller
};

// Seeds the game's generator so that its next value is r modulo 50.
uint32_t seedFor(int r) {
    for (uint32_t s = 1;; ++s) {
        GameRng().Seed(s);
        if (GameRng().Next() % 50 == r) {
            GameRng().Seed(s);
            return s;
        }
    }
}

// `act` runs on the window thread after each hunter frame, with its number.
CaughtRun runCaught(int level, int r, const std::function<void(HeadlessSession&, int)>& act = {}) {
    std::unique_ptr<gt::OverlayPack> pack(makePack());
    HeadlessSession s;
    CaughtRun run;
    std::atomic<bool> inScene{false};
    s.onPresent([&](int) {
        if (!inScene)
            return;
        if (std::string(DOB_ScreenGetCurrent()) == "Catched_Scr") {
            run.catchScreen = true;
            s.press(vk::Enter);
            return;
        }
        Sightings seen = scan(s.lastFrame());
        if (has(seen, kManWalk) || has(seen, kManTake) || has(seen, kBirdFly) ||
            has(seen, kBirdTake)) {
            run.frames.push_back(seen);
            if (act)
                act(s, static_cast<int>(run.frames.size()));
        }
    });
    gt::RunGame(s, [&] {
        DOB_ImageFill(DOB_ImageGetScreen(), 0);
        seedFor(r);
        inScene = true;
        run.result = ShowCaught(level, DOB_ImageGetScreen(), -1);
        inScene = false;
    });
    return run;
}

const Sighting* find(const Sightings& s, int strip) {
    for (const Sighting& x : s)
        if (x.strip == strip)
            return &x;
    return nullptr;
}

}  // namespace

TEST(CaughtSequence, TheManWalksInTakesTheCrabOnceAndLeavesFromFrameFive) {
    const CaughtRun run = runCaught(0, 25);
    // Pass 0 draws the man at x -10, just off the screen; the others show.
    ASSERT_EQ(run.frames.size(), 69u);
    for (int p = 1; p <= 69; ++p) {
        SCOPED_TRACE(p);
        const Sightings& f = run.frames[static_cast<size_t>(p - 1)];
        if (p < 18) {
            const Sighting* w = find(f, kManWalk);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->frame, p % 12);
            EXPECT_EQ(w->x, -10 + 10 * p);
            EXPECT_EQ(w->y, 150);
            EXPECT_TRUE(has(f, kSmallCrab));
        } else if (p < 26) {
            const Sighting* t = find(f, kManTake);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->frame, p - 18);
            EXPECT_EQ(t->x, 170 + 40) << "the man stands while taking";
            EXPECT_FALSE(has(f, kSmallCrab));
        } else {
            const Sighting* w = find(f, kManWalk);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->frame, (5 + p - 26) % 12) << "walking resumes at frame 5";
            // Taking ended at x 170 - 10, then 30 on and the step of 10.
            EXPECT_EQ(w->x, 200 + 10 * (p - 26));
            EXPECT_FALSE(has(f, kSmallCrab));
            EXPECT_FALSE(has(f, kManTake));
        }
    }
    EXPECT_TRUE(run.catchScreen);
    EXPECT_EQ(run.result, 0);
}

TEST(CaughtSequence, TheHunterIsTheManUpToTwentyFiveAndTheSecondHunterFromTwentySix) {
    const CaughtRun man = runCaught(0, 25);
    const CaughtRun bird = runCaught(0, 26);
    ASSERT_FALSE(man.frames.empty());
    ASSERT_FALSE(bird.frames.empty());
    EXPECT_TRUE(has(man.frames.front(), kManWalk));
    for (const Sightings& f : bird.frames) {
        EXPECT_FALSE(has(f, kManWalk) || has(f, kManTake));
    }
    EXPECT_TRUE(has(bird.frames.front(), kBirdFly));
}

TEST(CaughtSequence, LevelsEightAndNineDrawNoRandomNumber) {
    for (int level : {8, 9}) {
        std::unique_ptr<gt::OverlayPack> pack(makePack());
        HeadlessSession s;
        s.onPresent([&](int) {
            if (std::string(DOB_ScreenGetCurrent()) == "Catched_Scr")
                s.press(vk::Enter);
        });
        gt::RunGame(s, [&] {
            GameRng().Seed(77);
            ShowCaught(level, DOB_ImageGetScreen(), -1);
            GameRandom fresh;
            fresh.Seed(77);
            EXPECT_EQ(GameRng().Next(), fresh.Next()) << "level " << level;
        });
    }
}

TEST(CaughtSequence, EnterSpaceAndEscSkipTheRestAndTheCatchScreen) {
    for (int key : {vk::Enter, vk::Space, vk::Escape}) {
        const CaughtRun run = runCaught(0, 25, [&](HeadlessSession& s, int n) {
            if (n == 5)
                s.press(key);
        });
        // The key pressed after frame 5 is taken after the next frame.
        EXPECT_EQ(run.frames.size(), 6u);
        EXPECT_FALSE(run.catchScreen);
        EXPECT_EQ(run.result, 0);
    }
}

TEST(CaughtSequence, ThePauseKeyEndsTheSceneOnlyInLevelZero) {
    auto pauseAt5 = [](HeadlessSession& s, int n) {
        if (n == 5)
            s.press(vk::P);
    };
    const CaughtRun level0 = runCaught(0, 25, pauseAt5);
    // The pause key's own take does not present its frame.
    EXPECT_EQ(level0.frames.size(), 5u);
    EXPECT_TRUE(level0.catchScreen);
    const CaughtRun level1 = runCaught(1, 25, pauseAt5);
    EXPECT_EQ(level1.frames.size(), 68u) << "all 69 passes, one of them not presented";
    EXPECT_TRUE(level1.catchScreen);
}

TEST(CaughtSequence, AQuitEventEndsTheSceneAndTheCatchScreenGivesTheResult) {
    // The quit event during the walk ends it; the catch screen then waits for
    // its own event, here a key (0).
    const CaughtRun keyed = runCaught(0, 25, [](HeadlessSession&, int n) {
        if (n == 3)
            DOB_EventPost(kEvQuit);
    });
    EXPECT_EQ(keyed.frames.size(), 4u);
    EXPECT_TRUE(keyed.catchScreen);
    EXPECT_EQ(keyed.result, 0);
}

TEST(CaughtSequence, MissingHunterPicturesStillEndTheScene) {
    // Level 9's folder has no pictures here: the strips draw nothing, and the
    // taking cycle still ends after its eight frames.
    std::unique_ptr<gt::OverlayPack> pack(makePack());
    HeadlessSession s;
    std::atomic<int> shown{0};
    s.onPresent([&](int) {
        if (std::string(DOB_ScreenGetCurrent()) == "Catched_Scr") {
            ++shown;
            s.press(vk::Enter);
        }
    });
    int result = 99;
    gt::RunGame(s, [&] { result = ShowCaught(9, DOB_ImageGetScreen(), -1); });
    EXPECT_EQ(result, 0);
    EXPECT_GE(shown.load(), 1);
}
