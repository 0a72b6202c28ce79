/*
 * Checks the event name parsers and the key mapper against fixed tables, and checks the event
 * calls while the engine is stopped. Type names parse to type values and code names to code
 * values; both throw TextException on an unknown name. In these tables, a key press posts 0x10000
 * (the DOB_EVENT_KEYDOWN value) plus a code, such as 0x10085 = 0x10000 + 133 for DOB_SELECT, and a
 * release posts 0x20000 plus the code. The mapper remembers the last mapped key so it can drop
 * auto-repeats, so each table case builds a fresh KeyMapper.
 */
#include "engine/events.h"

#include <gtest/gtest.h>

#include "engine/core.h"
#include "engine/lifecycle.h"

using namespace quillo;

// A user type is 0x10000000 plus its number shifted left by 16, so USER10 gives 0x100A0000. The
// number is read like atoi: a missing number counts as 0 and letters after the digits are ignored.
TEST(EventNames, TypeParser) {
    struct Case {
        const char* name;
        int32_t value;
    } cases[] = {
        {"DOB_EVENT_USER7", 0x10070000},  {"DOB_EVENT_USER10", 0x100A0000},
        {"DOB_EVENT_USER11", 0x100B0000}, {"DOB_EVENT_USER12", 0x100C0000},
        {"DOB_EVENT_USER13", 0x100D0000}, {"DOB_EVENT_USER", 0x10000000},  // no number reads as 0
        {"DOB_EVENT_USER3x", 0x10030000},                                  // read like atoi
        {"DOB_EVENT_KEYDOWN", 0x10000},   {"DOB_EVENT_SYSTEM", 0x1000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseEventTypeName(c.name), c.value) << c.name;
}

TEST(EventNames, UnknownTypesThrowTheParserText) {
    // Wrong case, a trailing space, a cut-off prefix and the empty string all throw. ADD_FAILURE
    // runs only when no throw happens.
    for (const char* bad : {"DOB_EVENT_user10", "dob_event_keydown", "DOB_EVENT_KEYDOWN ",
                            "DOB_EVENT_SYS", "", "DOB_EVENT_US"}) {
        try {
            ParseEventTypeName(bad);
            ADD_FAILURE() << "no throw for '" << bad << "'";
        } catch (const TextException& e) {
            EXPECT_EQ(e.text, "Mouse events parsing. Unknown message type.");
        }
    }
}

TEST(EventNames, CodeParser) {
    struct Case {
        const char* name;
        int32_t value;
    } cases[] = {{"DOB_KEYC", 148},   {"DOB_LEFT", 131},         {"DOB_RIGHT", 132},
                 {"DOB_UP", 129},     {"DOB_DOWN", 130},         {"VESKO_SITE_FEEDBACK_SHOW", 2},
                 {"DOB_SELECT", 133}, {"DOB_MOUSESTANDART", 256}};
    // Codes are matched by exact, case-sensitive name: a wrong case, a near spelling or an extra
    // suffix throws.
    for (const Case& c : cases)
        EXPECT_EQ(ParseEventCodeName(c.name), c.value) << c.name;
    for (const char* bad : {"DOB_Select", "DOB_MOUSESTANDARD", "DOB_SELECT2", ""})
        EXPECT_THROW(ParseEventCodeName(bad), TextException) << bad;
}

TEST(KeyMapper, DownMappingTable) {
    struct Case {
        int vk;
        int32_t event;
    } cases[] = {{13, 0x10085},  {32, 0x10085}, {27, 0x10094}, {37, 0x10083}, {38, 0x10081},
                 {39, 0x10084},  {40, 0x10082}, {66, 0x10093}, {80, 0x10093}, {98, 0x10093},
                 {112, 0x10093}, {67, 0x10092}, {99, 0x10092}};
    // Return (13) and space (32) both post the DOB_SELECT press. The codes 66, 80, 98 and 112 all
    // share 0x10093, and 67 and 99 share 0x10092.
    for (const Case& c : cases) {
        KeyMapper m;
        auto r = m.keyDown(c.vk, false);
        EXPECT_EQ(r.action, KeyMapper::Action::Post) << c.vk;
        EXPECT_EQ(r.event, c.event) << c.vk;
        EXPECT_EQ(m.lastMappedKey(), c.vk);
    }
}

// Unmapped keys leave lastMappedKey at Left, so they never end the repeat suppression of a held
// key.
TEST(KeyMapper, UnmappedKeysAreIgnoredAndNotRemembered) {
    KeyMapper m;
    m.keyDown(vk::Left, false);
    for (int k : {65, 48, 9, 8, 46}) {
        EXPECT_EQ(m.keyDown(k, false).action, KeyMapper::Action::None) << k;
        EXPECT_EQ(m.lastMappedKey(), vk::Left);
    }
}

// Repeats of the remembered key return None. The release posts 0x20084 (0x20000 plus 132,
// DOB_RIGHT) and forgets the key, so the next press posts again.
TEST(KeyMapper, AutoRepeatSuppressedUntilRelease) {
    KeyMapper m;
    EXPECT_EQ(m.keyDown(vk::Right, false).action, KeyMapper::Action::Post);
    EXPECT_EQ(m.keyDown(vk::Right, false).action, KeyMapper::Action::None);
    EXPECT_EQ(m.keyDown(vk::Right, false).action, KeyMapper::Action::None);
    auto up = m.keyUp(vk::Right);
    EXPECT_EQ(up.event, 0x20084);
    EXPECT_EQ(m.keyDown(vk::Right, false).action, KeyMapper::Action::Post);
}

// Suppression compares only with the last mapped key, so pressing Right replaces Left.
TEST(KeyMapper, SecondKeyWhileFirstHeld) {
    KeyMapper m;
    EXPECT_EQ(m.keyDown(vk::Left, false).event, 0x10083);
    EXPECT_EQ(m.keyDown(vk::Right, false).event, 0x10084);
    // Left repeating again after Right was pressed is a new key to the mapper.
    EXPECT_EQ(m.keyDown(vk::Left, false).event, 0x10083);
}

// Outside raw mode Y closes the window and clears the remembered key to -1. In raw mode Y posts
// like any other key.
TEST(KeyMapper, YClosesUnlessRaw) {
    KeyMapper m;
    EXPECT_EQ(m.keyDown(vk::Y, false).action, KeyMapper::Action::CloseWindow);
    EXPECT_EQ(m.lastMappedKey(), -1);
    auto raw = m.keyDown(vk::Y, true);
    EXPECT_EQ(raw.action, KeyMapper::Action::Post);
    EXPECT_EQ(raw.event, 0x10059);
}

// Raw mode posts 0x10000 plus the key code (65 gives 0x10041) on every call, with no repeat check.
TEST(KeyMapper, RawModeHasNoRepeatSuppression) {
    KeyMapper m;
    EXPECT_EQ(m.keyDown(65, true).event, 0x10041);
    EXPECT_EQ(m.keyDown(65, true).event, 0x10041);
    EXPECT_EQ(m.keyDown(vk::Enter, true).event, 0x1000D);
}

// Any release clears the remembered key, even one that maps to no release event (27, 80 and 65
// give event 0).
TEST(KeyMapper, UpMappingTableAndResetOnAnyRelease) {
    struct Case {
        int vk;
        int32_t event;
    } cases[] = {{13, 0x20085}, {32, 0x20085}, {37, 0x20083}, {38, 0x20081}, {39, 0x20084},
                 {40, 0x20082}, {66, 0x20093}, {98, 0x20093}, {67, 0x20092}, {99, 0x20092},
                 {27, 0},       {80, 0},       {65, 0}};
    for (const Case& c : cases) {
        KeyMapper m;
        m.keyDown(vk::Down, false);
        auto r = m.keyUp(c.vk);
        EXPECT_EQ(r.event, c.event) << c.vk;
        EXPECT_EQ(m.lastMappedKey(), -1) << c.vk;
    }
}

// After EngineResetAll, posts are dropped and the queries return their neutral values.
TEST(EventCalls, NothingHappensWhileTheEngineIsNotRunning) {
    EngineResetAll();
    DOB_EventPost(0x10085);
    DOB_EventPostPair(0x10000, 133);
    EXPECT_EQ(EventQueueSize(), 0u);
    EXPECT_EQ(DOB_EventGet(), 0);
    EXPECT_EQ(DOB_KeyStateGet(0x10085), 0);
    EXPECT_EQ(DOB_KeyCodesGet(), nullptr);
}
