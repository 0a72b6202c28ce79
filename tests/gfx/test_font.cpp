// Outline fonts: the named fonts, the font table, measuring, drawing and dot
// leaders, run as game code runs them. The font files are read from the
// installed font packages.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/resources.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

// Tests the engine's font calls inside headless sessions, with font files supplied by a test
// source that maps the packed font names in kFontFiles to installed font files and records each
// requested name in order. The Font fixture installs that source in SetUp and removes it in
// TearDown, and InGame runs a body in a fresh session. canvas and pixels create and read images,
// and padOneByOne is the reference that fill_free_string must match. The tests check handle
// numbering, heights and faces, the box of drawn text, clipping, dot leaders, failure returns,
// teardown and calls made with no running engine.
const std::map<std::string, std::string> kFontFiles = {
    {"FONTS\\LIBERATIONSANSNARROW-BOLD.TTF",
     "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"},
    {"FONTS\\LIBERATIONSERIF-BOLD.TTF",
     "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"},
    {"FONTS\\COMICNEUE-REGULAR.OTF", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"},
    {"FONTS\\LIBERATIONSANS-BOLD.TTF",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
};

// An unknown name, or a missing installed file, yields an empty vector, which the engine sees as
// no font file.
std::vector<uint8_t> readPackageFont(const std::string& name, std::vector<std::string>* asked) {
    if (asked)
        asked->push_back(name);
    auto it = kFontFiles.find(name);
    if (it == kFontFiles.end())
        return {};
    std::ifstream in(it->second, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda captures this, so each name the engine asks for lands in asked_ in request
        // order.
        SetFontFileSource([this](const std::string& n) { return readPackageFont(n, &asked_); });
    }
    // Passing null restores the engine's own source for later tests.
    void TearDown() override { SetFontFileSource(nullptr); }

    void InGame(const std::function<void()>& body) {
        HeadlessSession s;
        s.run(body);
    }

    std::vector<std::string> asked_;
};

// Any drawn pixel that differs from this background counts as ink.
constexpr uint16_t kBackground = 0x18E3;
constexpr uint32_t kInk = 0xC80000;  // the high-score table's dark blue

// Creates an empty image and fills each of its w * h pixels.
DOB_IMAGE canvas(int w, int h, uint16_t fill = kBackground) {
    DOB_IMAGE img = DOB_ImageCreateEmpty(w, h);
    uint16_t* p = DOB_ImageGetPixels(img);
    for (int i = 0; i < w * h; ++i)
        p[i] = fill;
    return img;
}

std::vector<uint16_t> pixels(DOB_IMAGE img) {
    const uint16_t* p = DOB_ImageGetPixels(img);
    return {p, p + DOB_ImageGetWidth(img) * DOB_ImageGetHeight(img)};
}

// The dot leaders exactly as described: add pairs while the measure stays
// below the width, then drop the last pair.
std::string padOneByOne(std::string text, int width) {
    // Always adds at least one pair before dropping the last, so a text already as wide as the
    // width comes back unchanged; if "ABC . ." measures under the width and "ABC . . ." does not,
    // the result is "ABC . .".
    do {
        text += " .";
    } while (DOB_FontGetWidth(DOB_FontGetSelected(), text.c_str()) < width);
    text.resize(text.size() - 2);
    return text;
}

const char* const kKeys[] = {"data/score.bft", "data/times2.bft", "scores.fnt"};

}  // namespace

TEST_F(Font, KeysIgnoreCaseAndUnknownKeysFail) {
    InGame([] {
        // Keys match without regard to case, and the second argument may be empty, any text or
        // null.
        EXPECT_EQ(DOB_FontCreate("SCORES.FNT", ""), 1);
        EXPECT_EQ(DOB_FontCreate("Data/Score.BFT", "score"), 2);
        EXPECT_EQ(DOB_FontCreate("data/times2.bft", nullptr), 3);
        EXPECT_EQ(DOB_FontCreate("data/score.fnt", ""), -1);
        EXPECT_EQ(DOB_FontCreate("scores", ""), -1);
        EXPECT_EQ(DOB_FontCreate("", ""), -1);
        EXPECT_EQ(DOB_FontCreate(nullptr, ""), -1);
        // A failed creation uses up no handle; a freed one is reused first.
        EXPECT_EQ(DOB_FontDelete(2), 1);
        EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), 2);
        EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), 4);
    });
}

