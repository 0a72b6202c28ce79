// The help page reader: tags, text blocks, key lookup, values and the quirks
// of the format, as a table of small pages; then the seven shipped pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "frontend/help/help_page.h"

using namespace quillo::help;

namespace {

// The smallest page tag, put first in most cases because a page only loads when its first complete
// tag is the page; the CR LF after it shows that line breaks between tags are ignored.
const std::string kPage = "<!TYPE = OBJ_PAGE>\r\n";

// One row of the reader table: the bytes given to ParsePage, whether a Page must come back, and a
// check that runs only on a loaded page; a null check means only the load result is tested.
struct PageCase {
    const char* name;
    std::string bytes;
    bool loads;
    std::function<void(const Page&)> check;
};

// Reads a shipped asset as raw bytes; a file that cannot be opened gives an empty string, which
// ShippedPages rejects before parsing.
std::string readAsset(const std::string& rel) {
    // Three parent_path steps go from this source file up past tests/frontend and tests to the
    // folder that holds assets.
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream f(root / "assets" / rel, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

TEST(HelpPageReader, Cases) {
    // 600 characters, over the 512-character value limit, so the last case sees IMAGE as absent.
    const std::string longName(600, 'a');
    const PageCase cases[] = {
        {"empty file does not load", "", false, nullptr},
        {"no complete tag does not load", "hello <!TYPE = OBJ_PAGE", false, nullptr},
        {"first tag must be the page", "<!TYPE = OBJ_IMAGE, IMAGE = a.gif>" + kPage, false,
         nullptr},
        {"page defaults", kPage, true,
         [](const Page& p) {
             // A page tag alone gives one object with scroll step 2, position 0, no background
             // colour and no background picture.
             ASSERT_EQ(p.objects.size(), 1u);
             const Object& o = p.objects[0];
             EXPECT_EQ(o.type, ObjType::Page);
             EXPECT_EQ(o.scrollStep, 2);
             EXPECT_EQ(o.x, 0);
             EXPECT_FALSE(o.bgColor.has_value());
             EXPECT_TRUE(o.background.empty());
         }},
        {"page keys and the second XPOS/YPOS for the background",
         "<!TYPE = OBJ_PAGE, XPOS = 3, YPOS = 40, SCROLLSTEP = 10, BGNDCOLOR = {0, 255, 0},"
         " BACKGROUND = \"bg.jpg\", BGNDPLACE = PLACE_TILE_FIXED, XPOS = 7, YPOS = 9>",
         true,
         [](const Page& p) {
             // The first XPOS/YPOS go to the page and the pair after BGNDPLACE goes to the
             // background; {0, 255, 0} packs as green 255 >> 2 = 63, shifted left 5 = 0x07E0.
             const Object& o = p.objects[0];
             EXPECT_EQ(o.x, 3);
             EXPECT_EQ(o.y, 40);
             EXPECT_EQ(o.scrollStep, 10);
             EXPECT_EQ(o.bgColor, uint16_t{0x07E0});
             EXPECT_EQ(o.background, "bg.jpg");
             EXPECT_EQ(o.place, BgPlace::TileFixed);
             EXPECT_EQ(o.bgX, 7);
             EXPECT_EQ(o.bgY, 9);
         }},
        {"placement without background is not read",
         "<!TYPE = OBJ_PAGE, BGNDPLACE = PLACE_TILE, XPOS = 1, XPOS = 5>", true,
         [](const Page& p) {
             // With no BACKGROUND key, BGNDPLACE and the extra XPOS are not read, so placement
             // stays Original and bgX stays 0.
             EXPECT_EQ(p.objects[0].place, BgPlace::Original);
             EXPECT_EQ(p.objects[0].bgX, 0);
         }},
        {"a tag over three lines reads like one line",
         kPage + "<!TYPE = OBJ_IMAGE,\r\n XPOS = 12,\r\n YPOS = 34, IMAGE = \"a.gif\">", true,
         [](const Page& p) {
             // The CR LF inside the tag does not end it, so XPOS and YPOS on later lines still
             // belong to this image.
             ASSERT_EQ(p.objects.size(), 2u);
             EXPECT_EQ(p.objects[1].type, ObjType::Image);
             EXPECT_EQ(p.objects[1].x, 12);
             EXPECT_EQ(p.objects[1].y, 34);
             EXPECT_EQ(p.objects[1].image, "a.gif");
         }},
        {"IMAGE2 written before IMAGE makes IMAGE read 2",
         kPage + "<!TYPE = OBJ_IMAGE, IMAGE2 = b.gif, IMAGE = a.gif>", true,
         [](const Page& p) {
             // IMAGE is matched as a substring, so it is first found at the start of IMAGE2 and
             // the value is the following "2"; IMAGE2 itself still reads b.gif.
             EXPECT_EQ(p.objects[1].image, "2");
             EXPECT_EQ(p.objects[1].image2, "b.gif");
         }},
        {"an empty picture name is given, not absent: the object stays and names no picture",
         kPage + "<!TYPE = OBJ_IMAGE, IMAGE = \"\", TRANSPCOLOR = , IMAGE2 = \"\">" +
             "<!TYPE = OBJ_TEXT, FONT = , FONT2 = \"\">",
         true,
         [](const Page& p) {
             // An empty value counts as present: the image keeps its type with an empty name, an
             // empty TRANSPCOLOR gives colour 0, and empty IMAGE2 and FONT2 still set their flags.
             EXPECT_EQ(p.objects[1].type, ObjType::Image);
             EXPECT_EQ(p.objects[1].image, "");
             EXPECT_EQ(p.objects[1].transpColor, std::optional<uint16_t>(0));
             EXPECT_TRUE(p.objects[1].hasImage2);
             EXPECT_EQ(p.objects[2].type, ObjType::Text);
             EXPECT_TRUE(p.objects[2].hasFont2);
         }},
        {"a quoted name with a space is cut and loses one more character",
         kPage + "<!TYPE = OBJ_IMAGE, IMAGE = \"my pic.gif\">", true,
         [](const Page& p) { EXPECT_EQ(p.objects[1].image, "m"); }},
        {"minus before an unsigned number is skipped, a signed one is negative",
         kPage + "<!TYPE = OBJ_IMAGE, XPOS = -20, IMAGE = a.gif>" +
             "<!TYPE = OBJ_TEXT, FONT = f.gif, CHARSPACING = -10, LINESPACING = -3, XPOS = -4>",
         true,
         [](const Page& p) {
             // XPOS is unsigned, so -20 reads 20 and the text's -4 reads 4, while the spacings are
             // signed and keep their minus.
             EXPECT_EQ(p.objects[1].x, 20);
             EXPECT_EQ(p.objects[2].charSpacing, -10);
             EXPECT_EQ(p.objects[2].lineSpacing, -3);
             EXPECT_EQ(p.objects[2].x, 4);
         }},
        {"text before the first tag and outside blocks has no effect",
         "<%lost%> some words\r\n" + kPage + "Previous page\r\n<!TYPE = OBJ_TEXT, FONT = f.gif>" +
             "<%\r\nhello%>",
         true,
         [](const Page& p) {
             // The block before the first tag and the loose words are dropped: the page text stays
             // empty, textBlocks counts only the one block, and the kept block keeps its leading
             // CR LF.
             ASSERT_EQ(p.objects.size(), 2u);
             EXPECT_EQ(p.objects[0].text, "");
             EXPECT_EQ(p.objects[1].text, "\r\nhello");
             EXPECT_EQ(p.textBlocks, 1u);
         }},
        {"a last tag without its > is dropped",
         kPage + "<!TYPE = OBJ_IMAGE, IMAGE = a.gif>\r\n<!TYPE = OBJ_IMAGE, IMAGE = b.gif", true,
         [](const Page& p) { EXPECT_EQ(p.objects.size(), 2u); }},
        {"required keys: a picture without IMAGE, a text without FONT, an unknown type",
         kPage + "<!TYPE = OBJ_IMAGE, XPOS = 5><!TYPE = OBJ_TEXT, XPOS = 5>" +
             "<!TYPE = OBJ_SOUND, IMAGE = a.gif><!XPOS = 1, TYPE = OBJ_IMAGE, IMAGE = a.gif>" +
             "<!TYPE = obj_image, IMAGE = a.gif>",
         true,
         [](const Page& p) {
             // Each rejected tag still adds an object, typed Empty: no IMAGE, no FONT, an unknown
             // type, TYPE not first in the tag, and a lower-case type name.
             ASSERT_EQ(p.objects.size(), 6u);
             for (size_t i = 1; i < 6; ++i)
                 EXPECT_EQ(p.objects[i].type, ObjType::Empty) << i;
         }},
        {"keys are case-sensitive", kPage + "<!TYPE = OBJ_IMAGE, xpos = 5, IMAGE = a.gif>", true,
         [](const Page& p) { EXPECT_EQ(p.objects[1].x, 0); }},
        {"the last of several blocks is the text; an open block runs to the end",
         kPage + "<!TYPE = OBJ_TEXT, FONT = f.gif><%one%><%two%>" +
             "<!TYPE = OBJ_TEXT, FONT = g.gif><%three",
         true,
         [](const Page& p) {
             // Of two blocks after one tag the later replaces the earlier, and a block never
             // closed takes the rest of the bytes.
             EXPECT_EQ(p.objects[1].text, "two");
             EXPECT_EQ(p.objects[2].text, "three");
         }},
        {"a tag inside a block is a tag and the block goes on",
         kPage + "<!TYPE = OBJ_TEXT, FONT = f.gif><%ab<!TYPE = OBJ_IMAGE, IMAGE = x.gif>cd%>", true,
         [](const Page& p) {
             // The image tag inside the block makes its own object, while the block text around it
             // joins as "abcd" for the text object.
             ASSERT_EQ(p.objects.size(), 3u);
             EXPECT_EQ(p.objects[1].text, "abcd");
             EXPECT_EQ(p.objects[2].image, "x.gif");
         }},
        {"second picture, frames, link and link colour",
         kPage + "<!TYPE = OBJ_IMAGE_FIXED, IMAGE = a.gif, FRAMEDELAY = {100, 200,50}," +
             " IMAGE2 = b.gif, FRAMEDELAY2 = {70}, LINK = {\"data/help/2.hvl\", 4, 8}," +
             " LINKMARKCOLOR = {255, 0, 255}, TRANSPCOLOR = {255, 255, 255}>",
         true,
         [](const Page& p) {
             // Spacing inside braces does not matter for FRAMEDELAY; {255, 0, 255} packs as 31 <<
             // 11 | 31 = 0xF81F and {255, 255, 255} as 0xFFFF.
             const Object& o = p.objects[1];
             EXPECT_EQ(o.type, ObjType::ImageFixed);
             EXPECT_EQ(o.delays, (std::vector<int>{100, 200, 50}));
             EXPECT_EQ(o.delays2, (std::vector<int>{70}));
             ASSERT_TRUE(o.link.has_value());
             EXPECT_EQ(o.link->target, "data/help/2.hvl");
             EXPECT_EQ(o.link->x, 4);
             EXPECT_EQ(o.link->y, 8);
             EXPECT_FALSE(o.link->isExit());
             EXPECT_EQ(o.linkMarkColor, 0xF81F);
             EXPECT_EQ(o.transpColor, uint16_t{0xFFFF});
         }},
        {"link and second frames are read only with IMAGE2",
         kPage + "<!TYPE = OBJ_IMAGE, IMAGE = a.gif, FRAMEDELAY2 = {1, 2}, LINK = {\"x\", 0, 0}>",
         true,
         [](const Page& p) {
             // Without IMAGE2 neither LINK nor FRAMEDELAY2 is read, even though both are written.
             EXPECT_FALSE(p.objects[1].link.has_value());
             EXPECT_TRUE(p.objects[1].delays2.empty());
         }},
        {"an exit link has no view position",
         kPage + "<!TYPE = OBJ_IMAGE, IMAGE = a.gif, IMAGE2 = a.gif, LINK = {\"ID_EXIT\"}>", true,
         [](const Page& p) {
             // A link that gives only its target has no view position and counts as an exit.
             ASSERT_TRUE(p.objects[1].link.has_value());
             EXPECT_TRUE(p.objects[1].link->isExit());
             EXPECT_EQ(p.objects[1].link->target, "ID_EXIT");
         }},
        {"FONT2 and CHARSPACING2 after FONT and CHARSPACING",
         kPage + "<!TYPE = OBJ_TEXT, FONT = a.gif, CHARSPACING = -6, FONT2 = b.gif," +
             " CHARSPACING2 = -2>",
         true,
         [](const Page& p) {
             // FONT and CHARSPACING come before their 2 forms here, so the substring lookup finds
             // the plain key first; in the other order the plain key would read "2" as IMAGE does
             // above.
             EXPECT_EQ(p.objects[1].font, "a.gif");
             EXPECT_EQ(p.objects[1].font2, "b.gif");
             EXPECT_EQ(p.objects[1].charSpacing, -6);
             EXPECT_EQ(p.objects[1].charSpacing2, -2);
         }},
        {"a value over 512 characters is absent",
         kPage + "<!TYPE = OBJ_IMAGE, IMAGE = " + longName + ">", true,
         [](const Page& p) { EXPECT_EQ(p.objects[1].type, ObjType::Empty); }},
    };
    // Each case is traced under its name, so a failed assertion names the row.
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = ParsePage(c.bytes);
        ASSERT_EQ(page.has_value(), c.loads);
        if (page && c.check)
            c.check(*page);
    }
}

// Unsigned reads skip a minus, signed reads allow whitespace after it, digits stop at the first
// non-digit, no digits give 0, and an overlong number stops at 2147483647.
TEST(HelpPageReader, Values) {
    struct NumberCase {
        const char* value;
        bool isSigned;
        int expected;
    } numbers[] = {{"10", false, 10},   {"-10", false, 10},
                   {"-10", true, -10},  {"-\t7", true, -7},
                   {"12ab", false, 12}, {"ab", false, 0},
                   {"", true, 0},       {"99999999999", false, 2147483647}};
    for (const auto& c : numbers)
        EXPECT_EQ(ParseNumber(c.value, c.isSigned), c.expected) << c.value;

    struct ColourCase {
        const char* value;
        uint16_t expected;
    } colours[] = {{"{255, 0, 255}", 0xF81F}, {"{255,255,255}", 0xFFFF}, {"{0, 255, 0}", 0x07E0},
                   {"{300, -8, 16}", 0x0042}, {"{ 8,\t4 ,8 }", 0x0821},  {"{255}", 0xF800}};
    // Each part is cut to 5-6-5 bits: { 8, 4, 8 } gives 8 >> 3 = 1 << 11, 4 >> 2 = 1 << 5 and 8 >>
    // 3 = 1, so 0x0821; missing parts are 0, so {255} gives 0xF800.
    for (const auto& c : colours)
        EXPECT_EQ(ParseColour(c.value), c.expected) << c.value;

    EXPECT_EQ(ParseDelays("{100}"), (std::vector<int>{100}));
    // An empty entry between commas still takes a slot and reads 0.
    EXPECT_EQ(ParseDelays("{1,,3}"), (std::vector<int>{1, 0, 3}));

    // A link with a target and both coordinates is a jump; one with only one coordinate counts as
    // an exit.
    Link l = ParseLink("{\"data/help/3.hvl\", 0, 0}");
    EXPECT_EQ(l.target, "data/help/3.hvl");
    EXPECT_FALSE(l.isExit());
    EXPECT_TRUE(ParseLink("{\"data/help/3.hvl\", 5}").isExit());

    // Lookup is by first substring occurrence: LINK before LINKMARKCOLOR.
    EXPECT_EQ(FindValue("LINKMARKCOLOR = {1, 2, 3}, LINK = {\"a\"}>", "LINK"), "MARKCOLOR");
    EXPECT_EQ(FindValue("A = {1, 2>", "A"), "{1, 2");  // an open brace stops at >
    // Only an overlong value is absent; an empty one is given.
    EXPECT_EQ(FindValue("A = \"\">", "A"), "");
    // An empty value before a comma is given as "", not taken from the next key.
    EXPECT_EQ(FindValue("A = , B = 1>", "A"), "");
    // 513 characters is absent while exactly 512 is still read in full, so the limit is inclusive.
    EXPECT_FALSE(FindValue("A = " + std::string(513, 'a') + ">", "A").has_value());
    EXPECT_EQ(FindValue("A = " + std::string(512, 'a') + ">", "A"), std::string(512, 'a'));
}

TEST(HelpPageReader, TextLinks) {
    // The leading CR LF makes an empty first line; the link opens after "see ", its brace part
    // gives the target, and the spaces before "the rules" are not shown.
    TextLayout t = LayoutText("\r\nsee <~{\"data/help/2.hvl\", 0, 0}  the rules~> now\r\nend");
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_TRUE(t.lines[0].runs.empty());
    ASSERT_EQ(t.links.size(), 1u);
    EXPECT_EQ(t.links[0].link.target, "data/help/2.hvl");
    EXPECT_EQ(t.links[0].line, 1);
    EXPECT_EQ(t.links[0].column, 4);
    EXPECT_EQ(t.links[0].length, 9);
    ASSERT_EQ(t.lines[1].runs.size(), 3u);
    EXPECT_EQ(t.lines[1].runs[1].text, "the rules");
    EXPECT_EQ(t.lines[1].runs[2].text, " now");
    // The run after the link starts at 4 + 9 = 13, and the shown line is 4 + 9 + 4 = 17
    // characters.
    EXPECT_EQ(t.lines[1].runs[2].column, 13);
    EXPECT_EQ(t.lines[1].shownLength, 17u);
}

TEST(HelpPageReader, ALinkIsPlacedWhereItsOpeningStandsInTheStoredLine) {
    // Two links on one line: the second link's place counts the markup of
    // the first, while its words are drawn right after the shown text.
    TextLayout t = LayoutText("<~{\"a\", 0, 0} one~> and <~{\"b\", 0, 0} two~>");
    ASSERT_EQ(t.links.size(), 2u);
    EXPECT_EQ(t.links[0].column, 0);
    // Column 24 counts the stored text before the second opening: "<~" 2, the brace part 11, "
    // one" 4, "~>" 2, " and " 5.
    EXPECT_EQ(t.links[1].column, 24);
    EXPECT_EQ(t.links[1].length, 3);
    ASSERT_EQ(t.lines[0].runs.size(), 3u);
    EXPECT_EQ(t.lines[0].runs[2].text, "two");
    // The drawn words of the second link follow the shown text, "one" 3 plus " and " 5, so they
    // start at 8.
    EXPECT_EQ(t.lines[0].runs[2].column, 8);
}

// The seven pages on disk have upper-case names; each needs the shared background, fixed
// placement, scroll step 10, no rejected object, three links of which one is an exit, and "n/7" as
// its last text.
TEST(HelpPageReader, ShippedPages) {
    const char* names[] = {"INDEX", "2", "3", "4", "5", "6", "7"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        std::string bytes = readAsset(std::string("DATA/HELP/") + names[i] + ".HVL");
        ASSERT_FALSE(bytes.empty());
        auto page = ParsePage(bytes);
        ASSERT_TRUE(page.has_value());
        const Object& p = page->objects[0];
        EXPECT_EQ(p.background, "data/help/help_bg.jpg");
        EXPECT_EQ(p.place, BgPlace::OriginalFixed);
        EXPECT_EQ(p.scrollStep, 10);
        int links = 0, exits = 0;
        for (const Object& o : page->objects) {
            EXPECT_NE(o.type, ObjType::Empty);
            if (o.link) {
                ++links;
                exits += o.link->isExit();
            }
        }
        EXPECT_EQ(links, 3);
        EXPECT_EQ(exits, 1);
        // The page number, last text of the page.
        EXPECT_EQ(page->objects.back().text, std::to_string(i + 1) + "/7");
    }
}

// The reader searches every byte of a page a bounded number of times, however
// its tags and blocks are laid out: large pages whose markers would each send
// a naive reader to the end of the page again.
TEST(HelpPageReader, LargePagesAreReadInOnePass) {
    auto repeat = [](const std::string& piece, size_t times) {
        std::string out;
        out.reserve(piece.size() * times);
        for (size_t i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    struct Case {
        const char* what;
        std::string bytes;
        size_t objects;
        size_t blocks;
    } cases[] = {
        {"blocks after the last tag", kPage + repeat("<%x%>", 40000), 1, 1024},
        {"tags and no block", kPage + repeat("<!TYPE=OBJ_X>", 20000), 20001, 0},
        {"tags inside one open block", kPage + "<%" + repeat("ab<!TYPE=OBJ_X>", 20000), 20001, 1},
        {"long text after the last tag", kPage + "<%" + std::string(200000, 't'), 1, 1},
    };
    for (const Case& c : cases) {
        size_t searched = 0;
        // The second argument receives the count of bytes the reader searched, which is set
        // against the page size below.
        auto page = ParsePage(c.bytes, &searched);
        ASSERT_TRUE(page.has_value()) << c.what;
        EXPECT_EQ(page->objects.size(), c.objects) << c.what;
        EXPECT_EQ(page->textBlocks, c.blocks) << c.what;
        // At most 8 bytes searched per input byte keeps the reader linear: the 200000-character
        // text case may search about 1.6 million bytes at most.
        EXPECT_LE(searched, 8 * c.bytes.size()) << c.what;
    }
}
