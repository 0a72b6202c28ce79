#pragma once
// The caught sequence: when the danger gauge is full a hunter (a man, a bird
// or a fish, by level) comes over the level's danger picture, takes a small
// crab and leaves with it; the catch screen follows. The player may cut it
// short.

#include "gfx/image.h"

namespace quillo {

enum class Hunter { Man, Bird, Fish };

// How one hunter moves in one level. Positions are doubles; the strips are
// drawn at the truncated values.
struct HunterMotion {
    Hunter hunter;
    const char* moving;  // strip pictures, in the level's hunter folder
    int movingFrames;
    const char* taking;
    int takingFrames;
    bool fromLeft;  // start x is minus the moving strip's frame width
    double startX;  // otherwise this
    double targetX;
    double dx;
    double startY;
    double dy;
    int extraDelayMs;    // slept before each frame's drawing
    double approachX;    // the small crab is still there while x is short of it
    bool approachBelow;  // "short of" means x < approachX (else x >= approachX)
    int takeDx;          // the taking strip is drawn at (x + takeDx, ...)
    int takeDy;          // ... y + takeDy, or
    int takeFixedY;      // ... this y when not kNoFixedY
    int holdY;           // y := holdY at every taking frame, when not kNoFixedY
    int resumeFrame;     // the moving strip's frame after the taking cycle
    double afterDx;      // added to x after the taking cycle
    double afterDy;      // added to y after it
    bool flipDy;         // dy := -dy after it
};

constexpr int kNoFixedY = -100000;

// The hunter folder of a level: "DATA/Level_0/", "DATA/Level_6/" or
// "DATA/Level_9/".
int CaughtHunterFolder(int level);
// Where the small crab sits on the danger picture.
void CaughtSmallCrabAt(int level, int& x, int& y);
// The hunter that comes for random value r (levels 8 and 9 ignore r).
Hunter CaughtHunterFor(int level, int r);
// The motion of that hunter in that level.
HunterMotion CaughtMotion(int level, Hunter hunter);

// Plays the sequence for `level` on `screen` with the game-over tune, then
// the catch screen unless the player skipped with Enter, Space or Esc.
// Returns the catch screen's result (-1 for the quit event), or 0 when skipped.
int ShowCaught(int level, DOB_IMAGE screen, int gameOverTune);

}  // namespace quillo
