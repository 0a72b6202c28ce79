// The score table's order, its stored text and the scrambled block.

#include <gtest/gtest.h>

#include <string>

#include "game/modal/score_table.h"

using namespace quillo;

namespace {

ScoreBlock blockOf(const std::string& text) {
    ScoreBlock b{};
    std::copy(text.begin(), text.end(), b.begin());
    ScoresScramble(b.data());
    return b;
}

std::string tenEntries(int n = 10) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "P" + std::to_string(i) + "|" + std::to_string(100 - i) + "#";
    return s + "*";
}

}  // namespace

TEST(ScoreTable, InsertionPlaces) {
    struct Case {
        int32_t score;
        int index;
    } cases[] = {{25, 1}, {20, 4}, {31, 0}, {11, 4}, {10, -1}, {0, -1}, {-5, -1}};
    for (const Case& c : cases) {
        ScoreTable t = ScoresDefault();
        EXPECT_EQ(ScoresInsert(t, c.score), c.index) << c.score;
        ASSERT_EQ(t.entries.size(), 10u);
        if (c.index >= 0) {
            EXPECT_EQ(t.entries[c.index], (ScoreEntry{"_", c.score}));
            EXPECT_EQ(t.entries[9].name, "IRIS");  // the last 10 dropped out
        } else {
            EXPECT_EQ(t.entries, ScoresDefault().entries);
        }
    }
}

// Only a score of 0 is kept out as such; any other score, negative ones
// too, takes its place above the first entry that is strictly smaller.
TEST(ScoreTable, OnlyAZeroScoreIsKeptOutOfATableWithNegativeScores) {
    struct Case {
        int32_t score;
        int index;
    } cases[] = {{0, -1}, {-5, 8}, {-10, 9}, {-20, -1}, {9, 0}};
    for (const Case& c : cases) {
        ScoreTable t;
        for (int i = 0; i < 8; ++i)
            t.entries.push_back({"P" + std::to_string(i), 8 - i});
        t.entries.push_back({"LOW", -10});
        t.entries.push_back({"LOWEST", -20});
        EXPECT_EQ(ScoresInsert(t, c.score), c.index) << c.score;
        ASSERT_EQ(t.entries.size(), 10u);
        if (c.index >= 0)
            EXPECT_EQ(t.entries[c.index], (ScoreEntry{"_", c.score})) << c.score;
        else
            EXPECT_EQ(t.entries.back().name, "LOWEST") << c.score;
    }
}

TEST(ScoreTable, DefaultTextAndRoundTrip) {
    ScoreTable t = ScoresDefault();
    std::string text = ScoresText(t);
    EXPECT_EQ(text.rfind("MARINA|30#PEDRO|20#", 0), 0u);
    EXPECT_EQ(text.back(), '*');

    ScoreBlock block = ScoresEncode(t);
    ScoreBlock plain = block;
    ScoresScramble(plain.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.data())), text);
    EXPECT_NE(block, plain);  // the stored bytes are not the text
    ScoresScramble(plain.data());
    EXPECT_EQ(plain, block);  // twice gives the block back

    // Dot leaders are cut; an empty name stores "|" right after the "#".
    t.entries[2].name = "ANA . . . . .";
    t.entries[3].name = "";
    t.entries[4].score = -7;
    ScoreTable back = ScoresDecode(ScoresEncode(t));
    EXPECT_EQ(back.entries[2].name, "ANA");
    EXPECT_EQ(back.entries[3].name, "");
    EXPECT_EQ(back.entries[4].score, -7);
    EXPECT_NE(ScoresText(t).find("#|20#"), std::string::npos);
}

