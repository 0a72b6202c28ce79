// The help viewer over the shipped pages and small page files: paging by
// links, scrolling, the repeat guard, the picture cache and the error state.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/events.h"
#include "engine/lifecycle.h"
#include "engine/streams.h"
#include "frontend/help/help_page.h"
#include "frontend/help/help_view.h"
#include "frontend_env.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"
#include "shell/harness.h"

using namespace quillo;
using A = HelpView::Action;

namespace {

const char* const kPages[] = {"data/help/index.hvl", "data/help/2.hvl", "data/help/3.hvl",
                              "data/help/4.hvl",     "data/help/5.hvl", "data/help/6.hvl",
                              "data/help/7.hvl"};

// Runs `body` on the game thread with a 640 x 480 canvas.
template <typename F>
void withCanvas(F body) {
    HeadlessSession s;
    s.run([&] {
        DOB_IMAGE canvas = DOB_ImageCreateEmpty(640, 480);
        body(canvas);
        DOB_ImageDelete(canvas);
    });
}

// A page 200 pixels taller than the view: the background picture (480 high)
// placed at y 199 gives a page height of 680. Previous and next links.
const std::string kTallPage =
    "<!TYPE = OBJ_PAGE, SCROLLSTEP = 10>\r\n"
    "<!TYPE = OBJ_IMAGE, XPOS = 0, YPOS = 199, IMAGE = \"data/help/help_bg.jpg\">\r\n"
    "<!TYPE = OBJ_IMAGE_FIXED, XPOS = 265, YPOS = 20, IMAGE = \"data/help/left_arrow.gif\","
    " IMAGE2 = \"data/help/left_arrow.gif\", LINK = {\"data/help/index.hvl\", 0, 0}>\r\n"
    "<!TYPE = OBJ_IMAGE_FIXED, XPOS = 365, YPOS = 20, IMAGE = \"data/help/right_arrow.gif\","
    " IMAGE2 = \"data/help/right_arrow.gif\", LINK = {\"data/help/2.hvl\", 0, 0}>\r\n";

}  // namespace

TEST(HelpViewer, PagesFollowTheirLinks) {
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, kPages[0]);
        ASSERT_FALSE(v.error());
        EXPECT_EQ(v.linkCount(), 3);
        EXPECT_FALSE(v.Step(A::Idle));

        EXPECT_FALSE(v.Step(A::Right));
        EXPECT_EQ(v.pageName(), kPages[1]);
        EXPECT_EQ(v.viewPosX(), 0);
        EXPECT_EQ(v.viewPosY(), 0);

        EXPECT_FALSE(v.Step(A::Left));
        EXPECT_EQ(v.pageName(), kPages[0]);
        EXPECT_FALSE(v.Step(A::Left));  // page 1 links to itself
        EXPECT_EQ(v.pageName(), kPages[0]);

        EXPECT_FALSE(v.Step(A::Down));  // fits the screen: next page
        EXPECT_EQ(v.pageName(), kPages[1]);
        EXPECT_FALSE(v.Step(A::Up));  // at the top: previous page
        EXPECT_EQ(v.pageName(), kPages[0]);
        EXPECT_FALSE(v.error());
    });
}

TEST(HelpViewer, PagingThroughAllAndBackDecodesEachPictureOnce) {
    // Every distinct picture name of the seven pages.
    std::set<std::string> names;
    withCanvas([&](DOB_IMAGE canvas) {
        for (const char* p : kPages) {
            int size = DOB_FileGetSize(p);
            ASSERT_GT(size, 0) << p;
            std::string bytes(static_cast<size_t>(size), '\0');
            DOB_FileRead(p, bytes.data(), size);
            auto page = help::ParsePage(bytes);
            ASSERT_TRUE(page.has_value());
            for (const help::Object& o : page->objects)
                for (const std::string* n : {&o.background, &o.image, &o.image2, &o.font, &o.font2})
                    if (!n->empty())
                        names.insert(*n);
        }
        HelpView v(canvas, 0, 0, 640, 480, 512000, kPages[0]);
        for (int i = 1; i < 7; ++i) {
            v.Step(A::Right);
            EXPECT_EQ(v.pageName(), kPages[i]);
            v.Step(A::Idle);
        }
        v.Step(A::Right);  // page 7 links to itself
        EXPECT_EQ(v.pageName(), kPages[6]);
        for (int i = 5; i >= 0; --i) {
            v.Step(A::Left);
            EXPECT_EQ(v.pageName(), kPages[i]);
            v.Step(A::Idle);
        }
        EXPECT_FALSE(v.error());
        EXPECT_EQ(v.picturesDecoded(), static_cast<int>(names.size()));
        EXPECT_EQ(v.cache().used(), static_cast<int>(names.size()));
    });
}

