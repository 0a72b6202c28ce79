// Frame strips and bitmap fonts over real images of the image table, run as
// game code runs them (on the game thread of a headless engine).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/image.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

void inGame(const std::function<void()>& body) {
    HeadlessSession s;
    s.run(body);
}

constexpr uint16_t kBackground = 0x0841;
constexpr uint16_t kKey = kPixelMagenta;

// Every pixel of a glyph cell tells which glyph, column and row (mod 16) it
// came from; with `holes`, some pixels are the magenta key instead.
uint16_t cellPixel(int glyph, int col, int row) {
    return static_cast<uint16_t>((glyph << 9) | (col << 4) | (row & 15));
}
bool isHole(int col, int row) {
    return (col + row) % 5 == 0;
}

DOB_IMAGE makeStripImage(int glyphs, int cell, bool holes = false) {
    DOB_IMAGE img = DOB_ImageCreateEmpty(glyphs * cell, cell);
    uint16_t* p = DOB_ImageGetPixels(img);
    const int w = glyphs * cell;
    for (int gl = 0; gl < glyphs; ++gl)
        for (int r = 0; r < cell; ++r)
            for (int c = 0; c < cell; ++c)
                p[r * w + gl * cell + c] = holes && isHole(c, r) ? kKey : cellPixel(gl, c, r);
    if (holes)
        DOB_ImageSetColorKey(img, kRgbMagenta);
    return img;
}

// A target image filled with the background.
struct Target {
    DOB_IMAGE img;
    int w, h;
    Target(int width, int height) : img(DOB_ImageCreateEmpty(width, height)), w(width), h(height) {
        uint16_t* p = DOB_ImageGetPixels(img);
        for (int i = 0; i < w * h; ++i)
            p[i] = kBackground;
    }
    uint16_t* pixels() const { return DOB_ImageGetPixels(img); }
    uint16_t at(int x, int y) const { return pixels()[y * w + x]; }
    // True when the pixel holds column `col`, row `row` of glyph `glyph`.
    bool shows(int x, int y, int glyph, int col, int row) const {
        return at(x, y) == cellPixel(glyph, col, row);
    }
    int changed() const {
        int n = 0;
        for (int i = 0; i < w * h; ++i)
            n += pixels()[i] != kBackground;
        return n;
    }
};

int glyph(char c) {
    return c - 32;
}

}  // namespace

TEST(BitmapFont, LeftClippedFirstCellAndOverlappingAdvance) {
    // "AB" at x = -5 with 22-pixel cells and spacing -10 (advance 12): the
    // first cell shows columns 5 to 20 of "A" (17 visible, rounded down to 16)
    // at x 0, and "B" is drawn whole at x 6.
    inGame([] {
        Target t(100, 30);
        APFontObj font(2, 95, makeStripImage(95, 22), -10);
        font.SetTarget(t.pixels(), t.w, t.h);
        EXPECT_EQ(font.DrawString("AB", false, -5, 3), 1);
        for (int x = 0; x < 6; ++x)
            EXPECT_TRUE(t.shows(x, 3, glyph('A'), x + 5, 0)) << x;
        for (int x = 6; x < 28; ++x)
            for (int r = 0; r < 22; ++r)
                ASSERT_TRUE(t.shows(x, 3 + r, glyph('B'), x - 6, r)) << x << "," << r;
        EXPECT_EQ(t.at(28, 3), kBackground);
        EXPECT_EQ(t.at(0, 2), kBackground);
        EXPECT_EQ(t.changed(), 28 * 22);
    });
}

TEST(BitmapFont, PlacesCellsAtTheAdvance) {
    inGame([] {
        struct Case {
            const char* text;
            int x, spacing, expectedLast;
        };
        const Case cases[] = {
            {"Hi!", 4, 0, 2},
            {"Hi!", 4, 3, 2},
            {"Hi!", 10, -4, 2},
            {"x", 0, 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text + std::string(" spacing ") + std::to_string(c.spacing));
            Target t(200, 30);
            APFontObj font(1, 95, makeStripImage(95, 26), c.spacing);
            font.SetTarget(t.pixels(), t.w, t.h);
            EXPECT_EQ(font.DrawString(c.text, false, c.x, 2), c.expectedLast);
            const int a = 26 + c.spacing;
            for (int i = 0; c.text[i]; ++i) {
                // The left part of every cell up to the next advance is its own.
                for (int col = 0; col < std::min(a, 26); ++col)
                    ASSERT_TRUE(t.shows(c.x + i * a + col, 2 + 7, glyph(c.text[i]), col, 7))
                        << i << " " << col;
            }
        }
    });
}

