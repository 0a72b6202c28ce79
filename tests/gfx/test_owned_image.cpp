// The owning image handle: freed once when its owner goes, never twice, even
// when the table hands the same number out again.

#include <gtest/gtest.h>

#include <utility>

#include "gfx/image.h"
#include "gfx/owned_image.h"
#include "gfx_session.h"

using namespace quillo;
using quillo::test::InGame;

TEST(OwnedImage, FreesOnScopeExit) {
    InGame([] {
        DOB_IMAGE h = 0;
        {
            OwnedImage img(DOB_ImageCreateEmpty(4, 4));
            h = img.get();
            ASSERT_TRUE(img.valid());
            EXPECT_EQ(DOB_ImageIsValid(h), 1);
        }
        EXPECT_EQ(DOB_ImageIsValid(h), 0);
    });
}

TEST(OwnedImage, FailureResultsOwnNothing) {
    InGame([] {
        DOB_IMAGE other = DOB_ImageCreateEmpty(2, 2);
        for (DOB_IMAGE failed : {0, -1}) {
            OwnedImage img(failed);
            EXPECT_FALSE(img);
        }
        EXPECT_EQ(DOB_ImageIsValid(other), 1);
    });
}

TEST(OwnedImage, MovingHandsOnWithoutFreeingTwice) {
    InGame([] {
        OwnedImage a(DOB_ImageCreateEmpty(4, 4));
        const DOB_IMAGE h = a.get();
        OwnedImage b(std::move(a));
        EXPECT_EQ(b.get(), h);
        EXPECT_FALSE(a.valid());  // NOLINT(bugprone-use-after-move): moved-from state is defined
        {
            OwnedImage c;
            c = std::move(b);
            EXPECT_EQ(DOB_ImageIsValid(h), 1);
        }
        EXPECT_EQ(DOB_ImageIsValid(h), 0);
        // The table gives the freed number out again; the moved-from owners
        // must leave the new image alone when they go.
        const DOB_IMAGE again = DOB_ImageCreateEmpty(4, 4);
        ASSERT_EQ(again, h);
        a.reset();
        b.reset();  // NOLINT(bugprone-use-after-move): the moved-from state is the test
        EXPECT_EQ(DOB_ImageIsValid(again), 1);
        DOB_ImageDelete(again);
    });
}

TEST(OwnedImage, ResetAndReleaseAndSelfMove) {
    InGame([] {
        OwnedImage a(DOB_ImageCreateEmpty(2, 2));
        const DOB_IMAGE first = a.get();
        a.reset(first);  // the same handle again: kept, not freed
        EXPECT_EQ(DOB_ImageIsValid(first), 1);
        OwnedImage& self = a;
        a = std::move(self);
        EXPECT_EQ(a.get(), first);
        EXPECT_EQ(DOB_ImageIsValid(first), 1);

        const DOB_IMAGE second = DOB_ImageCreateEmpty(2, 2);
        a.reset(second);
        EXPECT_EQ(DOB_ImageIsValid(first), 0);
        const DOB_IMAGE kept = a.release();
        EXPECT_EQ(kept, second);
        EXPECT_FALSE(a.valid());
        EXPECT_EQ(DOB_ImageIsValid(second), 1);
        DOB_ImageDelete(second);
    });
}
