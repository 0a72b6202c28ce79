// The ten levels built from the shipped pictures: objects in the order of
// their records, what levels borrow from each other, which levels draw a
// foreground, and scenery that looks like garbage without blocking.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "crab_env.h"
#include "game/level.h"
#include "game/level_data.h"
#include "game/levels.h"
#include "gfx/image.h"
#include "gfx/image_load.h"
#include "shell/harness.h"

using namespace quillo;
using namespace gametest;

namespace {

// The rectangles the records place, in record and position order.
template <typename Records>
std::vector<Rect> placed(const Records& records) {
    // The picture is loaded only to learn its width and height, then deleted at once; every
    // rectangle from one record shares that size.
    std::vector<Rect> out;
    for (const auto& r : records) {
        DOB_IMAGE p = DOB_ImageLoad(r.picture);
        const int w = DOB_ImageGetWidth(p), h = DOB_ImageGetHeight(p);
        DOB_ImageDelete(p);
        // The loop is bounded by count, not by the size of positions. For example, a 30 x 20
        // picture with count 2 at (5, 6) and (40, 6) yields {5, 6, 30, 20} and then {40, 6, 30,
        // 20}.
        for (int i = 0; i < r.count; ++i)
            out.push_back({r.positions[i].x, r.positions[i].y, w, h});
    }
    return out;
}

// a is taken by value, so the caller's vector is left as it was. The result keeps a's rectangles
// ahead of b's, which gives the food-then-treasure order the item check expects.
std::vector<Rect> concat(std::vector<Rect> a, const std::vector<Rect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A layer with nothing on it is trimmed to a blank 2 x 2 picture.
bool drawsSomething(const v_image& layer) {
    // A layer counts as drawn if either side is over 2, so only a layer of 2 x 2 or smaller reads
    // as empty.
    return DOB_ImageGetWidth(layer.image) > 2 || DOB_ImageGetHeight(layer.image) > 2;
}

}  // namespace

// Every level is built into one shared World, and what the store ends up holding is compared with
// rectangles recomputed from that level's own records.
TEST(LevelTable, ObjectsOfEveryLevelStandInTheOrderOfTheirRecords) {
    RecordedAudio audio;
    HeadlessSession s;
    s.run([] {
        World world;
        for (int n = 0; n < kLevelCount; ++n) {
            SCOPED_TRACE(n);
            // Clear() returns scroll to 0, empties the garbage pieces and sets background to -1
            // (the scene test checks this). Without it, one level's scene state would carry into
            // the next level.
            world.scene.Clear();
            // CreateLevel fills world.scene and world.store, and those two are what every check
            // below reads.
            std::unique_ptr<CLevel> level = CreateLevel(n, world.scene, world.store);
            const LevelData& d = LevelDataOf(n);
            // Items: the food records first, then the treasure; each picture
            // is in the pack and loads at the size its rectangle has.
            EXPECT_EQ(world.store.items(), concat(placed(d.food), placed(d.treasure)));
            // Garbage is compared on its own, in the order of its records.
            EXPECT_EQ(world.store.garbage(), placed(d.garbage));
            // holes is a single record, so it is wrapped in a one-element vector for placed().
            EXPECT_EQ(world.store.holes(), placed(std::vector<PlacementRecord>{d.holes}));
            // Matching rectangles alone would also pass if a picture failed to load on both sides.
            // The positive widths show that each picture really loaded with a size.
            for (const Rect& r : world.store.items())
                EXPECT_GT(r.w, 0);
            for (const Rect& r : world.store.garbage())
                EXPECT_GT(r.w, 0);
            // Level 2, 3, 4 and 8 have no foreground; the others draw one.
            const bool foreground = n != 2 && n != 3 && n != 4 && n != 8;
            // The expected flag comes only from the level number; drawsSomething reads a trimmed 2
            // x 2 layer as no foreground.
            EXPECT_EQ(drawsSomething(world.scene.foreground), foreground);
            // Both crab masks are freed by hand before the level object is released at the end of
            // the iteration.
            DOB_ImageDelete(level->crabMaskRight);
            DOB_ImageDelete(level->crabMaskLeft);
        }
    });
}

// Borrowing works through strip values: 0 names level 0's folder and -1 names the level's own
// folder, as LevelFolder resolves them in the pack test.
TEST(LevelTable, LevelOneReusesLevelZerosSkyAndShoreAndItsFirstPasses) {
    const LevelData& l0 = LevelDataOf(0);
    const LevelData& l1 = LevelDataOf(1);
    // There must be exactly four steps. Step 2 is neither checked here nor assumed borrowed.
    ASSERT_EQ(l1.strips.size(), 4u);
    EXPECT_EQ(l1.strips[0].op, StripOp::Background0);
    EXPECT_EQ(l1.strips[0].value, 0);
    EXPECT_EQ(l1.strips[1].op, StripOp::Background1);
    EXPECT_EQ(l1.strips[1].value, 0);
    EXPECT_EQ(l1.strips[3].op, StripOp::Background2);
    // -1 means level 1's own folder, so only the first two strips come from level 0.
    EXPECT_EQ(l1.strips[3].value, -1);
    // The two scatter passes and the cursor-10 pass are level 0's.
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const DecorPass& a = l0.passes[p];
        const DecorPass& b = l1.passes[p];
        // Each pass is compared field by field, and picture names are compared as strings with
        // STREQ, so equal names stored separately still match.
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.cursor, b.cursor);
        EXPECT_EQ(a.scatter.divisor, b.scatter.divisor);
        EXPECT_EQ(a.scatter.xSpread, b.scatter.xSpread);
        EXPECT_EQ(a.scatter.ySpread, b.scatter.ySpread);
        ASSERT_EQ(a.scatter.pictures.size(), b.scatter.pictures.size());
        for (size_t i = 0; i < a.scatter.pictures.size(); ++i)
            EXPECT_STREQ(a.scatter.pictures[i], b.scatter.pictures[i]);
        ASSERT_EQ(a.records.size(), b.records.size());
        for (size_t i = 0; i < a.records.size(); ++i) {
            EXPECT_STREQ(a.records[i].picture, b.records[i].picture);
            EXPECT_EQ(a.records[i].count, b.records[i].count);
            for (int k = 0; k < a.records[i].count; ++k) {
                EXPECT_EQ(a.records[i].positions[k].x, b.records[i].positions[k].x);
                EXPECT_EQ(a.records[i].positions[k].y, b.records[i].positions[k].y);
            }
        }
    }
    // Pinning the cursor of pass 2 makes sure the compared third pass is the cursor-10 one.
    EXPECT_EQ(l1.passes[2].cursor, 10);
    // Its own decorations after that come from its own folder.
    for (size_t p = 3; p < l1.passes.size(); ++p)
        for (const PlacementRecord& r : l1.passes[p].records)
            EXPECT_EQ(std::string(r.picture).rfind("data/level_1/", 0), 0u) << r.picture;
}

