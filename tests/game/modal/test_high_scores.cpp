// The high-score screen: where a new score enters, name entry by real key
// presses in raw key mode, storing through the score store, and leaving.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "engine/store.h"
#include "engine/streams.h"
#include "frontend/frontend_env.h"
#include "game/modal/high_scores.h"
#include "gfx/font.h"
#include "gfx/screens.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

// The player's keys for one name entry: typed once raw key mode is on.
struct Player {
    std::vector<int> keys;       // virtual keys during name entry
    std::vector<int> afterKeys;  // virtual keys once raw key mode is off again
    bool typed = false;
    bool sawRaw = false;
    bool after = false;
};

struct ScreenRun {
    int result = 99;
    std::string screenAfter;
    int fontAfter = -2;
    ScoreTable stored;
    size_t queued = 0;
    int32_t firstQueued = 0;
};

// Runs the screen with a score (or the viewing form) and the player's keys.
ScreenRun showScores(const int32_t* score, Player player, std::function<void()> before = nullptr) {
    HeadlessSession s;
    s.onPresent([&](int) {
        if (s.core().rawKeyMode()) {
            player.sawRaw = true;
            if (!player.typed) {
                player.typed = true;
                for (int k : player.keys)
                    s.press(k);
            }
        } else if ((player.sawRaw || player.keys.empty()) && !player.after) {
            player.after = true;
            for (int k : player.afterKeys)
                s.press(k);
        }
    });
    ScreenRun r;
    s.run([&] {
        fe::BuildScreens();
        DOB_PresentStart();
        if (before)
            before();
        DOB_ScreenSelect("Menu_Scr", 1);
        r.result = ShowHighScores(0, score, {});
        r.screenAfter = DOB_ScreenGetCurrent();
        r.fontAfter = DOB_FontGetSelected();
        r.queued = EventQueueSize();
        if (r.queued)
            r.firstQueued = DOB_EventGet();
        ScoresLoad(r.stored);
    });
    return r;
}

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string storedText() {
    auto bytes = StoreRead(kScoreStoreName);
    if (!bytes || bytes->size() != kScoreBlockSize)
        return "";
    ScoresScramble(bytes->data());
    return std::string(reinterpret_cast<const char*>(bytes->data()));
}

}  // namespace

TEST(HighScores, NameEntryCases) {
    using namespace vk;
    struct Case {
        const char* name;
        int32_t score;
        std::vector<int> keys;
        std::vector<int> after;
        int index;
        std::string storedName;
    } cases[] = {
        {"25 enters at 1", 25, {'A', 'N', 'A', Enter}, {Escape}, 1, "ANA"},
        {"20 enters at 4, below the 20s", 20, {'B', 'O', Space, 'B', Enter}, {Escape}, 4, "BO B"},
        {"13 letters keep 12",
         31,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', Enter},
         {Escape},
         0,
         "ABCDEFGHIJKL"},
        {"Backspace on an empty name does nothing",
         25,
         {Backspace, 'X', Backspace, 'Y', Enter},
         {Escape},
         1,
         "Y"},
        {"Enter with an empty name", 25, {Enter}, {Escape}, 1, ""},
        {"Esc stores like Enter and waits", 25, {'Z', Escape}, {Escape}, 1, "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fe::TempDirs dirs;
        Player p;
        p.keys = c.keys;
        p.afterKeys = c.after;
        ScreenRun r = showScores(&c.score, p);
        EXPECT_EQ(r.result, 0);
        ASSERT_EQ(r.stored.entries.size(), 10u);
        EXPECT_EQ(r.stored.entries[static_cast<size_t>(c.index)],
                  (ScoreEntry{c.storedName, c.score}));
        EXPECT_EQ(r.stored.entries[9].name, c.index >= 0 ? "IRIS" : "BRUNO");
        EXPECT_EQ(r.queued, 0u);
    }
}

TEST(HighScores, AnEmptyNameIsStoredRightAfterThePreviousEntry) {
    fe::TempDirs dirs;
    Player p;
    p.keys = {vk::Enter};
    p.afterKeys = {vk::Escape};
    int32_t score = 25;
    showScores(&score, p);
    EXPECT_EQ(storedText().rfind("MARINA|30#|25#PEDRO|20#", 0), 0u);
}

// The store is written only when a new score entered: a score that earns no
// place, or viewing the table, leaves whatever is stored (or nothing) as it
// was, byte for byte and untouched.
TEST(HighScores, OnlyANewScoreWritesTheTable) {
    for (int32_t score : {10, 0}) {
        fe::TempDirs dirs;
        Player p;
        p.afterKeys = {vk::Enter};
        ScreenRun r = showScores(&score, p);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.stored.entries, ScoresDefault().entries);
        EXPECT_FALSE(std::filesystem::exists(dirs.data / "users_list")) << score;
    }
    fe::TempDirs dirs;
    Player p;
    p.keys = {'K', 'I', 'M', vk::Enter};
    p.afterKeys = {vk::Escape};
    int32_t score = 99;
    showScores(&score, p);
    const std::filesystem::path file = dirs.data / "users_list";
    const std::string before = fileBytes(file);
    ASSERT_EQ(before.size(), kScoreBlockSize);
    // An mtime in the past, so that any write would show.
    const auto past = std::filesystem::last_write_time(file) - std::chrono::hours(1);
    std::filesystem::last_write_time(file, past);
    for (int view = 0; view < 2; ++view) {
        Player viewer;
        viewer.afterKeys = {vk::Escape};
        EXPECT_EQ(showScores(nullptr, viewer).stored.entries[0], (ScoreEntry{"KIM", 99}));
    }
    EXPECT_TRUE(fileBytes(file) == before);
    EXPECT_EQ(std::filesystem::last_write_time(file), past);
}

