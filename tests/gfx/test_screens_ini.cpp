// The MOUSE.INI reader on its own: key lookup, fields, colours, the screen
// list and the failure texts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core.h"
#include "engine/events.h"
#include "gfx/screens.h"

using namespace quillo;

namespace {

// Splits text on '\n' only, so each line of the CRLF text in FieldLookup reaches MouseIni with its
// carriage return still at the end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Returns the TextException text, or an empty string when parsing succeeds, so an empty
// expectation in FailureTexts means the ini parsed. Any other exception type propagates and fails
// the test.
std::string thrownBy(const std::string& ini) {
    try {
        ParseScreens(MouseIni(linesOf(ini)));
    } catch (const TextException& e) {
        return e.text;
    }
    return "";
}

}  // namespace

// Fields are numbered from 1 after the '=' of the key. When a key appears twice in the section,
// the first line wins, as the second Resp_scr_1 line shows.
TEST(ScreensIni, FieldLookup) {
    const std::string ini =
        "Resp_scr_0 = Before, the, section\r\n"
        "; [Mouse] in a comment does not open the section\r\n"
        "   [Mouse]\r\n"
        "# Resp_scr_1 = commented, out, line\r\n"
        "Resp_scr_10 = Ten, ten.gif, Ten_color\r\n"
        "Resp_scr_1 = One, one.gif, One_color ; comment, with, commas\r\n"
        "Resp_scr_1 = Second, line, loses\r\n"
        "   Indented= a ,  b b  ,c\r\n"
        "Eq==  x\r\n"
        "Tabbed\t= no\r\n"
        "lower = lower case key\r\n"
        "Quoted = \"a, b\" , 'it''s' , \"say 'hi'\"\r\n"
        "Mixed = x\"y,z\"w , \"\" , last\r\n"
        "Hash = \"a#b\", c\r\n"
        "Empty = , second\r\n"
        "Trailing = one,\r\n"
        "OnlyComment = ; nothing here\r\n"
        "[Other]\r\n"
        "After = outside\r\n";
    // One reader serves every case below. Each lookup rescans the stored lines from the [Mouse]
    // header, so earlier queries do not affect later ones.
    MouseIni m(linesOf(ini));
    struct Case {
        const char* key;
        int index;
        std::optional<std::string> want;
    };
    // Resp_scr_1 must not match the Resp_scr_10 line, so keys are matched whole rather than by
    // prefix. Commas inside a trailing comment never create extra fields.
    const Case cases[] = {
        {"Resp_scr_0", 1, std::nullopt},  // only before [Mouse]
        {"Resp_scr_1", 1, "One"},         // not the line of screen 10
        {"Resp_scr_1", 3, "One_color"},   // up to the comment
        {"Resp_scr_1", 4, std::nullopt},  // the comment holds no fields
        {"Resp_scr_10", 2, "ten.gif"},
        {"Indented", 1, "a"},
        {"Indented", 2, "b b"},  // inner spaces stay, trailing go
        {"Indented", 3, "c"},
        {"Eq", 1, "x"},               // "=" before a field is skipped
        {"Tabbed", 1, std::nullopt},  // a tab is no delimiter
        {"Lower", 1, std::nullopt},   // keys match case-sensitively
        {"Quoted", 1, "a, b"},        // quotes keep the comma, then go
        {"Quoted", 2, "it''s"},       // '...'' : enclosed, quotes removed
        {"Quoted", 3, "say 'hi'"},    // the other quote is plain
        {"Mixed", 1, "x\"y,z\"w"},    // not wholly enclosed: quotes stay
        {"Mixed", 2, ""},             // "" is an empty field
        {"Mixed", 3, "last"},
        {"Hash", 1, "\"a"},  // a comment character ends even a quoted field
        {"Hash", 2, std::nullopt},
        {"Empty", 1, ""},
        {"Empty", 2, "second"},
        {"Trailing", 2, std::nullopt},
        {"OnlyComment", 1, std::nullopt},
        {"After", 1, std::nullopt},  // the next section ends the search
        {"Missing", 1, std::nullopt},
    };
    // Printing the key and index identifies which case failed, since many cases share a key.
    for (const Case& c : cases)
        EXPECT_EQ(m.field(c.key, c.index), c.want) << c.key << " field " << c.index;
}

