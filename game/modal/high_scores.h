#pragma once
// The high-score screen: the table over its background, name entry for a
// score that earns a place, and the wait for the player to leave.

#include <cstdint>

#include "game/modal/dialogs.h"
#include "game/modal/score_table.h"

namespace quillo {

// Fills the table from the store, or with the default table when the stored
// value is missing or damaged.
void ScoresLoad(ScoreTable& table);
// Writes the table to the store (1024 scrambled bytes).
void ScoresSave(const ScoreTable& table);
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

// 0 when the player leaves normally; -1 when the quit event arrives while
// waiting or a picture cannot be loaded. A null score is the viewing form.
int ShowHighScores(int unused, const int32_t* newScore, const MenuSounds& sounds = {});

}  // namespace quillo