// A stored table that cannot be read is shown as the default and left as it
// is while only viewed; once a new score replaces it, its bytes are kept
// whole beside it as users_list.damaged and stderr says so once.
TEST(HighScores, ADamagedTableIsKeptBesideTheNewOne) {
    std::string valid(kScoreBlockSize, '\0');
    const std::string text = ScoresText(ScoresDefault());
    std::copy(text.begin(), text.end(), valid.begin());
    auto scrambled = [](std::string plain) {
        plain.resize(std::max(plain.size(), kScoreBlockSize), '\0');
        ScoresScramble(reinterpret_cast<uint8_t*>(plain.data()));
        return plain;
    };
    std::string withNul = text;
    withNul[3] = '\0';
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"one byte too many", scrambled(valid) + "x"},
        {"a missing *", scrambled(text.substr(0, text.size() - 1))},
        {"a NUL byte", scrambled(withNul)},
        {"random bytes", std::string(300, '\x5a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fe::TempDirs dirs;
        std::filesystem::create_directories(dirs.data);
        const std::filesystem::path file = dirs.data / "users_list";
        const std::filesystem::path kept = dirs.data / "users_list.damaged";
        std::ofstream(file, std::ios::binary) << c.bytes;

        ::testing::internal::CaptureStderr();
        Player viewer;
        viewer.afterKeys = {vk::Escape};
        EXPECT_EQ(showScores(nullptr, viewer).stored.entries, ScoresDefault().entries);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(fileBytes(file) == c.bytes);
        EXPECT_FALSE(std::filesystem::exists(kept));

        ::testing::internal::CaptureStderr();
        Player p;
        p.keys = {'N', 'E', 'W', vk::Enter};
        p.afterKeys = {vk::Escape};
        int32_t score = 25;
        ScreenRun r = showScores(&score, p);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fileBytes(kept) == c.bytes) << fileBytes(kept).size() << " bytes kept";
        EXPECT_EQ(r.stored.entries[1], (ScoreEntry{"NEW", 25}));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(kept.string()), std::string::npos) << said;
    }
}