TEST(HelpViewer, QueuedRightsTurnTwoPagesButARepeatedSelectIsGuarded) {
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, kPages[0]);
        v.Step(A::Right);
        v.Step(A::Right);  // the page load reset the guard
        EXPECT_EQ(v.pageName(), kPages[2]);
        v.Step(A::Idle);
        EXPECT_TRUE(v.Step(A::Select));
    });
}

TEST(HelpViewer, ATallPageScrollsByItsStepThenTurns) {
    fe::TempDirs dirs;
    dirs.writeWork("tall.hvl", kTallPage);
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, "tall.hvl");
        ASSERT_FALSE(v.error());
        EXPECT_EQ(v.pageHeight(), 680);
        for (int i = 0; i < 20; ++i) {
            DOB_Sleep(40);
            v.Step(A::Down);
            EXPECT_EQ(v.pageName(), "tall.hvl");
        }
        EXPECT_EQ(v.viewPosY(), 200);
        DOB_Sleep(40);
        v.Step(A::Down);
        EXPECT_EQ(v.pageName(), kPages[1]);

        // Back on the tall page: Up scrolls, and at the top goes back.
        v.Load("tall.hvl");
        v.Step(A::Down);
        v.Step(A::Down);
        EXPECT_EQ(v.viewPosY(), 20);
        v.Step(A::Up);
        v.Step(A::Up);
        EXPECT_EQ(v.viewPosY(), 0);
        DOB_Sleep(600);
        v.Step(A::Up);
        EXPECT_EQ(v.pageName(), kPages[0]);
    });
}

TEST(HelpViewer, ScrollingRedrawsThePageMoved) {
    fe::TempDirs dirs;
    dirs.writeWork("tall.hvl", kTallPage);
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, "tall.hvl");
        DOB_IMAGE bg = DOB_ImageLoad("data/help/help_bg.jpg");
        v.Step(A::Idle);
        // The picture's top row lies at view row 199.
        const uint16_t* px = DOB_ImageGetPixels(canvas);
        const uint16_t* bp = DOB_ImageGetPixels(bg);
        EXPECT_EQ(px[199 * 640 + 5], bp[5]);
        for (int i = 0; i < 10; ++i)
            v.Step(A::Down);
        EXPECT_EQ(v.viewPosY(), 100);
        EXPECT_EQ(px[99 * 640 + 5], bp[5]);
        DOB_ImageDelete(bg);
    });
}

