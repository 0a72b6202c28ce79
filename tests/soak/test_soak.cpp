// The monkey soak: the whole program (menu, help pages, high scores with name
// entry, the leave dialog, the game run with its pause and caught screens)
// under a random player, headless on the virtual clock, start after start
// until the seed's game time is spent; label "soak".
//
// A watchdog fails the run with a report (seed, game time, the last actions)
// when the game stops responding: no frame for 10 s of game time, or for
// 30 s of wall time while the window has the focus (after a key and a click
// to wake a waiting screen); when the window thread itself stops for 60 s,
// or the game thread does not finish within 60 s of the window closing, it
// prints the report and ends the process (nothing else could stop it).
// After every start the stored score table must still read as ten rows.
//
// Game time per seed: QUILLO_SOAK_SECONDS, else the build's default (set in
// CMakeLists.txt: five minutes under the address sanitizer, where CI soaks;
// 30 s in the plain and thread-sanitizer builds, so that those runs stay
// quick). The seed is printed first; QUILLO_SOAK_SEED=N replays
// it (without it, every run takes a new one), QUILLO_SOAK_RUNS=K soaks K
// seeds in a row.
//
//   QUILLO_SOAK_SECONDS=1800 QUILLO_SOAK_RUNS=4 build/dev/test_soak

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "audio/audio.h"
#include "audio/audio_setup.h"
#include "engine/store.h"
#include "frontend/menu.h"
#include "game/modal/score_table.h"
#include "game/random.h"
#include "gfx/screens.h"
#include "platform/audio/devices.h"
#include "platform/audio/virtual_audio_output.h"
#include "shell/harness.h"
#include "soak/monkey.h"

#ifndef QUILLO_SOAK_DEFAULT_SECONDS
#define QUILLO_SOAK_DEFAULT_SECONDS 30
#endif

namespace {

using Steady = std::chrono::steady_clock;

constexpr uint32_t kStallGameMs = 10000;
constexpr int64_t kNudgeWallMs = 2000;
constexpr int64_t kStallWallMs = 30000;
constexpr int64_t kStuckWallMs = 60000;

int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch())
        .count();
}

uint64_t envNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0')
        return fallback;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v, &end, 10);
    return *end == '\0' ? n : fallback;
}

// Ends the process from the watchdog's thread: the game or window thread is
// stuck, so no orderly end is left.
class Watchdog {
  public:
    explicit Watchdog(std::string header) : header_(std::move(header)) {
        thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }
    void beat() { lastBeat_ = wallMs(); }
    void closing() { closeAsked_ = wallMs(); }
    void between() {
        closeAsked_ = 0;
        lastBeat_ = 0;
    }
    void report(const std::string& r) {
        std::lock_guard<std::mutex> lk(m_);
        report_ = r;
    }