// The strips are flattened to (op, value) pairs and compared as a whole, so a reordered, missing
// or extra step fails.
TEST(LevelTable, LevelSixDrawsItsSecondStripFromTheTop) {
    const LevelData& l6 = LevelDataOf(6);
    std::vector<std::pair<StripOp, int>> steps;
    for (const StripStep& s : l6.strips)
        steps.push_back({s.op, s.value});
    const std::vector<std::pair<StripOp, int>> expected{{StripOp::Background0, -1},
                                                        {StripOp::SetCursor, 0},
                                                        {StripOp::MirrorBg1, 0},
                                                        {StripOp::Background1, -1},
                                                        {StripOp::Background2, -1}};
    EXPECT_EQ(steps, expected);
}

// This level_2 picture may appear in level 3 only in Fixed passes, always at y 165, seven copies
// in all. It must never be a garbage record, so it never reaches the store's garbage list.
TEST(LevelTable, LevelThreesGarbageLookingSceneryDoesNotBlock) {
    const LevelData& l3 = LevelDataOf(3);
    int copies = 0;
    for (const DecorPass& p : l3.passes)
        for (const PlacementRecord& r : p.records)
            if (std::string(r.picture) == "data/level_2/musor_5.gif") {
                EXPECT_EQ(p.kind, PassKind::Fixed);
                for (int i = 0; i < r.count; ++i)
                    EXPECT_EQ(r.positions[i].y, 165);
                copies += r.count;
            }
    // Copies are summed over every pass and record, so any split of the seven across records still
    // passes.
    EXPECT_EQ(copies, 7);
    for (const PlacementRecord& r : l3.garbage)
        EXPECT_NE(std::string(r.picture), "data/level_2/musor_5.gif");
}

// Inside one session, every name that a level's passes, strips and crab folders lead to must load.
TEST(LevelTable, EveryPictureALevelNamesIsInThePack) {
    HeadlessSession s;
    s.run([] {
        auto loads = [](const std::string& name) {
            DOB_IMAGE p = DOB_ImageLoad(name.c_str());
            // A name counts as loaded only if the handle is valid and its width is positive.
            const bool ok = DOB_ImageIsValid(p) != 0 && DOB_ImageGetWidth(p) > 0;
            DOB_ImageDelete(p);
            return ok;
        };
        for (int n = 0; n < kLevelCount; ++n) {
            SCOPED_TRACE(n);
            const LevelData& d = LevelDataOf(n);
            std::vector<std::string> names;
            for (const DecorPass& p : d.passes) {
                for (const char* name : p.scatter.pictures)
                    names.push_back(name);
                for (const PlacementRecord& r : p.records)
                    names.push_back(r.picture);
            }
            // The strips: from the level's own folder or the one named.
            for (const StripStep& st : d.strips) {
                // A negative value selects the level's own folder, and any other value selects
                // that level's folder; for example, level 1's Background0 with value 0 looks in
                // level 0's folder.
                const std::string folder = LevelFolder(st.value < 0 ? n : st.value);
                if (st.op == StripOp::Background0)
                    names.push_back(folder + "bg_0.jpg");
                if (st.op == StripOp::Background2)
                    names.push_back(folder + "bg_2.gif");
                // The middle strip may ship as either a gif or a jpg, so loading either one is
                // enough.
                if (st.op == StripOp::Background1) {
                    EXPECT_TRUE(loads(folder + "bg_1.gif") || loads(folder + "bg_1.jpg"));
                }
            }
            // The crab pictures and the walk mask are taken from the folders named by crabFolder
            // and maskFolder, which can differ from each other.
            const std::string crab = LevelFolder(d.crabFolder);
            for (const char* leaf : {"crab_walk.gif", "crab_jump.gif", "crab_hide.gif",
                                     "crab_hidesit.gif", "crab_prep.gif", "crab_over.gif"})
                names.push_back(crab + leaf);
            names.push_back(LevelFolder(d.maskFolder) + "crab_walk_mask.gif");
            for (const std::string& name : names)
                EXPECT_TRUE(loads(name)) << name;
        }
    });
}