TEST_F(Font, NamedFontsUseTheirFacesHeightsAndWeights) {
    InGame([] {
        EXPECT_EQ(DOB_FontGetHeight(DOB_FontCreate("data/score.bft", "")), 30);
        EXPECT_EQ(DOB_FontGetHeight(DOB_FontCreate("data/times2.bft", "")), 80);
        EXPECT_EQ(DOB_FontGetHeight(DOB_FontCreate("scores.fnt", "")), 28);
        // Handle 0 is the system font.
        EXPECT_EQ(DOB_FontGetHeight(0), 16);
    });
    // Weight 800 takes the bold files, 400 the regular one; the system font
    // is a bold sans serif.
    EXPECT_EQ(asked_, (std::vector<std::string>{
                          "FONTS\\LIBERATIONSANSNARROW-BOLD.TTF", "FONTS\\LIBERATIONSERIF-BOLD.TTF",
                          "FONTS\\COMICNEUE-REGULAR.OTF", "FONTS\\LIBERATIONSANS-BOLD.TTF"}));
    // The lookup accepts a key in a different case from the one used to create fonts above.
    const FontDescription* d = FindNamedFont("DATA/TIMES2.BFT");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->face, "Times New Roman");
    EXPECT_EQ(d->weight, 800);
    EXPECT_EQ(d->pitchAndFamily, 2);
    EXPECT_EQ(FindNamedFont("scores.fnt")->quality, 2);
}

TEST_F(Font, SelectionAndBadHandles) {
    InGame([] {
        int f = DOB_FontCreate("scores.fnt", "");
        // Selecting handle 0, the system font, succeeds.
        EXPECT_EQ(DOB_FontSelect(0), 1);
        EXPECT_EQ(DOB_FontGetSelected(), 0);
        EXPECT_EQ(DOB_FontSelect(f), 1);
        EXPECT_EQ(DOB_FontGetSelected(), f);
        // Selecting a handle that does not exist fails and falls back to the system font.
        EXPECT_EQ(DOB_FontSelect(f + 1), -1);
        EXPECT_EQ(DOB_FontGetSelected(), 0);
        EXPECT_EQ(DOB_FontSelect(f), 1);
        // Deleting the selected font leaves none selected, so a later font
        // that gets the same handle is not silently in use.
        EXPECT_EQ(DOB_FontDelete(f), 1);
        EXPECT_EQ(DOB_FontGetSelected(), 0);
        EXPECT_EQ(DOB_FontSelect(f), -1);
        EXPECT_EQ(DOB_FontGetSelected(), 0);
        for (int bad : {f, -1, 0x7FFFFFFF, 5000}) {
            SCOPED_TRACE(bad);
            EXPECT_EQ(DOB_FontGetHeight(bad), -1);
            EXPECT_EQ(DOB_FontGetWidth(bad, "abc"), -1);
            EXPECT_EQ(DOB_FontSelect(bad), -1);
            // Deleting a bad handle still returns 1.
            EXPECT_EQ(DOB_FontDelete(bad), 1);
        }
        EXPECT_EQ(DOB_FontGetWidth(0, nullptr), -1);
        // A null text cannot be measured, while an empty one measures 0.
        EXPECT_EQ(DOB_FontGetWidth(0, ""), 0);
    });
}

