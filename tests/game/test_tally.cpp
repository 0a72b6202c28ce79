// The level-complete odometer and the two reveals.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/events.h"
#include "game/tally.h"
#include "game_env.h"

using namespace quillo;

namespace {

// kScorePos is the left edge of the rightmost score cell, and the other four score cells step left
// from it by one glyph width each.
constexpr TallyPoint kScorePos{555, 199};
constexpr TallyPoint kTimePos{555, 253};

// Reads the odometer off a frame by matching each cell against the font's
// digits drawn over the background the tally restores (black with the colon).
class OdometerReader {
  public:
    // The font is one strip of 95 equal glyphs starting at character 32, so glyph c begins at (c -
    // 32) * w. The background is black with only the colon drawn, which matches what the tally
    // restores between digits.
    OdometerReader() {
        font_ = DOB_ImageLoad("DATA/font.gif");
        w_ = DOB_ImageGetWidth(font_) / 95;
        h_ = DOB_ImageGetHeight(font_);
        bg_ = DOB_ImageCreateEmpty(640, 480);
        DOB_ImageDrawPart(bg_, kTimePos.x - 2 * w_ + 7, kTimePos.y, font_, (':' - 32) * w_, 0, w_,
                          h_);
        // There are ten scratch cells, one per digit, which cell() redraws on every lookup.
        for (int d = 0; d <= 9; ++d) {
            DOB_IMAGE cell = DOB_ImageCreateEmpty(w_, h_);
            digits_.push_back(cell);
        }
    }
    ~OdometerReader() {
        for (DOB_IMAGE c : digits_)
            DOB_ImageDelete(c);
        DOB_ImageDelete(bg_);
        DOB_ImageDelete(font_);
    }
    int glyphWidth() const { return w_; }

    // "sssss mm:ss" as shown, '?' for a cell that shows no single digit.
    std::string read(const std::vector<uint16_t>& frame) const {
        std::string out;
        // The score is read from i = 4 down to 0, so the leftmost digit comes first in the string.
        for (int i = 4; i >= 0; --i)
            out += cell(frame, kScorePos.x - i * w_, kScorePos.y);
        out += ' ';
        // The minute cells sit 14 px right of four and three glyph steps back from kTimePos, while
        // the seconds end at kTimePos itself.
        out += cell(frame, kTimePos.x - 4 * w_ + 14, kTimePos.y);
        out += cell(frame, kTimePos.x - 3 * w_ + 14, kTimePos.y);
        out += ':';
        out += cell(frame, kTimePos.x - w_, kTimePos.y);
        out += cell(frame, kTimePos.x, kTimePos.y);
        return out;
    }

  private:
    // Each candidate is rebuilt as the background under the cell with digit d drawn over it, and
    // whole cells are compared. A digit that is partly rolled therefore matches nothing and reads
    // as '?'.
    char cell(const std::vector<uint16_t>& frame, int x, int y) const {
        const std::vector<uint16_t> shown = gt::Area(frame, x, y, w_, h_);
        for (int d = 0; d <= 9; ++d) {
            DOB_IMAGE c = digits_[static_cast<size_t>(d)];
            DOB_ImageDrawPart(c, 0, 0, bg_, x, y, w_, h_);
            DOB_ImageDrawPart(c, 0, 0, font_, ('0' - 32 + d) * w_, 0, w_, h_);
            if (gt::Pixels(c) == shown)
                return static_cast<char>('0' + d);
        }
        return '?';
    }

    DOB_IMAGE font_ = 0, bg_ = 0;
    int w_ = 0, h_ = 0;
    std::vector<DOB_IMAGE> digits_;
};

// The result of one tally run, as runTally fills it after Run returns.
struct TallyRun {
    int result = 0;
    std::string first;  // the odometer at the tally's first present
    std::string last;   // at its end
    int presents = 0;
    bool idleAfter = false;
};

// Runs a tally over a black screen; `input` acts at the tally's n-th present.
TallyRun runTally(int score, int seconds, int keyAt = 0, int vkey = vk::Enter,
                  bool postQuit = false) {
    // base stays -1 until just before Run, so presents made during setup are ignored. n counts
    // presents from then on: n = 1 captures the opening frame, and the key is pressed at n =
    // keyAt, so keyAt 0 never presses.
    HeadlessSession s;
    TallyRun r;
    std::atomic<int> base{-1};
    std::vector<uint16_t> firstFrame;
    s.onPresent([&](int frame) {
        if (base < 0)
            return;
        const int n = frame - base;
        if (n == 1)
            firstFrame = s.lastFrame();
        if (n == keyAt)
            s.press(vkey);
    });
    gt::RunGame(s, [&] {
        DOB_ImageFill(DOB_ImageGetScreen(), 0);
        OdometerReader reader;
        CScoreTally tally(score, seconds, kScorePos, kTimePos, DOB_ImageGetScreen(),
                          "DATA/font.gif");
        // A quit posted before Run is already queued when the tally starts reading events.
        if (postQuit)
            DOB_EventPost(kEvQuit);
        base = s.presentCount();
        r.result = tally.Run();
        r.presents = s.presentCount() - base;
        r.idleAfter = DOB_IdleGet() == 1;
        r.first = reader.read(firstFrame);
        r.last = reader.read(gt::Pixels(DOB_ImageGetScreen()));
        // Setting base back to -1 stops the callback from acting on any later presents.
        base = -1;
    });
    return r;
}

}  // namespace