TEST(BitmapFont, TextAboveOrOutsideTheTargetDrawsNothing) {
    inGame([] {
        Target t(64, 40);
        APFontObj font(1, 95, makeStripImage(95, 26), 0);
        font.SetTarget(t.pixels(), t.w, t.h);
        struct Case {
            const char* text;
            int x, y;
        };
        const Case cases[] = {
            {"AB", 0, -30},  // a 26-pixel cell 30 rows above the top
            {"AB", 0, -26},  // exactly above
            {"AB", 64, 0},   // at the right edge
            {"AB", 0, 40},   // at the bottom edge
            {"AB", -52, 0},  // ends exactly at the left edge
            {"AB", -90, 0},  // wholly left
            {"", 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
            EXPECT_EQ(font.DrawString(c.text, false, c.x, c.y), 0);
            EXPECT_EQ(t.changed(), 0);
        }
        EXPECT_EQ(font.DrawString(nullptr, false, 0, 0), 0);
    });
}

TEST(BitmapFont, TopClippedRowsComeFromBelowTheCut) {
    inGame([] {
        Target t(64, 40);
        APFontObj font(1, 95, makeStripImage(95, 26), 0);
        font.SetTarget(t.pixels(), t.w, t.h);
        EXPECT_EQ(font.DrawString("A", false, 2, -20), 0);  // index of "A"
        for (int r = 0; r < 6; ++r)
            EXPECT_TRUE(t.shows(2, r, glyph('A'), 0, r + 20)) << r;
        EXPECT_EQ(t.changed(), 26 * 6);
    });
}

TEST(BitmapFont, CharacterWithoutGlyphStopsTheString) {
    inGame([] {
        struct Case {
            const char* text;
            int expected;
            int drawnCells;
        };
        const Case cases[] = {
            {"AB\x01"
             "CD",
             2, 2},  // a control code has no glyph
            {"\x7f"
             "A",
             0, 0},            // code 127 is past the 95 cells
            {"AB\x01", 2, 2},  // the last character: not drawn
            {"AB\xe9", 2, 2},  // beyond the strip
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.expected);
            Target t(300, 30);
            APFontObj font(1, 95, makeStripImage(95, 22), 0);
            font.SetTarget(t.pixels(), t.w, t.h);
            EXPECT_EQ(font.DrawString(c.text, false, 0, 0), c.expected);
            EXPECT_EQ(t.changed(), c.drawnCells * 22 * 22);
        }
    });
}

TEST(BitmapFont, RightEdgeClipsEveryCell) {
    // A target narrower than its image: nothing may land right of it, also
    // with overlapping cells.
    inGame([] {
        for (int spacing : {0, -10, 4})
            for (int width : {47, 48, 50, 53}) {
                SCOPED_TRACE(std::to_string(spacing) + " in " + std::to_string(width));
                Target t(120, 30);
                APFontObj font(1, 95, makeStripImage(95, 22), spacing);
                font.SetTarget(t.pixels(), width, t.h, t.w * 2);
                int last = font.DrawString("ABCDEFGH", false, 3, 0);
                const int a = 22 + spacing;
                // Cells up to the one reaching the edge are processed.
                EXPECT_EQ(last, (width - 3 + a - 1) / a - 1);
                int inside = 0;
                for (int y = 0; y < t.h; ++y)
                    for (int x = 0; x < t.w; ++x) {
                        if (x >= width)
                            ASSERT_EQ(t.at(x, y), kBackground) << x << "," << y;
                        else
                            inside += t.at(x, y) != kBackground;
                    }
                EXPECT_GT(inside, 0);
            }
    });
}

TEST(BitmapFont, KeyedDrawingLeavesTheBackgroundAndRestoresTheKeyFlag) {
    inGame([] {
        Target t(100, 30);
        APFontObj font(1, 95, makeStripImage(95, 22, true), 0);
        font.SetTarget(t.pixels(), t.w, t.h);
        ASSERT_TRUE(font.CurrentKeyed());
        EXPECT_EQ(font.DrawString("M", true, 0, 0), 0);
        for (int r = 0; r < 22; ++r)
            for (int c = 0; c < 22; ++c) {
                if (isHole(c, r))
                    ASSERT_EQ(t.at(c, r), kBackground);
                else
                    ASSERT_TRUE(t.shows(c, r, glyph('M'), c, r));
            }
        EXPECT_TRUE(font.CurrentKeyed());
        // Unkeyed: the key colour is copied as it is.
        EXPECT_EQ(font.DrawString("M", false, 30, 0), 0);
        EXPECT_EQ(t.at(30, 0), kKey);
        EXPECT_TRUE(font.CurrentKeyed());
    });
}