// A table that cannot be written says so on stderr and the screen goes on.
TEST(HighScores, AFailedWriteIsReported) {
    fe::TempDirs dirs;
    std::ofstream(dirs.root / "plain_file") << "x";
    setenv("QUILLO_DATA_DIR", (dirs.root / "plain_file" / "data").c_str(), 1);
    ::testing::internal::CaptureStderr();
    Player p;
    p.keys = {'A', vk::Enter};
    p.afterKeys = {vk::Escape};
    int32_t score = 25;
    EXPECT_EQ(showScores(&score, p).result, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write the high-score table to "), std::string::npos) << said;
}

// Names cut to twelve and a score column as wide as the widest score: every
// row ends inside its bar, nothing drawn beyond it, and the names' dot
// leaders end before the scores.
TEST(HighScores, HugeScoresAndLongNamesStayInsideTheRows) {
    fe::TempDirs dirs;
    std::string text = "WWWWWWWWWWWWWWWWWWWW|2147483647#MMMMMMMMMMMMMMM|-2147483648#";
    for (int i = 0; i < 8; ++i)
        text += "WWWWWWWWWWWWWWW|" + std::to_string(1000000 - i) + "#";
    text += "*";
    HeadlessSession s;
    std::vector<uint16_t> frame, background;
    s.onPresent([&](int) {
        if (frame.empty() && std::string(DOB_ScreenGetCurrent()) == "Score_Scr") {
            frame = s.lastFrame();
            s.press(vk::Escape);
        }
    });
    ScoresLayout at;
    std::vector<std::string> padded;
    s.run([&] {
        fe::BuildScreens();
        DOB_PresentStart();
        ScoreBlock b{};
        std::copy(text.begin(), text.end(), b.begin());
        ScoresScramble(b.data());
        DOB_FileWrite(kScoreStoreName, b.data(), static_cast<int>(b.size()));
        DOB_IMAGE bg = DOB_ImageLoad("DATA\\highscores.jpg");
        const uint16_t* px = DOB_ImageGetPixels(bg);
        background.assign(px, px + 640 * 480);
        DOB_ImageDelete(bg);
        EXPECT_EQ(ShowHighScores(0, nullptr, {}), 0);
        // The layout in the screen's own font.
        int font = DOB_FontCreate("scores.fnt", "");
        ScoreTable t;
        ScoresLoad(t);
        at = LayOutScores(t, font);
        int previous = DOB_FontGetSelected();
        DOB_FontSelect(font);
        ScoresPad(t, at.nameWidth);
        for (const ScoreEntry& e : t.entries) {
            EXPECT_LE(at.nameX + DOB_FontGetWidth(font, e.name.c_str()), at.scoreX) << e.name;
            EXPECT_LE(at.scoreX + DOB_FontGetWidth(font, ScoreText(e.score).c_str()),
                      kScoresBarX + at.barWidth);
        }
        DOB_FontSelect(previous);
        DOB_FontDelete(font);
    });
    ASSERT_EQ(frame.size(), 640u * 480u);
    EXPECT_LT(at.scoreX, kScoresScoreX);
    const int right = kScoresBarX + at.barWidth;
    ASSERT_LT(right, 640);
    int drawnBeyond = 0;
    for (int y = kScoresTop; y < kScoresTop + 10 * at.rowHeight; ++y)
        for (int x = right; x < 640; ++x)
            drawnBeyond += frame[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] !=
                           background[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
    EXPECT_EQ(drawnBeyond, 0);
}

TEST(HighScores, TheViewingFormLeavesByKeyOrTheExitButton) {
    fe::TempDirs dirs;
    {
        Player p;
        p.afterKeys = {vk::Escape};
        EXPECT_EQ(showScores(nullptr, p).result, 0);
    }
    {
        // The exit button shows while the pointer is over its region (the
        // mask lies at (490, 399), 104 x 48); a click there leaves.
        HeadlessSession s;
        std::vector<uint16_t> button;
        int bw = 0, bh = 0, state = 0, waited = 0;
        bool shown = false;
        auto frameShowsButton = [&] {
            const std::vector<uint16_t>& f = s.lastFrame();
            if (f.size() < 640u * 480u || button.empty())
                return false;
            for (int r = 0; r < bh; ++r)
                for (int c = 0; c < bw; ++c)
                    if (f[static_cast<size_t>(391 + r) * 640 + static_cast<size_t>(482 + c)] !=
                        button[static_cast<size_t>(r) * static_cast<size_t>(bw) +
                               static_cast<size_t>(c)])
                        return false;
            return true;
        };
        s.onPresent([&](int) {
            if (state == 0 && std::string(DOB_ScreenGetCurrent()) == "Score_Scr") {
                EXPECT_FALSE(frameShowsButton());
                s.mouseMove(540, 420);
                state = 1;
            } else if (state == 1) {
                if (frameShowsButton() || ++waited > 50) {
                    shown = frameShowsButton();
                    s.click(540, 420);
                    state = 2;
                }
            }
        });
        int result = 99;
        s.run([&] {
            fe::BuildScreens();
            DOB_PresentStart();
            DOB_IMAGE b = DOB_ImageLoad("DATA/hiscores_exitbutton.jpg");
            bw = DOB_ImageGetWidth(b);
            bh = DOB_ImageGetHeight(b);
            const uint16_t* px = DOB_ImageGetPixels(b);
            button.assign(px, px + bw * bh);
            DOB_ImageDelete(b);
            result = ShowHighScores(0, nullptr, {});
            EXPECT_STREQ(DOB_ScreenGetCurrent(), "NoRegion");
        });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(shown);
    }
}

TEST(HighScores, TheQuitEvent) {
    fe::TempDirs dirs;
    // During name entry: the typed name is kept and stored, the quit event is
    // passed on, and the screen ends without waiting.
    {
        HeadlessSession s;
        bool typed = false;
        int presentsAfter = 0;
        s.onPresent([&](int) {
            if (s.core().rawKeyMode() && !typed) {
                typed = true;
                s.press('Q');
                s.press('U');
            } else if (typed && ++presentsAfter == 4) {
                DOB_EventPost(kEvQuit);  // the program is asked to quit
            }
        });
        ScreenRun r;
        int32_t score = 25;
        s.run([&] {
            fe::BuildScreens();
            DOB_PresentStart();
            r.result = ShowHighScores(0, &score, {});
            r.queued = EventQueueSize();
            r.firstQueued = DOB_EventGet();
            ScoresLoad(r.stored);
        });
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.queued, 1u);
        EXPECT_EQ(r.firstQueued, kEvQuit);
        EXPECT_EQ(r.stored.entries[1], (ScoreEntry{"QU", 25}));
    }
    // Quit in the waiting phase: -1.
    {
        ScreenRun r = showScores(nullptr, Player{}, [] { DOB_EventPost(kEvQuit); });
        EXPECT_EQ(r.result, -1);
        // Leaving early still gives back the mouse regions and the font.
        EXPECT_EQ(r.screenAfter, "Menu_Scr");
        EXPECT_EQ(r.fontAfter, 0);
    }
    // Quit before any key in name entry: empty name stored, quit passed on.
    {
        fe::TempDirs fresh;
        int32_t score = 25;
        ScreenRun r = showScores(&score, Player{}, [] { DOB_EventPost(kEvQuit); });
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.queued, 1u);
        EXPECT_EQ(r.firstQueued, kEvQuit);
        EXPECT_EQ(r.stored.entries[1], (ScoreEntry{"", 25}));
    }
}

