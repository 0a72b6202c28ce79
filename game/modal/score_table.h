#pragma once
// The table of the ten best scores: its order, its default, and its stored
// form (a scrambled 1024-byte block holding "NAME|SCORE#...*").

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

constexpr int kScoreRows = 10;
constexpr size_t kScoreBlockSize = 1024;
constexpr size_t kMaxNameLength = 12;
// The stored value that keeps the table between runs.
constexpr const char* kScoreStoreName = "users_list";

struct ScoreEntry {
    std::string name;
    int32_t score = 0;
    bool operator==(const ScoreEntry&) const = default;
};

// Highest score first; exactly ten entries once loaded.
struct ScoreTable {
    std::vector<ScoreEntry> entries;
};

using ScoreBlock = std::array<uint8_t, kScoreBlockSize>;

// The table a new player sees, and that replaces a damaged store.
ScoreTable ScoresDefault();

// Scrambles or unscrambles the block in place (applying it twice gives the
// block back).
void ScoresScramble(uint8_t* block);

// The stored text: each entry's name cut at its first " ." (the dot leaders),
// "|", the score in decimal, "#"; then "*".
std::string ScoresText(const ScoreTable& table);
// The whole block to store: the text, a zero byte, zeros to the end; scrambled.
ScoreBlock ScoresEncode(const ScoreTable& table);
// Reads an unscrambled block's text; false when a separator is missing or
// the count is not ten (the caller then uses the default table). Names are
// read as ScoresText would store them, cut to twelve characters, so a table
// read and stored again keeps every row.
bool ScoresParse(std::string_view text, ScoreTable& out);
// Unscrambles and parses a stored block; false (and the default table) when
// it is damaged.
bool ScoresDecode(const ScoreBlock& block, ScoreTable& out);
// The same, the table alone.
ScoreTable ScoresDecode(const ScoreBlock& block);

// Puts a new score in its place below every entry with the same score and
// drops the last entry: the index of the new entry (named "_"), or -1 when the
// score earns no place. A score of 0 never enters.
int ScoresInsert(ScoreTable& table, int32_t score);

}  // namespace quillo
