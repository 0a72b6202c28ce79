#pragma once
// The high-score screen: the table over its background, name entry for a
// score that earns a place, and the wait for the player to leave.

#include <cstdint>
#include <string>

#include "game/modal/dialogs.h"
#include "game/modal/score_table.h"

namespace quillo {

// What the store held.
enum class StoredTable { Read, Missing, Damaged };

// Fills the table from the store, or with the default table when the stored
// value is missing or damaged (also one the store refuses as oversized).
StoredTable ScoresLoad(ScoreTable& table);
// Writes the table to the store (1024 scrambled bytes). A damaged stored
// table is first kept beside it as "users_list.damaged", and stderr says so.
// False, with a line on stderr, when the table cannot be written.
bool ScoresSave(const ScoreTable& table, StoredTable found = StoredTable::Read);
// Pads every name with dot leaders to the width in the selected font.
void ScoresPad(ScoreTable& table, int width);

// Screen layout.
constexpr int kScoresTop = 100;
constexpr int kScoresNumberX = 60;
constexpr int kScoresScoreX = 520;
constexpr int kScoresBarX = 55;
constexpr int kScoresNameWidth = 405;
constexpr uint32_t kScoresTextRgb = 0xC80000;
constexpr int kScoresExitX = 482;
constexpr int kScoresExitY = 391;
constexpr int kScoresMaskX = 490;
constexpr int kScoresMaskY = 399;

// A score as the table shows it: at least five digits, "0" in front.
std::string ScoreText(int32_t score);

// Where the table's parts go in a font: the score column moves left from
// kScoresScoreX when a score is too wide to end inside the row's bar, and the
// names' dot leaders (nameWidth) shorten with it.
struct ScoresLayout {
    int rowHeight = 0;
    int nameX = 0;
    int barWidth = 0;
    int scoreX = kScoresScoreX;
    int nameWidth = kScoresNameWidth;
};
ScoresLayout LayOutScores(const ScoreTable& table, int font);

// 0 when the player leaves normally; -1 when the quit event arrives while
// waiting or a picture cannot be loaded. A null score is the viewing form.
int ShowHighScores(int unused, const int32_t* newScore, const MenuSounds& sounds = {});

}  // namespace quillo