// With 99 points and 3 seconds, each second moves one point into the score, so 99 becomes 102 and
// the carry rolls through the tens and hundreds together. Three seconds of 27 presents plus one
// gives 82 presents.
TEST(ScoreTally, CarriesRollTogetherAndTheScoreGainsTheSeconds) {
    const TallyRun r = runTally(99, 3);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.first, "00099 00:03");
    EXPECT_EQ(r.last, "00102 00:00");
    EXPECT_EQ(r.presents, 3 * 27 + 1) << "h + 1 sub-steps a second, then the final update";
}

// 65 seconds show as 01:05, and counting down borrows from the minutes until 00:00, with 1000 + 65
// = 1065 points.
TEST(ScoreTally, SixtyFiveSecondsShowAsMinutesAndSecondsAndBorrowDown) {
    const TallyRun r = runTally(1000, 65);
    EXPECT_EQ(r.first, "01000 01:05");
    EXPECT_EQ(r.last, "01065 00:00");
}

// A key at present 5 jumps straight to 500 + 60 = 560 points. Enter, Space and P all end the tally
// with 1, but only P leaves the idle flag set.
TEST(ScoreTally, AKeyCutsItShortToTheFinalNumbers) {
    struct Case {
        int vkey;
        bool idle;
    } cases[] = {{vk::Enter, false}, {vk::Space, false}, {vk::P, true}};
    for (const Case& c : cases) {
        const TallyRun r = runTally(500, 60, 5, c.vkey);
        EXPECT_EQ(r.result, 1);
        EXPECT_LE(r.presents, 7) << "cut short at once, not after 60 seconds";
        EXPECT_EQ(r.last, "00560 00:00");
        EXPECT_EQ(r.idleAfter, c.idle) << "the pause key sets the idle flag";
    }
}

// A quit posted before the tally still leaves 7 + 30 = 37 points drawn, and Run returns -1.
TEST(ScoreTally, TheQuitEventEndsItWithMinusOneShowingTheFinalNumbers) {
    const TallyRun r = runTally(7, 30, 0, vk::Enter, true);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.last, "00037 00:00");
}

// With 0 seconds there is a single present, and 123456 shows in five cells as 23456.
TEST(ScoreTally, NoSecondsLeftShowsTheScoreAtOnce) {
    const TallyRun r = runTally(123456, 0);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.presents, 1);
    EXPECT_EQ(r.last, "23456 00:00") << "five digits show the score modulo 100000";
}

// Three key-ups and then the pause event are queued. The pause key cuts the tally short and sets
// idle, and the screen then waits until Enter, 200 presents after start. It returns 0 and clears
// idle.
TEST(LevelComplete, APauseKeyQueuedBeforeItCutsTheTallyThenAKeyCloses) {
    HeadlessSession s;
    std::atomic<int> idleWaiting{-1};
    int presentsAtStart = 0;
    s.onPresent([&](int frame) {
        if (frame == presentsAtStart + 200) {
            idleWaiting = DOB_IdleGet();
            s.press(vk::Enter);
        }
    });
    int result = 99;
    gt::RunGame(s, [&] {
        for (int i = 0; i < 3; ++i)
            DOB_EventPost(DOB_EVENT_KEYUP | DOB_RIGHT);
        DOB_EventPost(kEvPauseKey);
        presentsAtStart = s.presentCount();
        result = ShowLevelComplete(40, 90, -1);
        EXPECT_EQ(DOB_IdleGet(), 0);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(idleWaiting.load(), 1) << "the pause key during the tally set the idle flag";
}

// The picture is 640 x 480 in tiles of 64 x 60 (10 x 8 = 80), with one tile per present. shows()
// samples each tile's top-left pixel: frame 0 has tile (0, 0), frame 1 tile (0, 2), frame 4 tile
// (1, 1), tile (9, 0) first appears at frame 40 and tile (0, 7) at frame 79.
TEST(Reveals, TilesGoDownInACheckerboardAndColumnsGrowToThePicture) {
    HeadlessSession s;
    std::vector<std::vector<uint16_t>> frames;
    s.onPresent([&](int) { frames.push_back(s.lastFrame()); });
    gt::RunGame(s, [&] {
        const DOB_IMAGE screen = DOB_ImageGetScreen();
        DOB_IMAGE pic = DOB_ImageCreateEmpty(640, 480);
        DOB_ImageFill(pic, 0x00FF00);
        DOB_ImageFill(screen, 0);
        frames.clear();
        RevealTiles(pic);
        ASSERT_EQ(frames.size(), 80u);
        const uint16_t green = RgbToPixel(0x00FF00);
        auto shows = [&](size_t f, int col, int row) {
            // row * 60 * 640 + col * 64 is the flat index of a tile's top-left pixel in a 640-wide
            // frame.
            return frames[f][static_cast<size_t>(row) * 60 * 640 + static_cast<size_t>(col) * 64] ==
                   green;
        };
        EXPECT_TRUE(shows(0, 0, 0));
        EXPECT_FALSE(shows(0, 0, 1));
        EXPECT_TRUE(shows(1, 0, 2));
        EXPECT_TRUE(shows(4, 1, 1));
        EXPECT_FALSE(shows(39, 9, 0));
        EXPECT_TRUE(shows(40, 9, 0));
        EXPECT_TRUE(shows(79, 0, 7));
        EXPECT_EQ(gt::Pixels(screen), gt::Pixels(pic));

        DOB_ImageFill(screen, 0);
        frames.clear();
        RevealColumns(pic);
        // The column reveal takes 161 presents and ends with the screen equal to the picture.
        EXPECT_EQ(frames.size(), 161u);
        // After the first column's first step only its left 2 pixels show.
        EXPECT_EQ(frames[0][1], green);
        EXPECT_EQ(frames[0][2], 0);
        EXPECT_EQ(gt::Pixels(screen), gt::Pixels(pic));
        DOB_ImageDelete(pic);
    });
}
