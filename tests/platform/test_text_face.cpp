// The outline rasteriser over real font files of the installed Debian font
// packages.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/text/text_face.h"

using namespace quillo;

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FaceCase {
    const char* path;
    int cell;
};

const FaceCase kFaces[] = {
    {"/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf", 30},
    {"/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf", 80},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", 28},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", 16},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 7},
};

}  // namespace

TEST(TextFace, CellHeightMeasureAndRenderAgree) {
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes = readFile(c.path);
        ASSERT_FALSE(bytes.empty());
        std::string err;
        auto face = TextFace::Load(bytes, &err);
        ASSERT_NE(face, nullptr) << err;
        ASSERT_TRUE(face->SetCellHeight(c.cell));
        // The cell is the requested height, or a pixel less where the face's
        // rounding does not allow it exactly.
        EXPECT_LE(face->CellHeight(), c.cell);
        EXPECT_GE(face->CellHeight(), c.cell - 1);
        EXPECT_GT(face->Ascent(), 0);
        EXPECT_LT(face->Ascent(), face->CellHeight());

        for (const char* text : {"ABC . . .", "Wj|gy_", "f", "10. ", "00030", "\x80\xe9\x01"}) {
            SCOPED_TRACE(text);
            TextCoverage cov;
            EXPECT_TRUE(face->Render(text, cov));
            EXPECT_EQ(cov.width, face->Measure(text));
            EXPECT_EQ(cov.height, face->CellHeight());
            ASSERT_EQ(cov.alpha.size(), static_cast<size_t>(cov.width) * cov.height);
        }
        // Ink is really there, and a longer text is wider.
        TextCoverage cov;
        face->Render("W", cov);
        int inked = 0;
        for (uint8_t a : cov.alpha)
            inked += a > 128;
        EXPECT_GE(inked, c.cell / 3);
        EXPECT_GT(face->Measure("WW"), face->Measure("W"));
        EXPECT_EQ(face->Measure(""), 0);
    }
}

TEST(TextFace, WidthIsAdditiveForPlainAdvances) {
    // Dot leaders are measured pair by pair; without kerning the width of a
    // text with more pairs grows by the same amount each time.
    auto face =
        TextFace::Load(readFile("/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"));
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->SetCellHeight(28));
    int pair = face->Measure(" .");
    ASSERT_GT(pair, 0);
    EXPECT_EQ(face->Measure("AB . . ."), face->Measure("AB") + 3 * pair);
}

TEST(TextFace, BoldIsHeavierThanRegular) {
    auto regular = TextFace::Load(
        readFile("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"));
    auto bold =
        TextFace::Load(readFile("/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"));
    ASSERT_TRUE(regular && bold);
    ASSERT_TRUE(regular->SetCellHeight(40));
    ASSERT_TRUE(bold->SetCellHeight(40));
    auto ink = [](const TextFace& f) {
        TextCoverage c;
        f.Render("Hello", c);
        long sum = 0;
        for (uint8_t a : c.alpha)
            sum += a;
        return sum;
    };
    EXPECT_GT(ink(*bold), ink(*regular) * 5 / 4);
    EXPECT_EQ(bold->FamilyName(), "Liberation Serif");
    EXPECT_EQ(bold->StyleName(), "Bold");
}

TEST(TextFace, RefusesWhatIsNotAFont) {
    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated =
        readFile("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    truncated.resize(100);
    const Bad cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"truncated", truncated},
        {"zeros", std::vector<uint8_t>(4096, 0)},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        std::string err;
        EXPECT_EQ(TextFace::Load(b.bytes, &err), nullptr);
        EXPECT_FALSE(err.empty());
    }
}

TEST(TextFace, RefusesSizesOutOfRange) {
    auto face =
        TextFace::Load(readFile("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->SetCellHeight(0));
    EXPECT_FALSE(face->SetCellHeight(-30));
    EXPECT_FALSE(face->SetCellHeight(100000));
    // Without a size nothing is measured or drawn.
    EXPECT_EQ(face->Measure("abc"), 0);
    TextCoverage c;
    EXPECT_FALSE(face->Render("abc", c));
    EXPECT_FALSE(face->SetCellHeight(1));
    EXPECT_TRUE(face->SetCellHeight(2));
    EXPECT_EQ(face->CellHeight(), 2);
}
