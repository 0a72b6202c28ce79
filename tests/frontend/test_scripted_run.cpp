// A whole scripted run of the program on the virtual clock, traced: the same
// script and seed give the same trace byte for byte, and it matches the
// stored trace of a short level-0 game.
//
// After a deliberate change of the game (or of level 0's pictures), bless the
// new trace with:
//   QUILLO_BLESS=1 build/dev/test_frontend --gtest_filter='ScriptedRun.*'
// and review its diff before committing it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_setup.h"
#include "frontend/menu.h"
#include "frontend_env.h"
#include "game/game_trace.h"
#include "game/random.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"
#include "shell/harness.h"
#include "shell/input_script.h"

using namespace quillo;

namespace {

const std::filesystem::path kGolden = std::filesystem::path(__FILE__).parent_path() / "golden";

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program's game thread (audio, regions, menu) with the script and
// the seed; returns the trace.
std::string tracedRun(const std::string& script, uint32_t seed) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseInputScript(script, steps, error)) << error;
    fe::TempDirs dirs;
    std::FILE* out = std::tmpfile();
    {
        GameTrace trace(out);
        SetAudioDeviceFactory([&trace] { return trace.devices(); });
        GameRandomFixSeed(seed);
        HeadlessSession s;
        ScriptPlayer player(std::move(steps), s.core(), s.clock());
        s.onPresent([&](int) { player.presented(); });
        GameSettings settings;
        settings.observer = &trace;
        s.run([&] {
            DOB_AudioInit();
            ScreensSetMaskLoader(&DOB_ImageLoad);
            BuildResponsiveScreens();
            MainMenuLoop(settings);
        });
        trace.end("closed");
        SetAudioDeviceFactory({});
        GameRandomFixSeed(std::nullopt);
    }
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

}  // namespace

TEST(ScriptedRun, ALevelZeroGameTracesTheSameEveryTime) {
    const std::string script = readFile(kGolden / "level0.script");
    ASSERT_FALSE(script.empty());
    const std::string first = tracedRun(script, 7);
    const std::string second = tracedRun(script, 7);
    EXPECT_EQ(first, second);
    for (const char* expected : {"\"ev\":\"level\",\"n\":0", "\"name\":\"leave dialog\",\"on\":1",
                                 "\"ev\":\"result\",\"value\":0,\"total\":0",
                                 "\"name\":\"DATA/SOUNDS/jump.ogg\",\"on\":1"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected;

    const std::filesystem::path golden = kGolden / "level0.jsonl";
    if (std::getenv("QUILLO_BLESS")) {
        std::ofstream(golden, std::ios::binary) << first;
        GTEST_SKIP() << "blessed " << golden;
    }
    EXPECT_EQ(first, readFile(golden)) << "a changed trace: review it, then bless it (see the top "
                                          "of this file)";
}