TEST(HelpViewer, PlacesFarBeyondThePageStayWithinReach) {
    // Places, spacings and the scroll step at the largest number the reader
    // gives: the page is laid out, drawn, scrolled and followed without a sum
    // running over, and its tiled background (far to the left of the view)
    // is drawn from its first visible tile, not from the far end.
    const std::string far = "2147483647";
    fe::TempDirs dirs;
    dirs.writeWork(
        "far.hvl",
        "<!TYPE = OBJ_PAGE, XPOS = " + far + ", YPOS = " + far + ", SCROLLSTEP = " + far +
            ", BACKGROUND = \"data/help/left_arrow.gif\", BGNDPLACE = PLACE_TILE,"
            " XPOS = 0, YPOS = 0>\r\n"
            "<!TYPE = OBJ_IMAGE, XPOS = " +
            far + ", YPOS = " + far +
            ", IMAGE = \"data/help/left_arrow.gif\","
            " IMAGE2 = \"data/help/left_arrow.gif\", LINK = {\"far.hvl\", " +
            far + ", " + far +
            "}>\r\n"
            "<!TYPE = OBJ_TEXT, XPOS = " +
            far + ", YPOS = " + far + ", FONT = \"data/help/font_little.gif\", CHARSPACING = -" +
            far + ", LINESPACING = " + far + ">\r\n<%one\r\n<~{\"far.hvl\", " + far +
            ", 9} two~>\r\nthree%>\r\n");
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, "far.hvl");
        ASSERT_FALSE(v.error());
        EXPECT_GT(v.pageHeight(), 480);  // the far objects lie on the page
        for (A a : {A::Idle, A::Down, A::Down, A::Up, A::Right, A::Idle, A::Down, A::Left}) {
            DOB_Sleep(600);
            EXPECT_FALSE(v.Step(a));
            ASSERT_FALSE(v.error());
            EXPECT_GE(v.viewPosY(), 0);
            EXPECT_LE(v.viewPosY(), v.pageHeight() - 480);
        }
    });
}

TEST(HelpViewer, AnAnimationWithMoreFramesThanPixelsIsNeverDrawnOrKept) {
    // A 36-pixel picture cut into 40 frames has frames of no width: the page
    // still loads, animates and scrolls, and no copy is taken of the area
    // under a frame that covers none of the view.
    std::string delays = "{10";
    for (int i = 1; i < 40; ++i)
        delays += ", 10";
    delays += "}";
    fe::TempDirs dirs;
    dirs.writeWork("thin.hvl",
                   "<!TYPE = OBJ_PAGE, SCROLLSTEP = 10>\r\n"
                   "<!TYPE = OBJ_IMAGE, XPOS = 9, YPOS = 5,"
                   " IMAGE = \"data/help/left_arrow.gif\", FRAMEDELAY = " +
                       delays + ">\r\n");
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, "thin.hvl");
        ASSERT_FALSE(v.error());
        for (A a : {A::Idle, A::Idle, A::Idle, A::Idle, A::Down, A::Idle, A::Idle}) {
            DOB_Sleep(20);
            EXPECT_FALSE(v.Step(a));
            ASSERT_FALSE(v.error());
        }
    });
}

TEST(HelpViewer, AFailedPageShowsWhiteAndOnlyLeaving) {
    fe::TempDirs dirs;
    dirs.writeWork("bad.hvl", "<!TYPE = OBJ_IMAGE, IMAGE = x.gif>");
    dirs.writeWork("nopic.hvl", "<!TYPE = OBJ_PAGE><!TYPE = OBJ_IMAGE, IMAGE = missing.gif>");
    dirs.writeWork("emptyname.hvl", "<!TYPE = OBJ_PAGE><!TYPE = OBJ_IMAGE, IMAGE = \"\">");
    for (const char* page : {"missing.hvl", "bad.hvl", "nopic.hvl", "emptyname.hvl"}) {
        SCOPED_TRACE(page);
        withCanvas([&](DOB_IMAGE canvas) {
            HelpView v(canvas, 0, 0, 640, 480, 512000, page);
            EXPECT_TRUE(v.error());
            EXPECT_FALSE(v.Step(A::Right));
            EXPECT_FALSE(v.Step(A::Down));
            EXPECT_EQ(DOB_ImageGetPixel(canvas, 320, 240), 0xF8FCF8u);  // white as RGB 5-6-5
            EXPECT_TRUE(v.Step(A::Select));
            EXPECT_TRUE(v.Step(A::Exit));
        });
    }
}