TEST(HighScores, TheNameSurvivesARestartAndDamageGivesTheDefault) {
    fe::TempDirs dirs;
    Player p;
    p.keys = {'K', 'I', 'M', vk::Enter};
    p.afterKeys = {vk::Escape};
    int32_t score = 99;
    showScores(&score, p);
    // A new run of the program reads what the last one stored.
    {
        HeadlessSession s;
        ScoreTable t;
        s.run([&] { ScoresLoad(t); });
        ASSERT_EQ(t.entries.size(), 10u);
        EXPECT_EQ(t.entries[0], (ScoreEntry{"KIM", 99}));
    }
    // Damaged stores: eleven entries, a missing "#", random bytes, too short.
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += "A|1#";
    std::string missingHash = "A|1#B|1#C|1#D|1#E|1#F|1#G|1#H|1#I|1#J|1*";
    for (const std::string& text : {eleven + "*", missingHash, std::string("x"), std::string()}) {
        HeadlessSession s;
        ScoreTable t;
        s.run([&] {
            ScoreBlock b{};
            std::copy(text.begin(), text.end(), b.begin());
            ScoresScramble(b.data());
            DOB_FileWrite(kScoreStoreName, b.data(), text == "x" ? 7 : 1024);
            ScoresLoad(t);
        });
        EXPECT_EQ(t.entries, ScoresDefault().entries) << text;
    }
}