TEST(BitmapFont, UnderlineRowsStayInsideTheTarget) {
    inGame([] {
        // h = 26: the underline row inside a cell is 26 - 5 = 21.
        const uint16_t line = 0x07E0;
        struct Case {
            int y;
            int rowsExpected;
        };
        // The target is the top 40 rows of a 60-row image.
        for (Case c : {Case{0, 2}, Case{40 - 22, 1}, Case{40 - 21, 0}, Case{-10, 2}}) {
            SCOPED_TRACE(c.y);
            Target t(100, 60);
            APFontObj font(1, 95, makeStripImage(95, 26), 0);
            font.SetTarget(t.pixels(), t.w, 40);
            font.DrawString("AB", false, 5, c.y, 1, line);
            int rows = 0;
            for (int y = 0; y < 60; ++y) {
                int n = 0;
                for (int x = 0; x < t.w; ++x)
                    n += t.at(x, y) == line;
                if (n > 0) {
                    ++rows;
                    EXPECT_LT(y, 40);
                    EXPECT_EQ(n, 52);  // from the start x to the last cell's right edge
                    EXPECT_EQ(t.at(5, y), line);
                    EXPECT_EQ(t.at(56, y), line);
                    EXPECT_EQ(t.at(57, y), kBackground);
                }
            }
            EXPECT_EQ(rows, c.rowsExpected);
            for (int y = 40; y < 60; ++y)
                for (int x = 0; x < t.w; ++x)
                    ASSERT_EQ(t.at(x, y), kBackground);
        }
    });
}

TEST(BitmapFont, UnderlineOfLeftClippedTextStartsAtZero) {
    inGame([] {
        Target t(100, 30);
        APFontObj font(1, 95, makeStripImage(95, 22), 0);
        font.SetTarget(t.pixels(), t.w, t.h);
        font.DrawString("ABC", false, -30, 0, 1, 0x001F);
        const int row = 22 - 22 / 5;
        // Cells: "B" cut to columns 8.. (14 wide) at 0, "C" at 14, ending at 36.
        for (int x = 0; x < 36; ++x)
            EXPECT_EQ(t.at(x, row), 0x001F) << x;
        EXPECT_NE(t.at(36, row), 0x001F);
    });
}

TEST(BitmapFont, CharacterMapsAndFontSelection) {
    inGame([] {
        Target t(200, 30);
        // Font 1: four glyphs, mapped from "x", "y", "z" and "1".
        const uint8_t pairs[] = {'x', 3, 'y', 2, 'z', 1, '1', 0};
        APFontObj font(2, 95, makeStripImage(95, 22), 0);
        ASSERT_TRUE(font.AddFont(4, makeStripImage(4, 20), 2, pairs));
        EXPECT_FALSE(font.AddFont(4, makeStripImage(4, 20), 2, pairs));  // capacity 2
        font.SetTarget(t.pixels(), t.w, t.h);
        ASSERT_TRUE(font.SelectFont(1));
        EXPECT_EQ(font.Spacing(), 2);
        EXPECT_EQ(font.DrawString("xyzq", false, 0, 0), 3);
        EXPECT_TRUE(t.shows(0, 0, 3, 0, 0));
        EXPECT_TRUE(t.shows(22, 0, 2, 0, 0));
        EXPECT_TRUE(t.shows(44, 0, 1, 0, 0));
        EXPECT_TRUE(t.shows(66, 0, 0, 0, 0));  // unmapped characters show glyph 0
        EXPECT_FALSE(font.SelectFont(2));
        EXPECT_EQ(font.Spacing(), 2);
        ASSERT_TRUE(font.SelectFont(0));
        EXPECT_EQ(font.Spacing(), 0);
        EXPECT_EQ(font.CurrentFrame(), 0);
    });
}

TEST(BitmapFont, DegenerateFontsDrawNothing) {
    inGame([] {
        Target t(100, 30);
        struct Case {
            const char* name;
            int glyphs;
            bool badImage;
            int spacing;
        };
        for (Case c : {Case{"no glyphs", 0, false, 0}, Case{"negative count", -3, false, 0},
                       Case{"missing picture", 95, true, 0}, Case{"no advance", 95, false, -22},
                       Case{"backwards", 95, false, -40}}) {
            SCOPED_TRACE(c.name);
            APFontObj font(0, c.glyphs, c.badImage ? -1 : makeStripImage(95, 22), c.spacing);
            font.SetTarget(t.pixels(), t.w, t.h);
            EXPECT_EQ(font.DrawString("ABC", false, -7, 0, 1, 0), 0);
            EXPECT_EQ(t.changed(), 0);
        }
        // No target at all.
        APFontObj font(1, 95, makeStripImage(95, 22), 0);
        EXPECT_EQ(font.DrawString("ABC", false, 0, 0), 0);
    });
}