// Keys count only inside a [Mouse] section, so a file without the header yields nothing even for a
// well-formed line.
TEST(ScreensIni, NoSectionMeansNoKeys) {
    MouseIni m(linesOf("Resp_scr_0 = A, a.gif, A_color\n"));
    EXPECT_EQ(m.field("Resp_scr_0", 1), std::nullopt);
}

// Colours become 16-bit 5-6-5 values: "808080" gives red 0x80>>3=0x10 at bit 11 (0x8000), green
// 0x80>>2=0x20 at bit 5 (0x400), and blue 0x10, which together make 0x8410. Text after the number
// is ignored. Empty text, text that is not a number, and values too large to fit all give 0xFFFF.
TEST(ScreensIni, RegionColours) {
    const struct {
        const char* text;
        uint16_t want;
    } cases[] = {
        {"FF0000", 0xF800},      {"00FF00", 0x07E0},   {"0000FF", 0x001F},   {"FFFFFF", 0xFFFF},
        {"FF00FF", 0xF81F},      {"0xffff00", 0xFFE0}, {"0XFFFF00", 0xFFE0}, {" \t+FF0000", 0xF800},
        {"--+FF0000", 0xF800},   {"-1", 0xFFFF},       {"-0x800", 0xFFC0},   {"808080", 0x8410},
        {"FF0000 junk", 0xF800}, {"0x", 0x0000},       {"zz", 0xFFFF},       {"", 0xFFFF},
        {"1FFFFFFFF", 0xFFFF},   {"07", 0x0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRegionColour(c.text), c.want) << '"' << c.text << '"';
}

// The game's file is located by cutting this source file's own path at "tests/". It is opened in
// binary mode so its line endings reach the reader unchanged.
TEST(ScreensIni, TheGamesMouseIni) {
    std::string here = __FILE__;
    std::string path = here.substr(0, here.rfind("tests/")) + "assets/RSP_SCR/MOUSE.INI";
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);)
        lines.push_back(line);
    // The screens are expected in their Resp_scr numbering order, which is the order checked
    // against names.
    std::vector<ScreenDef> s = ParseScreens(MouseIni(lines));
    const char* names[] = {"Menu_Scr",      "YESNO_Dialog_Scr", "Score_Scr",
                           "Catched_Scr",   "Pause_Scr",        "GameOver_Scr",
                           "LevelOver_Scr", "GameWin_Scr",      "Help_Scr"};
    ASSERT_EQ(s.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(s[i].name, names[i]);
    EXPECT_EQ(s[0].maskFile, "rsp_scr\\menu_mask.gif");
    EXPECT_EQ(s[1].maskFile, "rsp_scr\\yesno_dialog_mask.gif");
    // Flattening each region to a (colour, event) pair lets the whole list, including its order,
    // be compared at once.
    auto regions = [](const ScreenDef& d) {
        std::vector<std::pair<uint16_t, int32_t>> r;
        for (const ScreenRegion& g : d.regions)
            r.emplace_back(g.colour, g.event);
        return r;
    };
    using R = std::vector<std::pair<uint16_t, int32_t>>;
    // The five menu regions in file order are red, yellow, green, blue and white. The white region
    // carries an event of a different form from the other four.
    EXPECT_EQ(regions(s[0]), (R{{0xF800, 0x100A0100},
                                {0xFFE0, 0x100B0100},
                                {0x07E0, 0x100C0100},
                                {0x001F, 0x100D0100},
                                {0xFFFF, 0x1000002}}));
    EXPECT_EQ(regions(s[1]), (R{{0xFFE0, 0x100A0100}, {0xF800, 0x100B0100}}));
    EXPECT_EQ(regions(s[2]), (R{{0xF800, 0x100A0085}}));
    // Screens 3 to 7 share one layout: a single red region with the same event.
    for (size_t i = 3; i < 8; ++i)
        EXPECT_EQ(regions(s[i]), (R{{0xF800, 0x10085}})) << s[i].name;
    // Blue, green and red regions give the three events that the Help screen test in
    // test_screens.cpp expects from clicks.
    EXPECT_EQ(regions(s[8]), (R{{0x001F, 0x10083}, {0x07E0, 0x10085}, {0xF800, 0x10084}}));
}

