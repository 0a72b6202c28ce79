// The command line: the option table read into settings, refusals with exit
// status 2, the help text within 80 columns, a headless run that must have an
// end, and the run limits on a headless session.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/lifecycle.h"
#include "shell/harness.h"
#include "shell/options.h"
#include "shell/run_limits.h"

using namespace quillo;

namespace {

ParseResult parse(std::vector<const char*> args, Options& o) {
    args.insert(args.begin(), "quillo");
    return ParseOptions(static_cast<int>(args.size()), args.data(), o);
}

}  // namespace

TEST(Options, TableOfCommandLines) {
    struct Case {
        std::vector<const char*> args;
        int exitCode;
        const char* said;  // in stdout or stderr
    } cases[] = {
        {{"--scale", "3", "--fullscreen"}, -1, ""},
        {{"--scale=9"}, 2, "--scale takes a whole number from 1 to 8, not '9'"},
        {{"--scale"}, 2, "--scale needs N"},
        {{"--headless", "--frames", "10"}, -1, ""},
        {{"--seconds=x"}, 2, "--seconds takes a whole number"},
        {{"--fullscreen=1"}, 2, "unknown option '--fullscreen=1'"},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--seed", "4294967295", "--script", "a.txt", "--trace=t.jsonl"}, -1, ""},
        {{"--seed", "4294967296"}, 2, "--seed takes a whole number from 0 to 4294967295"},
        {{"--seed=-1"}, 2, "--seed takes a whole number"},
        {{"--record"}, 2, "--record needs FILE"},
        {{"--screenshot="}, 2, "--screenshot takes a file name"},
        {{"--feedback-url", "javascript:alert(1)"}, 2, "plain http or https"},
        {{"--help"}, 0, "Usage: quillo"},
        {{"--version"}, 0, "quillo "},
    };
    for (const Case& c : cases) {
        Options o;
        ParseResult r = parse(c.args, o);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
        EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << c.args[0] << ": " << r.err;
    }
    Options o;
    parse({"--scale", "3", "--headless", "--seconds=5", "--feedback-url=https://a.example/f"}, o);
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 5);
    EXPECT_EQ(o.feedbackUrl, "https://a.example/f");
}

TEST(Options, HelpFitsEightyColumns) {
    std::istringstream in(UsageText());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        ++lines;
    }
    EXPECT_GT(lines, 10);
    EXPECT_NE(UsageText().find("--feedback-url URL"), std::string::npos);
}

TEST(Options, AHeadlessRunNeedsAnEnd) {
    Options o;
    o.headless = true;
    EXPECT_NE(CheckRunnable(o).find("--frames N, --seconds N, --script FILE or --demo"),
              std::string::npos);
    o.frames = 10;
    EXPECT_EQ(CheckRunnable(o), "");
    o.frames = 0;
    o.script = "steps.txt";  // a script ends the run after its last step
    EXPECT_EQ(CheckRunnable(o), "");
    o.script.clear();
    o.demo = true;  // the automatic player ends with the game
    EXPECT_EQ(CheckRunnable(o), "");
}

// A still picture, shown over and over: the run ends after its frames, or
// after its seconds of game time, which a standing frame moves on tick by tick
// instead of spinning on one instant.
TEST(Options, RunLimitsEndAStillScreen) {
    struct Case {
        long frames, seconds;
        int minPresents, maxPresents;
    } cases[] = {{10, 0, 10, 10}, {0, 2, 120, 130}};
    for (const Case& c : cases) {
        HeadlessSession s;
        s.backend().restOnUnchangedFrames(&s.clock(), 16);
        RunLimit limit(s.core(), s.clock(), c.frames, c.seconds);
        s.core().onPresented = [&] { limit.presented(); };
        uint32_t start = s.clock().nowMs(), end = 0;
        s.run([&] {
            DOB_PresentStart();
            while (DOB_EventGet() != kEvQuit && EngineRunning())
                end = DOB_TimeGet();
        });
        EXPECT_GE(s.presentCount(), c.minPresents) << c.frames << " " << c.seconds;
        EXPECT_LE(s.presentCount(), c.maxPresents) << c.frames << " " << c.seconds;
        // Game time went on by a tick per standing frame.
        EXPECT_GE(end - start, static_cast<uint32_t>(16 * (s.presentCount() - 2)));
    }
}