TEST_F(Font, DrawnPixelsLieInTheMeasuredBoxAndTheRestIsUntouched) {
    InGame([] {
        for (const char* key : kKeys) {
            int f = DOB_FontCreate(key, "");
            for (int sel : {f, 0}) {
                DOB_FontSelect(sel);
                for (const char* text : {"10. ", "ANNA . . . . .", "00030", "Wjgy|_", "."}) {
                    SCOPED_TRACE(std::string(key) + " " + std::to_string(sel) + " " + text);
                    // Measured with the font under test, whether a created one or the system font.
                    const int w = DOB_FontGetWidth(sel, text);
                    const int h = DOB_FontGetHeight(sel);
                    ASSERT_GT(w, 0);
                    DOB_IMAGE img = canvas(640, 200);
                    // Drawn at an offset so the box checks can tell the text's origin from the
                    // canvas edge.
                    const int x = 17, y = 9;
                    EXPECT_EQ(DOB_ImageDrawText(img, text, x, y, kInk), 1);
                    const std::vector<uint16_t> px = pixels(img);
                    int inked = 0, solid = 0, blended = 0;
                    int minX = 640, maxX = -1, minY = 200, maxY = -1;
                    for (int py = 0; py < 200; ++py)
                        for (int pxx = 0; pxx < 640; ++pxx) {
                            uint16_t p =
                                px[static_cast<size_t>(py) * 640 + static_cast<size_t>(pxx)];
                            if (p == kBackground)
                                continue;
                            ++inked;
                            // Solid pixels carry the exact ink colour after conversion to 5-6-5;
                            // every other non-background pixel is a blend.
                            solid += p == RgbToPixel(kInk);
                            blended += p != RgbToPixel(kInk);
                            minX = std::min(minX, pxx);
                            maxX = std::max(maxX, pxx);
                            minY = std::min(minY, py);
                            maxY = std::max(maxY, py);
                        }
                    ASSERT_GT(inked, 0);
                    EXPECT_GE(minX, x);
                    EXPECT_LT(maxX, x + w);
                    EXPECT_GE(minY, y);
                    EXPECT_LT(maxY, y + h);
                    // The ink reaches across most of the measure: the width is
                    // not an overestimate either.
                    EXPECT_GT(maxX - x + 1, w * 2 / 3);
                    if (std::string(text) != ".") {  // a lone dot may have no full pixel
                        EXPECT_GT(solid, 0);
                    }
                    // Edges are anti-aliased: blended between ink and background.
                    EXPECT_GT(blended, 0);
                    DOB_ImageDelete(img);
                }
            }
        }
    });
}

TEST_F(Font, TextIsClippedAtTheImageEdges) {
    // A small image gets exactly the part of the text that falls on it, and
    // the images around its buffer stay as they were.
    InGame([] {
        DOB_FontSelect(DOB_FontCreate("data/times2.bft", ""));
        const char* text = "Quillo";
        const int w = DOB_FontGetWidth(DOB_FontGetSelected(), text);
        const int h = DOB_FontGetHeight(DOB_FontGetSelected());
        struct Pos {
            int x, y;
        };
        // The list mixes partly visible positions with extremes that must not overflow the
        // clipping arithmetic.
        for (Pos p : {Pos{-40, -30}, Pos{20, -50}, Pos{60, 10}, Pos{-w + 3, 5}, Pos{10, 40 - 3},
                      Pos{-w, 0}, Pos{100, 0}, Pos{0, 40}, Pos{INT_MIN, INT_MIN},
                      Pos{INT_MAX, INT_MAX}, Pos{INT_MIN, 0}, Pos{0, INT_MAX - 5}}) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            DOB_IMAGE before = canvas(100, 40, 0x1111);
            DOB_IMAGE small = canvas(100, 40);
            DOB_IMAGE after = canvas(100, 40, 0x2222);
            // The margin m is far more than the text's own size, so the big canvas holds the whole
            // text wherever it lands.
            const int m = 2 * w + 2 * h;
            DOB_IMAGE big =
                (p.x > -m && p.x < m && p.y > -m && p.y < m) ? canvas(100 + 2 * m, 40 + 2 * m) : -1;
            EXPECT_EQ(DOB_ImageDrawText(small, text, p.x, p.y, kInk), 1);
            // The neighbouring images prove the drawing wrote nowhere outside the small image.
            for (uint16_t v : pixels(before))
                ASSERT_EQ(v, 0x1111);
            for (uint16_t v : pixels(after))
                ASSERT_EQ(v, 0x2222);
            const std::vector<uint16_t> got = pixels(small);
            if (big > 0) {
                // The big canvas shifted by m shows the whole text; its window at (m, m) must
                // equal the clipped drawing.
                DOB_ImageDrawText(big, text, p.x + m, p.y + m, kInk);
                const std::vector<uint16_t> whole = pixels(big);
                const int bw = 100 + 2 * m;
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 100; ++x)
                        ASSERT_EQ(got[static_cast<size_t>(y * 100 + x)],
                                  whole[static_cast<size_t>((y + m) * bw + x + m)]);
                DOB_ImageDelete(big);
            } else {
                for (uint16_t v : got)
                    ASSERT_EQ(v, kBackground);
            }
            DOB_ImageDelete(before);
            DOB_ImageDelete(small);
            DOB_ImageDelete(after);
        }
    });
}

