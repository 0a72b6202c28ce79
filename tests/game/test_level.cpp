// Building levels: the level tables, the construction's loading steps, the
// background strips and placements on small fixture pictures, and levels
// whose pictures are missing.

#include <gtest/gtest.h>

#include <numeric>

#include "crab_env.h"
#include "game/levels.h"
#include "game/random.h"
#include "shell/harness.h"

using namespace quillo;
using namespace gametest;

namespace {

// A level built from data given by the test.
class FixtureLevel : public CLevel {
  public:
    // Build runs in the constructor, so the level is complete, with its steps reported, as soon as
    // it exists.
    FixtureLevel(CScene& scene, CObjectStore& store, const LevelData& data, LoadingSteps steps = {})
        : CLevel(scene, store, std::move(steps)) {
        Build(data);
    }
    using CLevel::LevelPath;
};

// Sum of points times count over the treasure records: the most a level can give.
int treasureSum(const LevelData& d) {
    int sum = 0;
    for (const ItemRecord& r : d.treasure)
        sum += r.points * r.count;
    return sum;
}

// Count of each record, in table order, for comparing record lists.
template <typename Records>
std::vector<int> counts(const Records& records) {
    std::vector<int> out;
    for (const auto& r : records)
        out.push_back(r.count);
    return out;
}

}  // namespace

TEST(LevelTables, ValuesAndRecordCountsOfEveryLevel) {
    struct Values {
        int width, minX, minY, maxX, maxY, startX, startY, time, crab;
        std::vector<int> gold;
        int holes;
    } values[kLevelCount] = {
        {3840, 1, 200, 3734, 410, 200, 200, 100000, 0, {7, 2, 4}, 2},
        {3840, 1, 200, 3734, 410, 100, 200, 65000, 0, {6, 10, 5}, 3},
        {3840, 1, 230, 3734, 410, 100, 250, 110000, 0, {7, 9, 5}, 3},
        {3840, 1, 230, 3734, 410, 200, 250, 120000, 0, {8, 10, 4}, 2},
        {4480, 1, 220, 4374, 410, 170, 250, 120000, 0, {9, 10, 5}, 3},
        {4480, 1, 210, 4374, 410, 170, 250, 120000, 0, {10, 10, 4}, 3},
        {4480, 1, 220, 4374, 410, 225, 250, 120000, 0, {10, 10, 7}, 3},
        {5120, 1, 185, 5014, 395, 130, 350, 120000, 0, {10, 10, 8}, 3},
        {5120, 1, 210, 5014, 410, 280, 330, 105000, 0, {10, 10, 10}, 4},
        {5120, 1, 210, 5014, 410, 170, 250, 115000, 9, {10, 10, 10}, 4},
    };
    for (int n = 0; n < kLevelCount; ++n) {
        SCOPED_TRACE(n);
        const LevelData& d = LevelDataOf(n);
        const Values& v = values[n];
        EXPECT_EQ(d.index, n);
        EXPECT_EQ(d.width, v.width);
        // The right edge is kept 106 pixels, one crab width, inside the level. For example, 3840 -
        // 106 = 3734.
        EXPECT_EQ(d.maxX, d.width - 106);
        EXPECT_EQ(std::vector<int>({d.minX, d.minY, d.maxX, d.maxY}),
                  std::vector<int>({v.minX, v.minY, v.maxX, v.maxY}));
        EXPECT_EQ(d.startX, v.startX);
        EXPECT_EQ(d.startY, v.startY);
        EXPECT_EQ(d.timeLimit, v.time);
        // Crab and mask folders share a value: 0 for every level except the last, which uses 9.
        EXPECT_EQ(d.crabFolder, v.crab);
        EXPECT_EQ(d.maskFolder, v.crab);
        EXPECT_EQ(counts(d.treasure), v.gold);
        EXPECT_EQ(d.holes.count, v.holes);
        // Every target can be reached: between 25 below and the treasure's sum.
        EXPECT_LE(d.target, treasureSum(d));
        EXPECT_GE(d.target, treasureSum(d) - 25);
        // Food carries no points, so only treasure counts toward the target.
        for (const ItemRecord& r : d.food)
            EXPECT_EQ(r.points, 0);
    }
    const LevelData& l0 = LevelDataOf(0);
    EXPECT_EQ(l0.target, 500);
    EXPECT_EQ(counts(l0.food), (std::vector<int>{6, 7, 7}));
    EXPECT_EQ(counts(l0.garbage), (std::vector<int>{7, 3, 6, 6, 7, 6, 5}));
    EXPECT_EQ(std::string(l0.holes.picture), "data/level_0/hole.gif");
    EXPECT_EQ(l0.holes.positions[1].x, 2350);
    // Level 8 reuses the hole picture of level 5's folder.
    EXPECT_EQ(std::string(LevelDataOf(8).holes.picture), "data/level_5/hole.gif");
}

