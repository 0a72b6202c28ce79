#pragma once
// What each of the ten levels is built from: its values, background strips,
// decoration passes and object records. The data itself is generated from
// tools/levels/levels.json (the one description the art tools read too) into
// level_data.cpp by tools/levels/make_level_code.py.

#include <array>
#include <span>

namespace quillo {

constexpr int kLevelCount = 10;
// A record places its picture at up to this many positions.
constexpr int kRecordPositions = 10;

struct LevelPos {
    int x = 0;
    int y = 0;
};

// A picture and its first `count` positions (y relative to the build cursor).
struct PlacementRecord {
    const char* picture = nullptr;
    int count = 0;
    std::array<LevelPos, kRecordPositions> positions{};
};

// A collectable item's picture, its values and its positions.
struct ItemRecord {
    const char* picture = nullptr;
    int energy = 0;
    int points = 0;
    int count = 0;
    std::array<LevelPos, kRecordPositions> positions{};
};

// One step of the background strips.
enum class StripOp {
    Background0,  // value: folder index (-1: the level's own)
    Background1,
    Background2,
    SetCursor,   // value: the new build cursor
    MoveCursor,  // value: added to the build cursor
    MirrorBg1,   // value: 1 tiles bg_1 mirrored, 0 plain
};

struct StripStep {
    StripOp op;
    int value;
};

enum class PassKind {
    StepOnly,    // a loading step with no decorations after it
    Scatter,     // random decorations onto the background
    Fixed,       // fixed decorations onto the background
    Foreground,  // fixed decorations in front of the crab
};

struct ScatterSpec {
    int divisor = 0;
    int xSpread = 0;
    int ySpread = 0;
    std::span<const char* const> pictures;
};

struct DecorPass {
    int loadingStep = -1;  // -1: no loading step before the pass
    int cursor = 0;
    PassKind kind = PassKind::StepOnly;
    ScatterSpec scatter;
    std::span<const PlacementRecord> records;
};

struct LevelData {
    int index = 0;
    int width = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    int startX = 0, startY = 0;
    int target = 0;
    int timeLimit = 0;
    int crabFolder = 0;
    int maskFolder = 0;
    std::span<const StripStep> strips;
    std::span<const DecorPass> passes;
    std::span<const ItemRecord> food;
    std::span<const ItemRecord> treasure;
    std::span<const PlacementRecord> garbage;
    PlacementRecord holes;
};

// The data of level 0..9.
const LevelData& LevelDataOf(int index);

}  // namespace quillo