TEST_F(Font, DrawTextFailures) {
    InGame([] {
        DOB_IMAGE img = canvas(40, 40);
        // img + 1 names an image that was never created.
        EXPECT_EQ(DOB_ImageDrawText(img + 1, "a", 0, 0, kInk), 0);
        EXPECT_EQ(DOB_ImageDrawText(-1, "a", 0, 0, kInk), 0);
        EXPECT_EQ(DOB_ImageDrawText(img, nullptr, 0, 0, kInk), 0);
        // An empty text succeeds but draws nothing.
        EXPECT_EQ(DOB_ImageDrawText(img, "", 0, 0, kInk), 1);
        for (uint16_t v : pixels(img))
            ASSERT_EQ(v, kBackground);
    });
}

TEST_F(Font, DotLeadersPadToTheWidth) {
    InGame([] {
        DOB_FontSelect(DOB_FontCreate("scores.fnt", ""));
        const int sel = DOB_FontGetSelected();
        std::string abc = "ABC";
        EXPECT_EQ(fill_free_string(abc, 405), padOneByOne("ABC", 405));
        EXPECT_LT(DOB_FontGetWidth(sel, abc.c_str()), 405);
        EXPECT_GE(DOB_FontGetWidth(sel, (abc + " .").c_str()), 405);
        EXPECT_EQ(abc.rfind("ABC . .", 0), 0u);

        // Against adding pairs one by one, over many widths and texts.
        for (const char* text : {"", "A", "ANNA", "BOB SMITH", "_"})
            for (int width = -5; width < 460; width += 7) {
                SCOPED_TRACE(std::string(text) + " to " + std::to_string(width));
                std::string t = text;
                ASSERT_EQ(fill_free_string(t, width), padOneByOne(text, width));
            }

        // A text already as wide as the width, or wider, comes back unchanged.
        std::string wide = "WWWWWWWWWWWWWWWWWWWWWWWW";
        ASSERT_GE(DOB_FontGetWidth(sel, wide.c_str()), 405);
        EXPECT_EQ(fill_free_string(wide, 405), "WWWWWWWWWWWWWWWWWWWWWWWW");
        // The returned text is the one changed in place.
        std::string s = "X";
        // The result is a reference to the argument itself.
        EXPECT_EQ(&fill_free_string(s, 100), &s);

        // An absurd width ends, at the padding limit.
        std::string huge = "Z";
        // An unreachable width must still end, once the measure reaches 32767.
        fill_free_string(huge, INT_MAX);
        EXPECT_LT(DOB_FontGetWidth(sel, huge.c_str()), 32767);
        EXPECT_GE(DOB_FontGetWidth(sel, (huge + " .").c_str()), 32767);
    });
}

TEST_F(Font, DotLeadersInTheSystemFont) {
    InGame([] {
        EXPECT_EQ(DOB_FontSelect(0), 1);
        std::string t = "NAME";
        EXPECT_EQ(fill_free_string(t, 200), padOneByOne("NAME", 200));
        EXPECT_GT(t.size(), 4u);
    });
}