TEST(ScoreTable, DamagedStoreGivesTheDefault) {
    struct Case {
        const char* name;
        std::string text;
        bool good;
    } cases[] = {
        {"ten entries", tenEntries(), true},
        {"eleven entries", tenEntries(11), false},
        {"nine entries", tenEntries(9), false},
        {"missing # at the end", tenEntries().substr(0, tenEntries().size() - 2) + "*", false},
        {"missing # in the middle", "A|1B|2" + tenEntries().substr(7), false},
        {"missing |", "A1#" + tenEntries().substr(7), false},
        {"missing *", tenEntries().substr(0, tenEntries().size() - 1), false},
        {"empty", "", false},
        {"junk after the digits is ignored", "A|5x#B|4#C|3#D|2#E|1#F|1#G|1#H|1#I|1#J|+1#*", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreTable t;
        EXPECT_EQ(ScoresDecode(blockOf(c.text), t), c.good);
        if (c.good) {
            EXPECT_NE(t.entries, ScoresDefault().entries);
            ASSERT_EQ(t.entries.size(), 10u);
        } else {
            EXPECT_EQ(t.entries, ScoresDefault().entries);
        }
    }
    ScoreTable t = ScoresDecode(blockOf("A|5x#B|4#C|3#D|2#E|1#F|1#G|1#H|1#I|1#J|+1#*"));
    EXPECT_EQ(t.entries[0], (ScoreEntry{"A", 5}));
    EXPECT_EQ(t.entries[9], (ScoreEntry{"J", 1}));

    // Numbers past the 32-bit range are clamped, not undefined.
    ScoreTable big;
    std::string text = "A|99999999999999#";
    for (int i = 0; i < 9; ++i)
        text += "B|-99999999999999#";
    ASSERT_TRUE(ScoresParse(text + "*", big));
    EXPECT_EQ(big.entries[0].score, 2147483647);
    EXPECT_EQ(big.entries[1].score, -2147483647 - 1);

    // A damaged table's long names are cut to the twelve a player can type.
    ScoreTable longNames;
    ASSERT_TRUE(ScoresParse("ABCDEFGHIJKLMNOPQRSTUVWXYZ|5#" + tenEntries(9), longNames));
    EXPECT_EQ(longNames.entries[0], (ScoreEntry{"ABCDEFGHIJKL", 5}));

    // A block without any zero byte is read to its end, never past it.
    ScoreBlock full;
    full.fill('A');
    ScoresScramble(full.data());
    EXPECT_EQ(ScoresDecode(full).entries, ScoresDefault().entries);
}

TEST(ScoreTable, WhatDecodesStoresAgainUnchanged) {
    // Stored names as a damaged or foreign table may hold them: read as they
    // would be stored again, so saving a table never changes or drops a row.
    std::string longName(100, 'L');
    struct Case {
        const char* name;
        std::string stored;
        std::string read;
    } cases[] = {
        {"dot leaders inside", "AB .C", "AB"},
        {"dot leaders at the end", "RISU .", "RISU"},
        {"longer than twelve", longName, std::string(12, 'L')},
        {"dot leaders past twelve", "ABCDEFGHIJKLMN .", "ABCDEFGHIJKL"},
        {"a dot without a space", "DR.X", "DR.X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.stored + "|5#" + tenEntries(9);
        ScoreTable t = ScoresDecode(blockOf(text));
        ASSERT_EQ(t.entries[0].name, c.read);
        EXPECT_EQ(ScoresDecode(ScoresEncode(t)).entries, t.entries);
    }

    // A block filled to its last byte with long names (no zero byte) keeps
    // its rows once stored again.
    std::string full;
    for (int i = 0; i < 9; ++i) {
        full.append(99, static_cast<char>('A' + i));
        full += '|';
        full += std::to_string(9 - i);
        full += '#';
    }
    full += std::string(kScoreBlockSize - full.size() - 4, 'J') + "|1#*";
    ASSERT_EQ(full.size(), kScoreBlockSize);
    ScoreBlock block;
    std::copy(full.begin(), full.end(), block.begin());
    ScoresScramble(block.data());
    ScoreTable t = ScoresDecode(block);
    ASSERT_EQ(t.entries[9], (ScoreEntry{"JJJJJJJJJJJJ", 1}));
    EXPECT_EQ(ScoresDecode(ScoresEncode(t)).entries, t.entries);
}