TEST(LevelBuild, LoadingStepsOfTheLevelsWithoutAnyPictures) {
    // No picture exists: every strip is skipped (it would never reach the
    // level's width), masks and layers stay empty, nothing ends the game.
    FixtureFilesOnly onlyFixtures;
    quillo::testing::TempWorkDir dir;
    HeadlessSession s;
    s.run([] {
        // Every level reports the same final progress steps. The earlier steps differ with each
        // level's strips and passes.
        const std::vector<int> tail{47, 50, 53, 55, 57, 58, 60, 62, 65, 67, 70, 73};
        struct Case {
            int level;
            std::vector<int> head;
        } cases[] = {
            {0, {20, 25, 27, 30, 33, 35, 37, 40, 43, 45}},
            {1, {20, 25, 27, 30, 33, 35, 37, 40, 43, 45}},
            {4, {20, 25, 30, 33, 37, 40}},
            {5, {20, 25, 27, 30, 40}},
            {8, {20, 25, 30, 37}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.level);
            CScene scene;
            CObjectStore store;
            std::vector<int> steps;
            std::unique_ptr<CLevel> level =
                CreateLevel(c.level, scene, store, [&](int p) { steps.push_back(p); });
            ASSERT_TRUE(level);
            // Expected steps are the level's head followed by the shared tail. Level 8 gives 20,
            // 25, 30, 37, 47, ..., 73.
            std::vector<int> expected = c.head;
            expected.insert(expected.end(), tail.begin(), tail.end());
            EXPECT_EQ(steps, expected);
            // Without the mask picture, the crab mask handle stays -1.
            EXPECT_EQ(level->crabMaskLeft, -1);
            // Scrolling stops one 640 pixel screen before the level's end: 3840 - 640 = 3200 for
            // level 0.
            EXPECT_EQ(scene.maxScroll, LevelDataOf(c.level).width - 640);
            // Holes are still placed as rectangles even when their picture is missing.
            EXPECT_EQ(store.holes().size(), static_cast<size_t>(LevelDataOf(c.level).holes.count));
            scene.Clear();
        }
        CScene scene;
        CObjectStore store;
        // Indices outside 0 to 9 give no level, and no failure either.
        EXPECT_EQ(CreateLevel(10, scene, store), nullptr);
        EXPECT_EQ(CreateLevel(-1, scene, store), nullptr);
    });
}