TEST(ScreensIni, ScreenListEdges) {
    // Numbered without gaps: screen 2 is never reached after a missing 1.
    std::vector<ScreenDef> gap = ParseScreens(MouseIni(
        linesOf("[Mouse]\nResp_scr_0 = A, a.gif, A_c\nResp_scr_2 = C, c.gif, C_c\nA_c0 = FF0000, "
                "DOB_EVENT_KEYDOWN, DOB_SELECT\nA_c2 = 00FF00, DOB_EVENT_KEYDOWN, DOB_LEFT\n")));
    ASSERT_EQ(gap.size(), 1u);
    EXPECT_EQ(gap[0].regions.size(), 1u);  // region 2 after a missing 1 neither
    // Without Resp_scr_0 there are no screens at all.
    EXPECT_TRUE(ParseScreens(MouseIni(linesOf("[Mouse]\nResp_scr_1 = B, b.gif, B_c\n"))).empty());
    // Two regions of one colour are both kept; the first one is found first.
    std::vector<ScreenDef> dup = ParseScreens(MouseIni(
        linesOf("[Mouse]\nResp_scr_0 = A, a.gif, A_c\nA_c0 = FF0000, DOB_EVENT_KEYDOWN, DOB_LEFT\n"
                "A_c1 = ff0000, DOB_EVENT_KEYDOWN, DOB_RIGHT\n")));
    // "FF0000" and "ff0000" both parse to 0xF800, so case in the hex digits does not merge or drop
    // duplicate regions.
    ASSERT_EQ(dup[0].regions.size(), 2u);
    // The first region keeps its DOB_LEFT event; the later DOB_RIGHT line does not replace it.
    EXPECT_EQ(dup[0].regions[0].event, 0x10083);
}

// Fewer than three fields on a screen or region line is "broken". A "; ..." comment removes
// fields, so the second case has only two. Event names are matched case-sensitively, and a wrong
// case gives "unknown". Quotes around a name are removed before lookup.
TEST(ScreensIni, FailureTexts) {
    const char kBroken[] = "Mouse ini file is broken.";
    const char kUnknown[] = "Mouse events parsing. Unknown message type.";
    const struct {
        const char* ini;
        const char* want;
    } cases[] = {
        {"[Mouse]\nResp_scr_0 = A\n", kBroken},
        {"[Mouse]\nResp_scr_0 = A, a.gif ; prefix in a comment, A_c\n", kBroken},
        {"[Mouse]\nResp_scr_0 = A, a.gif, A_c\nA_c0 = FF0000, DOB_EVENT_KEYDOWN\n", kBroken},
        {"[Mouse]\nResp_scr_0 = A, a.gif, A_c\nA_c0 = FF0000\n", kBroken},
        {"[Mouse]\nResp_scr_0 = A, a.gif, A_c\nA_c0 = FF0000, DOB_EVENT_keydown, DOB_LEFT\n",
         kUnknown},
        {"[Mouse]\nResp_scr_0 = A, a.gif, A_c\nA_c0 = FF0000, DOB_EVENT_KEYDOWN, DOB_left\n",
         kUnknown},
        {"[Mouse]\nResp_scr_0 = A, a.gif, A_c\nA_c0 = FF0000, \"DOB_EVENT_KEYDOWN\", DOB_LEFT\n",
         ""},  // quotes around a name go
        {"[Mouse]\nResp_scr_0 = A, a.gif, A_c\nA_c0 = FF0000, DOB_EVENT_KEYDOWN, DOB_LEFT\n", ""},
    };
    // Printing the ini text shows which input produced an unexpected text or none.
    for (const auto& c : cases)
        EXPECT_EQ(thrownBy(c.ini), c.want) << c.ini;
}