TEST(FrameStrip, SelectionAndLookups) {
    inGame([] {
        DOB_IMAGE a = makeStripImage(5, 20);
        DOB_IMAGE b = makeStripImage(3, 30);
        APImageObj strips(2, 5, a);
        EXPECT_EQ(strips.StripCount(), 1);
        EXPECT_TRUE(strips.AddStrip(3, b));
        EXPECT_FALSE(strips.AddStrip(3, b));
        EXPECT_EQ(strips.FindStrip(b), 1);
        EXPECT_EQ(strips.FindStrip(a), 0);
        EXPECT_EQ(strips.FindStrip(999), -1);
        EXPECT_EQ(strips.StripHeight(0), 20);
        EXPECT_EQ(strips.StripHeight(1), 30);
        EXPECT_EQ(strips.StripHeight(2), -1);
        EXPECT_EQ(strips.StripHeight(-1), -1);
        EXPECT_EQ(strips.StripAt(0).frameWidth, 20);
        EXPECT_EQ(strips.StripAt(1).pitch, 180);

        struct Sel {
            int strip, frame;
            bool ok;
        };
        for (Sel s : {Sel{1, 2, true}, Sel{1, 3, false}, Sel{2, 0, false}, Sel{0, 4, true},
                      Sel{-1, 0, false}, Sel{0, -1, false}}) {
            SCOPED_TRACE(std::to_string(s.strip) + "/" + std::to_string(s.frame));
            strips.SetSourceOffset(3, 3);
            strips.SetSize(1, 1);
            EXPECT_EQ(strips.SelectFrame(s.strip, s.frame), s.ok);
            if (s.ok) {
                EXPECT_EQ(strips.CurrentStrip(), s.strip);
                EXPECT_EQ(strips.CurrentFrame(), s.frame);
                EXPECT_EQ(strips.Width(), strips.StripAt(s.strip).frameWidth);
                EXPECT_EQ(strips.Height(), strips.StripHeight(s.strip));
            }
        }
    });
}

TEST(FrameStrip, DrawFrameCopiesThePartOfTheFrame) {
    inGame([] {
        Target t(40, 20);
        APImageObj strips(1, 5, makeStripImage(5, 20));
        strips.SetTarget(t.pixels(), t.w, t.h);
        ASSERT_TRUE(strips.SelectFrame(0, 2));
        strips.SetSourceOffset(3, 1);
        strips.SetSize(5, 4);  // rounded down to 4 wide
        strips.SetDestination(t.pixels() + 2 * t.w + 7);
        strips.DrawFrame();
        EXPECT_EQ(strips.Width(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(t.shows(7 + c, 2 + r, 2, 3 + c, 1 + r));
        EXPECT_EQ(t.changed(), 16);
    });
}

TEST(FrameStrip, OwnedStripsAreDeletedWithTheObject) {
    inGame([] {
        DOB_IMAGE owned = makeStripImage(2, 10);
        DOB_IMAGE kept = makeStripImage(2, 10);
        {
            APImageObj strips(2, 2, owned);
            strips.AddStrip(2, kept);
            strips.StripAt(1).owned = 0;  // a cache keeps this picture
        }
        EXPECT_EQ(DOB_ImageIsValid(owned), 0);
        EXPECT_EQ(DOB_ImageIsValid(kept), 1);
        {
            APFontObj font(1, 2, kept, 0);
            font.StripAt(0).owned = 0;
        }
        EXPECT_EQ(DOB_ImageIsValid(kept), 1);
        { APFontObj font(1, 2, kept, 0); }
        EXPECT_EQ(DOB_ImageIsValid(kept), 0);
    });
}

TEST(BitmapFont, ACellCutOnBothSidesShowsOnlyItsOwnGlyph) {
    // "AB" at x = -5 in a target one cell wide: only the right part of "A" is
    // visible, and the columns after it must not show the start of "B".
    inGame([] {
        Target t(100, 30);
        APFontObj font(1, 95, makeStripImage(95, 22), 0);
        font.SetTarget(t.pixels(), 22, t.h, t.w * 2);
        EXPECT_EQ(font.DrawString("AB", false, -5, 0), 0);
        for (int x = 0; x < 16; ++x)
            EXPECT_TRUE(t.shows(x, 0, glyph('A'), x + 5, 0)) << x;
        for (int x = 16; x < t.w; ++x)
            for (int y = 0; y < t.h; ++y)
                ASSERT_EQ(t.at(x, y), kBackground) << x << "," << y;
    });
}