namespace {

// A small level: 1000 wide, strips from folder 3, one item of each kind.
constexpr ItemRecord kFood[] = {{"data/food.gif", 15, 0, 2, {{{100, 300}, {105, 300}}}}};
// One treasure worth 50 points at (600, 250).
constexpr ItemRecord kGold[] = {{"data/gold.gif", 0, 50, 1, {{{600, 250}}}}};
// Two garbage placements, whose smallest x and y fix the garbage layer's origin.
constexpr PlacementRecord kGarbage[] = {{"data/junk.gif", 2, {{{200, 350}, {700, 220}}}}};
// Strip bg_0, then bg_1 beneath it, then a move of the cursor 5 pixels up, so bg_2 overlaps bg_1
// by 5 rows.
constexpr StripStep kStrips[] = {{StripOp::Background0, -1},
                                 {StripOp::Background1, -1},
                                 {StripOp::MoveCursor, -5},
                                 {StripOp::Background2, -1}};
constexpr const char* kScatter[] = {"data/dot.gif"};
// The scatter pass places 7 dots across the width, each shifted by up to 50 in x and 20 in y from
// y 200, as the test below replays.
constexpr DecorPass kPasses[] = {{33, 200, PassKind::Scatter, {7, 50, 20, kScatter}, {}}};

LevelData fixtureData() {
    LevelData d;
    d.index = 3;
    d.width = 1000;
    d.minX = 1;
    d.minY = 200;
    // 1000 - 106, the same margin as the level tables.
    d.maxX = 894;
    d.maxY = 410;
    // Folder 3 is where the fixture pictures are written.
    d.maskFolder = 3;
    d.strips = kStrips;
    d.passes = kPasses;
    d.food = kFood;
    d.treasure = kGold;
    d.garbage = kGarbage;
    d.holes = {"data/hole.gif", 1, {{{400, 300}}}};
    return d;
}

void writeFixture(const quillo::testing::TempWorkDir& dir, bool bg1Gif) {
    // bg_0: 300 wide, left half red, right half blue (so the mirror shows).
    dir.write("data/level_3/bg_0.jpg",
              Bmp(300, 100, [](int x, int) { return x < 150 ? 0x0000FFu : 0xFF0000u; }));
    // Both bg_1 versions differ in colour, which shows which one the build picked.
    if (bg1Gif)
        dir.write("data/level_3/bg_1.gif", Bmp(400, 50, Solid(0x00FF00)));
    dir.write("data/level_3/bg_1.jpg", Bmp(400, 50, Solid(0x00FFFF)));
    dir.write("data/level_3/bg_2.gif", Bmp(256, 30, Solid(0xFFFF00)));
    // The mask is one crab width wide.
    dir.write("data/level_3/crab_walk_mask.gif", Bmp(106, 50, Solid(kBlack)));
    dir.write("data/food.gif", Bmp(20, 10, Solid(0x000080)));
    dir.write("data/gold.gif", Bmp(20, 10, Solid(0x008000)));
    dir.write("data/junk.gif", Bmp(30, 40, Solid(0x404040)));
    dir.write("data/hole.gif", Bmp(80, 40, Solid(0x101010)));
    dir.write("data/dot.gif", Bmp(2, 2, Solid(0xFFFFFF)));
}

// Round-trips a colour through the screen's pixel format so expected values carry the same loss.
// For example, 0xFFFFFF comes back as 0xF8FCF8.
uint32_t rgb(uint32_t c) {
    return PixelToRgb(RgbToPixel(c));
}

}  // namespace

