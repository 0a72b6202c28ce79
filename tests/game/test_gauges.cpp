// The gauges: time and energy over a level, collecting, the danger alarm and
// the drawing of the bars and texts.

#include <gtest/gtest.h>

#include "crab_env.h"
#include "engine/lifecycle.h"
#include "game/gauges.h"
#include "shell/harness.h"

using namespace quillo;
using namespace gametest;

namespace {

// Glyph k of the fixture font: k in red (low 5 bits) and green (high bits).
uint32_t glyphColour(int k) {
    return static_cast<uint32_t>((k % 32) << 3) | static_cast<uint32_t>((k / 32 + 1) << 10);
}

// Gauge pictures of their shipped sizes, in plain colours, and a font whose
// glyph k is filled with colour k + 1.
void writeGaugePictures(const quillo::testing::TempWorkDir& dir) {
    for (const char* n : {"score", "time", "energy", "catch_danger"})
        dir.write(std::string("data/") + n + ".gif", Bmp(80, 20, Solid(0x808080)));
    dir.write("data/bar.gif", Bmp(104, 28, Solid(0x202020)));
    dir.write("data/bar_energy.gif", Bmp(100, 24, Solid(0x00FF00)));
    dir.write("data/bar_danger.gif", Bmp(100, 24, Solid(0x0000FF)));
    dir.write("data/bar_danger_flash.gif", Bmp(100, 24, Solid(0xFFFFFF)));
    dir.write("data/font.gif", Bmp(26 * 95, 26, [](int x, int) { return glyphColour(x / 26); }));
}

template <typename F>
void withGauges(F body) {
    FixtureFilesOnly onlyFixtures;
    quillo::testing::TempWorkDir dir;
    writeGaugePictures(dir);
    RecordedAudio audio;
    HeadlessSession s;
    s.run([&] {
        World w;
        body(w, audio.log);
    });
}

uint32_t px(CScene& scene, int x, int y) {
    return DOB_ImageGetPixel(scene.screen, x, y);
}

// The glyph drawn at (x, y) of the screen, by its colour; -1 for none.
int glyphAt(CScene& scene, int x, int y) {
    const uint32_t c = px(scene, x, y);
    if (c == 0)
        return -1;
    return static_cast<int>((c & 0xF8) >> 3) + 32 * (static_cast<int>((c >> 10) & 0x3F) - 1);
}

}  // namespace

TEST(Gauges, NineSecondsStandingFillsEnergyAndRaisesDanger) {
    withGauges([](World& w, SoundLog&) {
        w.gauges.StartLevel(100000, 500);
        EXPECT_EQ(w.gauges.Energy(), 70);
        for (int i = 0; i < 300; ++i) {
            DOB_Sleep(30);
            w.gauges.Update();
        }
        EXPECT_NEAR(w.gauges.Energy(), 100, 1e-9);
        EXPECT_NEAR(w.gauges.Danger(), 30, 1e-9);
        EXPECT_EQ(w.gauges.TimeLeft(), 91000u);
    });
}

TEST(Gauges, TimeTextShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        uint32_t ms;
        const char* text;
    } cases[] = {
        {59999, "0:59"}, {600000, "10:00"}, {65000, "1:05"}, {720000, "12:00"}, {0, "0:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(CGauges::TimeText(c.ms), c.text);
}

TEST(Gauges, FoodIsEatenQuietlyAndTreasureShowsItsPoints) {
    withGauges([](World& w, SoundLog& log) {
        w.gauges.StartLevel(100000, 500);
        w.gauges.Collect(20, 0, 300, 250);
        EXPECT_EQ(w.gauges.Energy(), 90);
        EXPECT_FALSE(w.gauges.PopUpActive());
        EXPECT_EQ(log.count("play eat"), 1);
        w.gauges.Collect(0, 50, 300, 250);
        EXPECT_EQ(w.gauges.Points(), 50);
        EXPECT_EQ(log.count("play chest"), 1);
        ASSERT_TRUE(w.gauges.PopUpActive());
        EXPECT_EQ(w.gauges.PopUpText(), "+50");
        EXPECT_EQ(w.gauges.PopUpX(), 350);
        EXPECT_EQ(w.gauges.PopUpY(), 220);
        // The text rises one pixel a frame and is gone after 31 frames.
        int frames = 0;
        while (w.gauges.PopUpActive() && frames < 100) {
            DOB_Sleep(30);
            w.gauges.Update();
            ++frames;
        }
        EXPECT_EQ(frames, 31);
    });
}

TEST(Gauges, DangerAboveSeventyFlashesAndSoundsTheAlarm) {
    withGauges([](World& w, SoundLog& log) {
        w.gauges.StartLevel(100000, 500);
        w.gauges.SetDanger(70.5);
        w.gauges.Draw();
        EXPECT_TRUE(w.gauges.FlashOn());
        EXPECT_EQ(log.count("play danger"), 1);
        EXPECT_EQ(log.volume["danger"], SoundVolumeScale(181));
        // The flash picture fills the bar: 70 of 104 pixels.
        EXPECT_EQ(px(w.scene, 492 + 71, 430), 0xF8FCF8u);
        EXPECT_EQ(px(w.scene, 492 + 73, 430), 0x202020u & 0xF8FCF8u);
        // On for 250 ms, then off for 500 ms.
        std::vector<bool> flash;
        for (int t = 0; t < 9; ++t) {
            DOB_Sleep(100);
            w.gauges.Draw();
            flash.push_back(w.gauges.FlashOn());
        }
        EXPECT_EQ(flash,
                  (std::vector<bool>{true, true, false, false, false, false, false, false, true}));
        EXPECT_EQ(log.count("play danger"), 1);  // still playing
        w.gauges.SetDanger(70);
        w.gauges.Draw();
        EXPECT_FALSE(w.gauges.FlashOn());
        EXPECT_EQ(log.count("stop danger"), 1);
    });
}

TEST(Gauges, BarsAreCutAtTheirPicturesAndTextsShowWhatIsLeft) {
    withGauges([](World& w, SoundLog&) {
        w.gauges.StartLevel(65000, 500);
        w.gauges.SetEnergy(100);
        w.gauges.SetPoints(525);
        DOB_ImageFill(w.scene.screen, 0);
        w.gauges.Draw();
        ASSERT_EQ(w.gauges.font().advance(), 15);
        // 104 computed, 100 drawn: the frame shows after the fill.
        EXPECT_EQ(px(w.scene, 152 + 99, 430), 0x00FC00u);
        EXPECT_EQ(px(w.scene, 152 + 100, 430), 0x202020u & 0xF8FCF8u);
        // Points above the target: "0" needed; no time left before an update.
        EXPECT_EQ(glyphAt(w.scene, 232, 35), '0' - 32);
        EXPECT_EQ(glyphAt(w.scene, 527, 35), '0' - 32);
        EXPECT_EQ(glyphAt(w.scene, 527 + 15, 35), ':' - 32);
    });
}
