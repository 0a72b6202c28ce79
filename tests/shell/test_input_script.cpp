// Input scripts: reading them, and writing the player's input as one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events.h"
#include "shell/input_script.h"

using namespace quillo;

TEST(InputScript, StepsBecomeWindowMessages) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(
        ParseInputScript("# a comment\n"
                         "\n"
                         "p3 press enter   # with a comment\n"
                         "t2500 down 39\n"
                         "p9 click 320 -4\n"
                         "p10 focus-out\n"
                         "p11 close\n",
                         steps, error))
        << error;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_FALSE(steps[0].byTime);
    EXPECT_EQ(steps[0].at, 3u);
    ASSERT_EQ(steps[0].messages.size(), 2u);
    EXPECT_EQ(steps[0].messages[0].id, Msg::KeyDown);
    EXPECT_EQ(steps[0].messages[0].a, vk::Enter);
    EXPECT_EQ(steps[0].messages[1].id, Msg::KeyUp);
    EXPECT_TRUE(steps[1].byTime);
    EXPECT_EQ(steps[1].at, 2500u);
    EXPECT_EQ(steps[1].messages[0].a, vk::Right);
    ASSERT_EQ(steps[2].messages.size(), 2u);
    EXPECT_EQ(steps[2].messages[1].id, Msg::LButtonDown);
    EXPECT_EQ(steps[2].messages[1].b, -4);
    EXPECT_EQ(steps[3].messages[0].id, Msg::KillFocus);
    EXPECT_EQ(steps[4].messages[0].id, Msg::Close);
}

TEST(InputScript, ABadLineIsNamedAndNothingIsGuessed) {
    const char* bad[] = {
        "p3 press",        "p3 press enter now",
        "x3 press enter",  "p press enter",
        "p-1 press enter", "p3 hop",
        "p3 click 1",      "p3 down 300",
        "p3 close 1",      "t99999999999999999999 close",
    };
    for (const char* line : bad) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseInputScript(std::string("p1 press c\n") + line, steps, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(InputScript, RecordedInputReadsBackAsTheSameMessages) {
    const WindowMessage input[] = {
        {Msg::KeyDown, vk::Left, 0}, {Msg::KeyUp, 200, 0},   {Msg::MouseMove, 12, 34},
        {Msg::LButtonDown, 12, 34},  {Msg::KillFocus, 0, 0}, {Msg::SetFocus, 0, 0},
    };
    std::string script;
    for (const WindowMessage& m : input)
        script += ScriptLine(42, m) + "\n";
    EXPECT_EQ(ScriptLine(1, {Msg::Timer, 0, 0}), "") << "not input";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseInputScript(script, steps, error)) << error << "\n" << script;
    std::vector<WindowMessage> back;
    for (const ScriptStep& s : steps) {
        EXPECT_EQ(s.at, 42u);
        back.insert(back.end(), s.messages.begin(), s.messages.end());
    }
    // A recorded click comes back as a move and the click.
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back[3].id, Msg::MouseMove);
    EXPECT_EQ(back[4].id, Msg::LButtonDown);
    EXPECT_EQ(back[4].a, 12);
    EXPECT_EQ(back[1].a, 200);
}
