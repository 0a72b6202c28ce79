/*
 * Keeps the ten-row high-score table and its stored form. ScoresText writes each entry as
 * NAME|SCORE# and ends with *. ScoresEncode copies that text into a zeroed 1024-byte block and
 * XORs it with a repeating key. ScoresDecode undoes the XOR and ScoresParse reads the text back,
 * with any failure giving the default table. ScoresInsert places a new score in the table's
 * highest-first order.
 */
#include "game/modal/score_table.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace quillo {

namespace {

// Our own key; it only has to stay the same from one release to the next.
constexpr uint8_t kScrambleKey[30] = {0x5A, 0xC3, 0x17, 0x8E, 0x61, 0xF2, 0x3B, 0x94, 0x2D, 0xE7,
                                      0x70, 0x0B, 0xB6, 0x49, 0xD1, 0x85, 0x1E, 0x6C, 0xA3, 0x38,
                                      0xCF, 0x54, 0x9A, 0x27, 0xEB, 0x02, 0x7D, 0xB0, 0x46, 0x99};

}  // namespace

ScoreTable ScoresDefault() {
    static const ScoreEntry kDefault[kScoreRows] = {
        {"MARINA", 30}, {"PEDRO", 20}, {"SOFIA", 20}, {"TOMAS", 20}, {"ELENA", 10},
        {"NIKO", 10},   {"LUCIA", 10}, {"OSCAR", 10}, {"IRIS", 10},  {"BRUNO", 10}};
    ScoreTable t;
    t.entries.assign(std::begin(kDefault), std::end(kDefault));
    return t;
}

void ScoresScramble(uint8_t* block) {
    // The key repeats every 30 bytes: byte 30 uses key byte 0 again.
    for (size_t i = 0; i < kScoreBlockSize; ++i)
        block[i] ^= kScrambleKey[i % sizeof kScrambleKey];
}

std::string ScoresText(const ScoreTable& table) {
    std::string text;
    for (const ScoreEntry& e : table.entries) {
        std::string_view name = e.name;
        size_t leader = name.find(" .");
        if (leader != std::string_view::npos)
            name = name.substr(0, leader);
        text.append(name);
        text.push_back('|');
        text.append(std::to_string(e.score));
        text.push_back('#');
    }
    text.push_back('*');
    return text;
}

ScoreBlock ScoresEncode(const ScoreTable& table) {
    // Zero-initialised, so every byte after the text is zero before scrambling.
    ScoreBlock block{};
    std::string text = ScoresText(table);
    // The text always ends with its zero byte inside the block.
    size_t n = std::min(text.size(), kScoreBlockSize - 1);
    std::memcpy(block.data(), text.data(), n);
    ScoresScramble(block.data());
    return block;
}

bool ScoresParse(std::string_view text, ScoreTable& out) {
    // Only the text before the first zero byte counts, which is where ScoresEncode's text ends.
    size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    out.entries.clear();
    size_t pos = 0;
    while (pos < text.size() && text[pos] != '*') {
        size_t bar = text.find('|', pos);
        if (bar == std::string_view::npos)
            return false;
        size_t hash = text.find('#', bar + 1);
        if (hash == std::string_view::npos)
            return false;
        ScoreEntry e;
        // A name as it would be stored again: without dot leaders and at
        // most twelve characters (longer ones, from a damaged table, would
        // run into the score column and past the block's end).
        std::string_view name = text.substr(pos, bar - pos);
        // With no " ." the find gives npos and the cap of twelve alone applies: "MARINA . . ."
        // gives "MARINA", and a 15-letter name gives its first twelve letters.
        name = name.substr(0, std::min(name.find(" ."), kMaxNameLength));
        e.name = std::string(name);
        std::string_view num = text.substr(bar + 1, hash - bar - 1);
        size_t i = 0;
        bool negative = false;
        // The sign is optional, and digits end at the first other character; the rest, up to the
        // "#", is ignored.
        if (i < num.size() && (num[i] == '-' || num[i] == '+'))
            negative = num[i++] == '-';
        long long v = 0;
        while (i < num.size() && num[i] >= '0' && num[i] <= '9') {
            // The cap of INT_MAX + 1 keeps the sum in range however many digits follow and still
            // lets "-2147483648" reach INT_MIN; "99999999999" stops at 2147483648 and the clamp
            // gives INT_MAX.
            v = std::min<long long>(v * 10 + (num[i] - '0'), static_cast<long long>(INT_MAX) + 1);
            ++i;
        }
        if (negative)
            v = -v;
        e.score = static_cast<int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
        out.entries.push_back(std::move(e));
        if (out.entries.size() > static_cast<size_t>(kScoreRows))
            return false;
        pos = hash + 1;
    }
    if (pos >= text.size())
        return false;  // no closing "*"
    // Fewer than ten entries before the "*" also fail.
    return out.entries.size() == static_cast<size_t>(kScoreRows);
}

bool ScoresDecode(const ScoreBlock& block, ScoreTable& out) {
    // Unscrambles a copy, leaving the caller's block as given.
    ScoreBlock plain = block;
    ScoresScramble(plain.data());
    if (ScoresParse(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()),
                    out))
        return true;
    // Any entries a failed parse left behind are replaced by the default table.
    out = ScoresDefault();
    return false;
}

ScoreTable ScoresDecode(const ScoreBlock& block) {
    ScoreTable t;
    ScoresDecode(block, t);
    return t;
}

int ScoresInsert(ScoreTable& table, int32_t score) {
    if (score == 0)
        return -1;
    auto& e = table.entries;
    auto it =
        std::find_if(e.begin(), e.end(), [&](const ScoreEntry& x) { return x.score < score; });
    // No lower entry means no place, even in a table shorter than ten rows.
    if (it == e.end())
        return -1;
    int index = static_cast<int>(it - e.begin());
    e.insert(it, ScoreEntry{"_", score});
    if (e.size() > static_cast<size_t>(kScoreRows))
        e.resize(kScoreRows);
    return index;
}

}  // namespace quillo
