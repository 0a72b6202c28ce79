#pragma once
// The player's crab during one level: its place in level coordinates, the
// state word that records facing, movement requests and the phase of a jump
// or of a hole visit, the animation table that maps the state to a strip, a
// step and a frame period, and the per-frame logic.
//
// The crab also paces the game: drawing a frame waits until the frame period
// of its current animation has passed.

#include <array>
#include <cstdint>
#include <string>

#include "game/anim_strip.h"
#include "gfx/image.h"

namespace quillo {

class CScene;
class CObjectStore;
class CGauges;
struct GameSounds;

// The crab's state word (14 bits used).
enum CrabState : int {
    kCrabRight = 0x0001,    // facing and moving right; clear: facing left
    kCrabUp = 0x0002,       // move request: up
    kCrabDown = 0x0004,     // move request: down
    kCrabMove = 0x0008,     // move request
    kCrabRise = 0x0010,     // jump requested; rising phase of a jump
    kCrabFall = 0x0020,     // falling phase of a jump
    kCrabSlide = 0x0040,    // sliding aside to a free landing place
    kCrabHide = 0x0080,     // hide requested; hiding animation in a hole
    kCrabHidden = 0x0100,   // sitting in a hole
    kCrabEmerge = 0x0200,   // coming out of a hole
    kCrabBlocked = 0x0400,  // pushing against garbage
    kCrabBusy = 0x0800,     // input is ignored
    kCrabJumping = 0x1000,  // a jump is in progress
    kCrabInHole = 0x2000,   // walking to a hole, hiding, hidden or emerging
    kCrabAnimationKey = 0x07FF,
};

// Input bits of the play loop: the held keys, or the C key alone.
enum CrabInput : int {
    kInputSelect = 0x01,
    kInputLeft = 0x02,
    kInputRight = 0x04,
    kInputUp = 0x08,
    kInputDown = 0x10,
    kInputHide = 0x20,
};

class CCrab {
  public:
    enum Strip {
        kWalkRight,
        kWalkLeft,
        kJumpRight,
        kJumpLeft,
        kLandRight,
        kLandLeft,
        kHideRight,
        kHideLeft,
        kEmergeRight,
        kEmergeLeft,
        kHidesitRight,
        kHidesitLeft,
        kPrepRight,
        kPrepLeft,
        kOverRight,
        kOverLeft,
        kStripCount
    };

    struct Entry {
        int key = 0;
        AnimStrip strip;  // shares a strip's picture, with its own cursor
        int dx = 0;
        int dy = 0;
        int period = 0;  // ms; 0: the first frame only, paced by a 60 ms sleep
        int next = 0;
        uint32_t lastFrame = 0;
    };
    static constexpr int kEntryCount = 22;

    // Loads the strips from the crab picture folder and builds the table.
    CCrab(CScene& scene, CObjectStore& store, CGauges& gauges, GameSounds& sounds, int stepSize,
          int folderIndex);
    ~CCrab();
    CCrab(const CCrab&) = delete;
    CCrab& operator=(const CCrab&) = delete;

    int CrabSetInput(int input);
    int CrabUpdate();
    int CrabDraw();
    // Selects the entry for the state's animation key; throws the text
    // "Unknown crab state: int CCrab::CrabSetState()" when there is none.
    int CrabSetState();

    // Set by the level at load: the walk box, the start and the masks (owned
    // by the crab from then on; the old ones are deleted).
    void SetWalkBox(int minX, int minY, int maxX, int maxY);
    void SetPosition(int x, int y);
    void SetMasks(DOB_IMAGE right, DOB_IMAGE left);

    int x() const { return x_; }
    int y() const { return y_; }
    int state() const { return state_; }
    void setState(int s) { state_ = s; }
    bool jumping() const { return (state_ & kCrabJumping) != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    double speedFactor() const { return speed_; }
    void setSpeedFactor(double f) { speed_ = f; }
    const Entry& currentEntry() const { return table_[static_cast<size_t>(current_)]; }
    const AnimStrip& strip(Strip s) const { return strips_[static_cast<size_t>(s)]; }
    DOB_IMAGE maskRight() const { return maskRight_; }
    DOB_IMAGE maskLeft() const { return maskLeft_; }
    int minX() const { return minX_; }
    int maxX() const { return maxX_; }
    int minY() const { return minY_; }
    int maxY() const { return maxY_; }

  private:
    void loadStrips(int folderIndex);
    void buildTable();
    DOB_IMAGE mask() const;
    bool touchesGarbage(int x, int y);
    void scuttle();
    void takeFood();
    void takeAllFood();
    void startHoleWalk();
    void startJump();
    void walkStep();
    void jumpStep();
    void moveInAir(double dy);
    void riseStep();
    void fallStep();
    void slideStep();
    void landingSearch();
    void startHop(int p);
    void holeStep();
    int stripLength() const;
    int trunc(double v) const { return static_cast<int>(v); }

    CScene& scene_;
    CObjectStore& store_;
    CGauges& gauges_;
    GameSounds& sounds_;
    int folder_;
    std::array<AnimStrip, kStripCount> strips_{};
    DOB_IMAGE maskRight_ = -1;
    DOB_IMAGE maskLeft_ = -1;
    int x_ = 10;
    int y_ = 300;
    int state_ = kCrabRight;
    int stepX_ = 5;
    int stepY_ = 5;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    int width_ = 0;
    int height_ = 0;
    double speed_ = 1.0;
    double fx_ = 0, fy_ = 0, fdx_ = 0, fdy_ = 0;
    int counter_ = 0;
    std::array<Entry, kEntryCount> table_{};
    int current_ = 0;
};

}  // namespace quillo