TEST(HelpViewer, APageThatFailsPartWayLeavesNoHalfPageBehind) {
    // The background and a first picture load, a later picture does not.
    fe::TempDirs dirs;
    dirs.writeWork("tall.hvl", kTallPage);
    dirs.writeWork("half.hvl",
                   "<!TYPE = OBJ_PAGE, BACKGROUND = \"data/help/help_bg.jpg\">"
                   "<!TYPE = OBJ_IMAGE, IMAGE = \"data/help/left_arrow.gif\">"
                   "<!TYPE = OBJ_TEXT, FONT = \"data/help/font.gif\"><%A%>"
                   "<!TYPE = OBJ_IMAGE, IMAGE = missing.gif>");
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, "tall.hvl");
        ASSERT_FALSE(v.error());
        EXPECT_FALSE(v.Load("half.hvl"));
        EXPECT_EQ(v.linkCount(), 0);
        EXPECT_FALSE(v.Step(A::Idle));
        EXPECT_FALSE(v.Step(A::Down));
        EXPECT_TRUE(v.Load("tall.hvl"));
        EXPECT_FALSE(v.Step(A::Idle));
    });
}

TEST(HelpViewer, AnExitLinkWhereAPageLinkIsExpectedLeaves) {
    fe::TempDirs dirs;
    dirs.writeWork("exitfirst.hvl",
                   "<!TYPE = OBJ_PAGE>"
                   "<!TYPE = OBJ_IMAGE, XPOS = 10, YPOS = 10, IMAGE = \"data/help/exit_link.gif\","
                   " IMAGE2 = \"data/help/exit_link.gif\", LINK = {\"ID_EXIT\"}>");
    withCanvas([](DOB_IMAGE canvas) {
        HelpView v(canvas, 0, 0, 640, 480, 512000, "exitfirst.hvl");
        ASSERT_FALSE(v.error());
        EXPECT_FALSE(v.Step(A::Right));  // no second link: nothing happens
        EXPECT_EQ(v.pageName(), "exitfirst.hvl");
        EXPECT_TRUE(v.Step(A::Left));
        EXPECT_FALSE(v.error());
    });
}

TEST(HelpViewer, TheScreenLoopLeavesOnEnterEscAndNotOnQuit) {
    struct Case {
        std::vector<int32_t> events;
        size_t leftInQueue;
    } cases[] = {
        {{kEvSelectKey, kEvSelectKey}, 1},
        {{kEvEscapeKey, kEvSelectKey}, 1},
        {{kEvQuit, DOB_EVENT_KEYDOWN | DOB_RIGHT, kEvEscapeKey}, 0},
    };
    for (const Case& c : cases) {
        HeadlessSession s;
        size_t left = 99;
        std::string screenAfter;
        s.run([&] {
            fe::BuildScreens();
            DOB_ScreenSelect("Menu_Scr", 1);
            DOB_PresentStart();
            for (int32_t e : c.events)
                DOB_EventPost(e);
            HelpViewerRun(DOB_ImageGetScreen(), 0, 0, 640, 480, 512000, kPages[0]);
            left = EventQueueSize();
            screenAfter = DOB_ScreenGetCurrent();
        });
        EXPECT_EQ(left, c.leftInQueue);
        EXPECT_EQ(screenAfter, "Menu_Scr");
    }
}

TEST(HelpViewer, TheCacheKeepsToItsBudgetAndSlots) {
    withCanvas([](DOB_IMAGE) {
        HelpPictureCache cache(100);
        EXPECT_TRUE(cache.offer("a", DOB_ImageCreateEmpty(2, 2), 60));
        DOB_IMAGE big = DOB_ImageCreateEmpty(2, 2);
        EXPECT_FALSE(cache.offer("b", big, 50));  // over the remaining 40
        DOB_ImageDelete(big);
        EXPECT_EQ(cache.remaining(), 40);
        EXPECT_GT(cache.find("a"), 0);
        EXPECT_EQ(cache.find("A"), 0);  // names are exact
        HelpPictureCache slots(1 << 30);
        for (int i = 0; i < HelpPictureCache::kSlots; ++i)
            EXPECT_TRUE(slots.offer(std::to_string(i), DOB_ImageCreateEmpty(2, 2), 1));
        DOB_IMAGE extra = DOB_ImageCreateEmpty(2, 2);
        EXPECT_FALSE(slots.offer("extra", extra, 1));
        DOB_ImageDelete(extra);
    });
}