  private:
    void watch() {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int64_t now = wallMs(), beat = lastBeat_, close = closeAsked_;
            const char* why = nullptr;
            if (close != 0 && now - close > kStuckWallMs)
                why = "the game thread did not finish within 60 s of the window closing";
            else if (close == 0 && beat != 0 && now - beat > kStuckWallMs)
                why = "the window thread stopped: no frame and no idle turn for 60 s";
            if (why == nullptr)
                continue;
            std::lock_guard<std::mutex> lk(m_);
            std::fprintf(stderr, "soak: FAILED: %s\n%s\nlast actions:\n%s", why, header_.c_str(),
                         report_.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
    }

    std::string header_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> lastBeat_{0};
    std::atomic<int64_t> closeAsked_{0};
    std::mutex m_;
    std::string report_;
    std::thread thread_;
};

struct SeedResult {
    std::string failure;
    uint64_t gameMs = 0;
    int starts = 0;
    uint64_t frames = 0;
    uint64_t actions = 0;
    std::set<std::string> screens;
};

// A table whose lowest rows any score beats, so that a game's end asks for a
// name.
void storeLowTable() {
    quillo::ScoreTable t;
    for (int i = 0; i < quillo::kScoreRows; ++i)
        t.entries.push_back({"ROW" + std::to_string(i), quillo::kScoreRows - i});
    const quillo::ScoreBlock block = quillo::ScoresEncode(t);
    quillo::StoreWrite(quillo::kScoreStoreName, block.data(), block.size());
}

// The stored table is missing or reads as ten rows.
std::string checkStoredTable() {
    auto bytes = quillo::StoreRead(quillo::kScoreStoreName);
    if (!bytes)
        return "";
    if (bytes->size() != quillo::kScoreBlockSize)
        return "the stored score table has " + std::to_string(bytes->size()) + " bytes";
    quillo::ScoreBlock block;
    std::copy(bytes->begin(), bytes->end(), block.begin());
    quillo::ScoresScramble(block.data());
    quillo::ScoreTable t;
    if (!quillo::ScoresParse(
            std::string_view(reinterpret_cast<const char*>(block.data()), block.size()), t))
        return "the stored score table no longer reads as ten rows";
    return "";
}

// One start of the program, until the budget's end, the player's leaving or
// a failure.
void oneStart(uint32_t seed, uint64_t budgetMs, Watchdog& dog, SeedResult& out) {
    quillo::HeadlessSession s;
    soak::PlayWatch watch(seed);
    soak::Monkey monkey(seed, s, watch);
    quillo::VirtualAudioOutput sound(s.clock());
    quillo::SetAudioDeviceFactory(
        [&sound] { return quillo::MakeMixerDevices(sound, quillo::MusicOptions{}); });
    quillo::GameRandomFixSeed(seed);

    const uint32_t start = s.clock().nowMs();
    uint32_t lastFrameGame = start;
    int64_t lastFrameWall = wallMs();
    bool framesSeen = false, nudged = false, closing = false;
    auto fail = [&](const std::string& why) {
        if (out.failure.empty())
            out.failure = why + " at " + std::to_string((s.clock().nowMs() - start) / 1000) +
                          " s of this start's game time; last actions:\n" + monkey.recent();
        closing = true;
        dog.closing();
        s.closeWindow();
    };
    s.onPresent([&](int) {
        dog.beat();
        const uint32_t now = s.clock().nowMs();
        if (framesSeen && !monkey.away() && now - lastFrameGame > kStallGameMs)
            fail("no frame for " + std::to_string((now - lastFrameGame) / 1000) +
                 " s of game time");
        framesSeen = true;
        lastFrameGame = now;
        lastFrameWall = wallMs();
        nudged = false;
        ++out.frames;
        if (closing)
            return;
        if (now - start >= budgetMs) {
            closing = true;
            dog.closing();
            s.closeWindow();
            return;
        }
        monkey.frame();
        dog.report(monkey.recent());
    });
    s.onIdle([&] {
        dog.beat();
        if (monkey.idle() || closing || !framesSeen) {
            lastFrameWall = wallMs();
            lastFrameGame = s.clock().nowMs();
            return;
        }
        const int64_t quiet = wallMs() - lastFrameWall;
        if (s.clock().nowMs() - lastFrameGame > kStallGameMs) {
            fail("no frame for 10 s of game time");
        } else if (quiet > kStallWallMs) {
            fail(
                "the game stopped responding: no frame for 30 s of wall time while the window "
                "had the focus, after a key and a click");
        } else if (quiet > kNudgeWallMs && !nudged) {
            nudged = true;
            monkey.nudge();
        }
    });
    quillo::GameSettings settings;
    settings.observer = &watch;
    settings.pilot = &watch;
    s.run([&] {
        DOB_AudioInit();
        quillo::BuildResponsiveScreens();
        quillo::MainMenuLoop(settings);
    });
    dog.between();
    quillo::ReleaseAudioDevices();
    quillo::SetAudioDeviceFactory({});
    quillo::GameRandomFixSeed(std::nullopt);

    out.gameMs += s.clock().nowMs() - start;
    out.actions += monkey.actions();
    ++out.starts;
    for (const std::string& r : monkey.regions())
        out.screens.insert(r);
    for (const std::string& r : watch.seen())
        out.screens.insert(r);
    if (std::string bad = checkStoredTable(); !bad.empty() && out.failure.empty())
        out.failure = bad;
}

SeedResult soakSeed(uint32_t seed, uint64_t seconds) {
    const std::string header = "seed " + std::to_string(seed) +
                               " (QUILLO_SOAK_SEED=" + std::to_string(seed) +
                               " QUILLO_SOAK_SECONDS=" + std::to_string(seconds) + " replays it)";
    std::printf("soak: %s\n", header.c_str());
    std::fflush(stdout);
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "quillo-soak-XXXXXX").string();
    EXPECT_NE(mkdtemp(folder.data()), nullptr);
    setenv("QUILLO_DATA_DIR", folder.c_str(), 1);
    storeLowTable();

    SeedResult r;
    Watchdog dog(header);
    const uint64_t budget = seconds * 1000;
    std::mt19937 starts(seed);
    while (r.gameMs < budget && r.failure.empty())
        oneStart(static_cast<uint32_t>(starts()), budget - r.gameMs, dog, r);

    unsetenv("QUILLO_DATA_DIR");
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!r.failure.empty())
        r.failure = header + ": " + r.failure;
    return r;
}

}  // namespace

TEST(MonkeySoak, EveryScreenKeepsAnsweringARandomPlayer) {
    const uint64_t seconds = envNumber("QUILLO_SOAK_SECONDS", QUILLO_SOAK_DEFAULT_SECONDS);
    const uint64_t runs = std::max<uint64_t>(1, envNumber("QUILLO_SOAK_RUNS", 1));
    uint64_t seed = envNumber("QUILLO_SOAK_SEED", std::random_device{}());
    for (uint64_t i = 0; i < runs; ++i, ++seed) {
        const int64_t wallStart = wallMs();
        const SeedResult r = soakSeed(static_cast<uint32_t>(seed), seconds);
        std::string seen;
        for (const std::string& name : r.screens)
            seen += (seen.empty() ? "" : ", ") + name;
        std::printf(
            "soak: %llu s of game time in %.1f s, %d starts, %llu frames, %llu actions\n"
            "soak: screens: %s\n",
            static_cast<unsigned long long>(r.gameMs / 1000),
            static_cast<double>(wallMs() - wallStart) / 1000.0, r.starts,
            static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.actions),
            seen.c_str());
        std::fflush(stdout);
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(r.screens.count("play"), 1u) << "the monkey never got a game started";
    }
}