TEST_F(Font, DotLeadersThatCannotBeMeasuredRaiseTheText) {
    // An empty file for every name, so no font can be loaded at all.
    SetFontFileSource([](const std::string&) { return std::vector<uint8_t>{}; });
    std::string thrown;
    InGame([&] {
        // No font file at all: neither the named fonts nor the system font.
        EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), -1);
        EXPECT_EQ(DOB_FontGetHeight(0), -1);
        DOB_IMAGE img = canvas(40, 40);
        EXPECT_EQ(DOB_ImageDrawText(img, "a", 0, 0, kInk), 0);
        std::string name = "ANNA";
        try {
            fill_free_string(name, 405);
        } catch (const TextException& e) {
            thrown = e.text;
        }
        // The text is left as it was when the throw happens.
        EXPECT_EQ(name, "ANNA");
    });
    EXPECT_EQ(thrown, "DOB_FontGetWidth return -1 in fill_free_string function");
}

TEST_F(Font, UnusableFontFilesAreRefused) {
    // Bytes that are not a font, given for every name.
    SetFontFileSource([](const std::string&) {
        return std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    });
    InGame([] {
        EXPECT_EQ(DOB_FontCreate("data/score.bft", ""), -1);
        EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), -1);
        EXPECT_EQ(DOB_FontGetWidth(0, "abc"), -1);
    });
}

TEST_F(Font, TeardownFreesEveryFontAndTheSelection) {
    InGame([] {
        // Handles count from 1 in a new session.
        EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), 1);
        EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), 2);
        DOB_FontSelect(2);
    });
    InGame([] {
        // Ending the first session freed both fonts and cleared the selection.
        EXPECT_EQ(DOB_FontGetSelected(), 0);
        EXPECT_EQ(DOB_FontGetHeight(2), -1);
        EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), 1);
    });
}

TEST_F(Font, NothingHappensWhileTheEngineIsNotRunning) {
    ASSERT_FALSE(EngineRunning());
    // With no engine, each call returns 0 and nothing is created or selected.
    EXPECT_EQ(DOB_FontCreate("scores.fnt", ""), 0);
    EXPECT_EQ(DOB_FontSelect(1), 0);
    EXPECT_EQ(DOB_FontGetSelected(), 0);
    EXPECT_EQ(DOB_FontGetHeight(0), 0);
    EXPECT_EQ(DOB_FontGetWidth(0, "abc"), 0);
    EXPECT_EQ(DOB_FontDelete(1), 0);
    EXPECT_EQ(DOB_ImageDrawText(1, "abc", 0, 0, kInk), 0);
    // Nothing can be measured, so nothing is padded (and nothing loops).
    std::string t = "ABC";
    EXPECT_EQ(fill_free_string(t, 405), "ABC");
}

TEST(FontPack, TheExecutablesResourcesHoldTheFaces) {
    // The game reads its faces from the packed resources, not from the system.
    ASSERT_TRUE(InstallResourcePack(nullptr));
    // Null restores the default source, so the faces must come from the pack.
    SetFontFileSource(nullptr);
    for (const char* name :
         {"fonts/LiberationSansNarrow-Bold.ttf", "FONTS\\LIBERATIONSERIF-BOLD.TTF",
          "Fonts/ComicNeue-Regular.otf", "FONTS/LIBERATIONSANS-BOLD.TTF"}) {
        SCOPED_TRACE(name);
        // Names in any case and with either slash find the same resources.
        std::optional<ResourceView> r = FindResource(name);
        ASSERT_TRUE(r.has_value());
        EXPECT_GT(r->size, 10000u);
    }
    HeadlessSession s;
    s.run([] {
        EXPECT_EQ(DOB_FontGetHeight(DOB_FontCreate("data/score.bft", "")), 30);
        EXPECT_EQ(DOB_FontGetHeight(DOB_FontCreate("data/times2.bft", "")), 80);
        EXPECT_EQ(DOB_FontGetHeight(DOB_FontCreate("scores.fnt", "")), 28);
        EXPECT_EQ(DOB_FontGetHeight(0), 16);
    });
}