TEST(LevelBuild, StripsTileTheLevelAndPlacementsGoToTheirLayersInOrder) {
    for (bool bg1Gif : {true, false}) {
        SCOPED_TRACE(bg1Gif);
        FixtureFilesOnly onlyFixtures;
        quillo::testing::TempWorkDir dir;
        writeFixture(dir, bg1Gif);
        HeadlessSession s;
        s.run([&] {
            // A fixed seed makes the scatter dots land where the replayed generator below expects
            // them.
            GameRandomFixSeed(7);
            CScene scene;
            CObjectStore store;
            LevelData data = fixtureData();
            FixtureLevel level(scene, store, data);
            const DOB_IMAGE bg = scene.background;
            ASSERT_EQ(DOB_ImageGetWidth(bg), 1000);
            // bg_0 (red | blue) alternates plain and mirrored; the last is cut.
            EXPECT_EQ(DOB_ImageGetPixel(bg, 10, 10), rgb(0x0000FF));
            EXPECT_EQ(DOB_ImageGetPixel(bg, 290, 10), rgb(0xFF0000));
            // Tiles are 300 wide: 0..299 plain (blue | red), 300..599 mirrored (red | blue),
            // 600..899 plain. The last tile, 900..999, is mirrored and cut after 100 pixels, so
            // 999 is red.
            EXPECT_EQ(DOB_ImageGetPixel(bg, 310, 10), rgb(0xFF0000));
            EXPECT_EQ(DOB_ImageGetPixel(bg, 590, 10), rgb(0x0000FF));
            EXPECT_EQ(DOB_ImageGetPixel(bg, 610, 10), rgb(0x0000FF));
            EXPECT_EQ(DOB_ImageGetPixel(bg, 999, 10), rgb(0xFF0000));
            // bg_1 below it: the gif when there is one.
            EXPECT_EQ(DOB_ImageGetPixel(bg, 999, 120), rgb(bg1Gif ? 0x00FF00 : 0x00FFFF));
            // bg_2 five pixels up over bg_1 (rows 145..174).
            EXPECT_EQ(DOB_ImageGetPixel(bg, 500, 144), rgb(bg1Gif ? 0x00FF00 : 0x00FFFF));
            EXPECT_EQ(DOB_ImageGetPixel(bg, 500, 145), rgb(0xFFFF00));
            // The scatter pass: x0 = 16, 158, .. with the generator's numbers in
            // pairs, x first.
            GameRandom rng;
            rng.Seed(7);
            // The step is 1000 / 7 = 142, giving x0 = 16, 158, ..., 868: seven dots.
            for (int x0 = 16; x0 < 1000; x0 += 1000 / 7) {
                const int r1 = rng.Next(), r2 = rng.Next();
                // The clamp to 998 keeps the 2 pixel dot inside the 1000 wide background.
                const int x = std::min(1000 - 2, x0 + r1 % 50), y = 200 + r2 % 20;
                EXPECT_EQ(DOB_ImageGetPixel(bg, x, y), rgb(0xFFFFFF)) << x0;
            }
            // Items in placement order, food first; the store has them.
            ASSERT_EQ(store.items().size(), 3u);
            EXPECT_EQ(store.items()[0], (Rect{100, 300, 20, 10}));
            EXPECT_EQ(store.items()[1], (Rect{105, 300, 20, 10}));
            EXPECT_EQ(store.items()[2], (Rect{600, 250, 20, 10}));
            EXPECT_EQ(store.itemValues()[2].points, 50);
            // Garbage is part of the background and of the garbage layer.
            EXPECT_EQ(store.garbage(), (std::vector<Rect>{{200, 350, 30, 40}, {700, 220, 30, 40}}));
            EXPECT_EQ(DOB_ImageGetPixel(bg, 210, 360), rgb(0x404040));
            // The garbage layer begins at the smallest placement x (200) and y (220).
            EXPECT_EQ(scene.garbageLayer.x, 200);
            EXPECT_EQ(scene.garbageLayer.y, 220);
            EXPECT_EQ(DOB_ImageGetPixel(bg, 410, 310), rgb(0x101010));
            EXPECT_EQ(store.holes(), (std::vector<Rect>{{400, 300, 80, 40}}));
            // The food layer is shared: a taken item vanishes from it at once.
            EXPECT_EQ(scene.foodLayer.image, store.foodLayer().image);
            // The food layer's origin is x 100 from the food and y 250 from the gold, so the gold
            // at (600, 250) is at layer (500, 0).
            EXPECT_EQ(scene.foodLayer.x, 100);
            EXPECT_EQ(scene.foodLayer.y, 250);
            EXPECT_EQ(DOB_ImageGetPixel(scene.foodLayer.image, 500, 0), rgb(0x008000));
            // A crab box at (580, 230), 106 by 50, covers the gold. Taking it repaints its spot in
            // the shared layer.
            ASSERT_TRUE(store.TakeItem(580, 230, 106, 50));
            EXPECT_EQ(DOB_ImageGetPixel(scene.foodLayer.image, 500, 0), rgb(kMagenta));
            // No foreground records: an empty, invisible foreground.
            DOB_ImageFill(scene.screen, 0x123456);
            scene.DrawForeground();
            EXPECT_EQ(DOB_ImageGetPixel(scene.screen, 300, 300), rgb(0x123456));
            // A folder of -1 means the level's own folder, 3 here; any other number names its
            // folder directly.
            EXPECT_EQ(level.LevelPath(-1, "x.gif"), "DATA/Level_3/x.gif");
            EXPECT_EQ(level.LevelPath(9, "x.gif"), "DATA/Level_9/x.gif");
            // The walk mask written for folder 3 is loaded.
            EXPECT_GT(DOB_ImageIsValid(level.crabMaskLeft), 0);
        });
    }
}
