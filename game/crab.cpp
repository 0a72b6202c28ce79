/*
 * Runs the player's crab as a state machine over the bit flags in state_. CrabSetInput turns input
 * into request flags. CrabUpdate walks the crab, walks it to a hole, or jumps it through a rise, a
 * fall and possibly a hop. CrabDraw draws the current table entry at that entry's frame rate and
 * ends the hide and emerge animations. The animation key bits of state_ pick an entry of table_,
 * whose strips share the pictures loaded once into strips_; CrabSetState must follow any change of
 * the key bits so that current_ stays in step.
 */
#include "game/crab.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "engine/core.h"
#include "engine/lifecycle.h"
#include "game/game_sounds.h"
#include "game/gauges.h"
#include "game/level.h"
#include "game/object_store.h"
#include "game/random.h"
#include "game/scene.h"
#include "gfx/transform.h"

namespace quillo {

namespace {

// Past this x going right (or left of max x minus it going left) the crab
// scrolls the view.
constexpr int kScrollMargin = 320;
// A jump costs this many walking steps of energy.
constexpr int kJumpCostSteps = 80;
// Rise, fall and hop distances are spread evenly over the current strip's frame count n; with n =
// 7, for example, the rise moves about 21.4 forward and 21.4 up each frame.
constexpr double kRise = 150;
constexpr double kFallForward = 100;
constexpr double kHopHeight = 150;
// The landing search's widest reach from where the jump came down.
constexpr int kLandingReach = 380;

// A kStrips row with a file loads that file from the level folder; a row without one copies the
// strip at `from` with the given transform, so `from` must come earlier in the table.
struct StripSpec {
    const char* file;  // loaded when set, else made from `from`
    int from;
    int frames;
    int transform;
    // A mirrored picture holds frame k at N - 1 - k, so a mirror played from 5 down to 0 shows the
    // source frames in their own order, facing the other way.
    int first;
    int end;
};

// In construction order; every picture's mirror follows it.
constexpr StripSpec kStrips[CCrab::kStripCount] = {
    {"crab_walk.gif", 0, 13, 0, 0, 13},
    {nullptr, CCrab::kWalkRight, 13, IMAGE_TRANSFORM_MIRROR, 0, 13},
    {"crab_jump.gif", 0, 6, 0, 0, 6},
    {nullptr, CCrab::kJumpRight, 6, IMAGE_TRANSFORM_MIRROR, 5, -1},
    {nullptr, CCrab::kJumpRight, 6, IMAGE_TRANSFORM_COPY, 5, -1},
    {nullptr, CCrab::kJumpLeft, 6, IMAGE_TRANSFORM_COPY, 0, 6},
    {"crab_hide.gif", 0, 13, 0, 0, 13},
    {nullptr, CCrab::kHideRight, 13, IMAGE_TRANSFORM_MIRROR, 12, -1},
    {nullptr, CCrab::kHideRight, 13, IMAGE_TRANSFORM_COPY, 12, -1},
    {nullptr, CCrab::kEmergeRight, 13, IMAGE_TRANSFORM_MIRROR, 0, 13},
    {"crab_hidesit.gif", 0, 9, 0, 0, 9},
    {nullptr, CCrab::kHidesitRight, 9, IMAGE_TRANSFORM_MIRROR, 0, 9},
    {"crab_prep.gif", 0, 7, 0, 0, 7},
    {nullptr, CCrab::kPrepRight, 7, IMAGE_TRANSFORM_MIRROR, 0, 7},
    {"crab_over.gif", 0, 11, 0, 0, 11},
    {nullptr, CCrab::kOverRight, 11, IMAGE_TRANSFORM_MIRROR, 0, 11},
};

// A kEntries row matches key against state_'s animation bits and indexes strips_ with strip.
// Period is the number of milliseconds between frames, 0 meaning a still first frame. Next is the
// key state_ takes after a walk frame or after a finished hide or emerge.
struct EntrySpec {
    int key;
    int strip;
    int dx;  // in steps
    int dy;
    int period;
    int next;
};

// The animation table; the facing-right entry of each pair comes first.
// Next states marked "unused" are never taken (those states leave through
// their own steps); they name the standing state of the facing.
constexpr EntrySpec kEntries[CCrab::kEntryCount] = {
    {0x001, CCrab::kWalkRight, 0, 0, 0, 0x001},     {0x000, CCrab::kWalkLeft, 0, 0, 0, 0x000},
    {0x009, CCrab::kWalkRight, 1, 0, 30, 0x001},    {0x008, CCrab::kWalkLeft, -1, 0, 30, 0x000},
    {0x00B, CCrab::kWalkRight, 0, -1, 30, 0x001},   {0x00A, CCrab::kWalkLeft, 0, -1, 30, 0x000},
    {0x00D, CCrab::kWalkRight, 0, 1, 30, 0x001},    {0x00C, CCrab::kWalkLeft, 0, 1, 30, 0x000},
    {0x401, CCrab::kPrepRight, 0, 0, 60, 0x001},    {0x400, CCrab::kPrepLeft, 0, 0, 60, 0x000},
    {0x081, CCrab::kHideRight, 0, 0, 60, 0x101},    {0x080, CCrab::kHideLeft, 0, 0, 60, 0x100},
    {0x101, CCrab::kHidesitRight, 0, 0, 80, 0x001},  // unused
    {0x100, CCrab::kHidesitLeft, 0, 0, 80, 0x000},   // unused
    {0x201, CCrab::kEmergeRight, 0, 0, 60, 0x001},  {0x200, CCrab::kEmergeLeft, 0, 0, 60, 0x000},
    {0x011, CCrab::kJumpRight, 0, 0, 60, 0x001},  // unused
    {0x010, CCrab::kJumpLeft, 0, 0, 60, 0x000},   // unused
    {0x021, CCrab::kLandRight, 0, 0, 60, 0x001},  // unused
    {0x020, CCrab::kLandLeft, 0, 0, 60, 0x000},   // unused
    {0x041, CCrab::kOverRight, 0, 0, 60, 0x001},  // unused
    {0x040, CCrab::kOverLeft, 0, 0, 60, 0x000},   // unused
};

void deleteImage(DOB_IMAGE& h) {
    if (DOB_ImageIsValid(h) != 0)
        DOB_ImageDelete(h);
    h = -1;
}

double clampX(double v, int lo, int hi) {
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return v;
}

}  // namespace

CCrab::CCrab(CScene& scene, CObjectStore& store, CGauges& gauges, GameSounds& sounds, int stepSize,
             int folderIndex)
    : scene_(scene),
      store_(store),
      gauges_(gauges),
      sounds_(sounds),
      folder_(folderIndex),
      stepX_(stepSize),
      stepY_(stepSize) {
    // The strips must exist before the size is read from them and before the table shares them;
    // CrabSetState then selects the entry for kCrabRight alone, and throws if the table has none.
    loadStrips(folderIndex);
    width_ = strips_[kWalkRight].frameWidth();
    height_ = strips_[kWalkRight].frameHeight();
    buildTable();
    state_ = kCrabRight;
    CrabSetState();
}

// Only strips_ own pictures: the table's entries just share them and are not deleted, while the
// masks handed to SetMasks are owned and deleted here.
CCrab::~CCrab() {
    for (AnimStrip& s : strips_)
        s.Delete();
    deleteImage(maskRight_);
    deleteImage(maskLeft_);
}

void CCrab::loadStrips(int folderIndex) {
    for (int i = 0; i < kStripCount; ++i) {
        const StripSpec& s = kStrips[i];
        AnimStrip& strip = strips_[static_cast<size_t>(i)];
        if (s.file != nullptr)
            strip.Load(LevelFolder(folderIndex) + s.file, s.frames, s.first, s.end);
        else
            strip.Copy(strips_[static_cast<size_t>(s.from)], s.transform, s.first, s.end);
    }
}

void CCrab::buildTable() {
    for (int i = 0; i < kEntryCount; ++i) {
        const EntrySpec& s = kEntries[i];
        Entry& e = table_[static_cast<size_t>(i)];
        const AnimStrip& strip = strips_[static_cast<size_t>(s.strip)];
        e.key = s.key;
        // Period 0 shows only the strip's first frame.
        e.strip.Share(strip, strip.first(), s.period == 0 ? strip.first() + 1 : strip.end());
        e.dx = s.dx * stepX_;
        e.dy = s.dy * stepY_;
        e.period = s.period;
        e.next = s.next;
        e.lastFrame = 0;
    }
}

void CCrab::SetWalkBox(int minX, int minY, int maxX, int maxY) {
    minX_ = minX;
    minY_ = minY;
    maxX_ = maxX;
    maxY_ = maxY;
}

void CCrab::SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
}

void CCrab::SetMasks(DOB_IMAGE right, DOB_IMAGE left) {
    if (right != maskRight_)
        deleteImage(maskRight_);
    if (left != maskLeft_)
        deleteImage(maskLeft_);
    maskRight_ = right;
    maskLeft_ = left;
}

int CCrab::CrabSetState() {
    const int key = state_ & kCrabAnimationKey;
    for (int i = 0; i < kEntryCount; ++i)
        if (table_[static_cast<size_t>(i)].key == key) {
            current_ = i;
            return 0;
        }
    ThrowText("Unknown crab state: int CCrab::CrabSetState()");
}

int CCrab::CrabSetInput(int input) {
    // Input is ignored while an animation holds the crab busy. The order of the tests sets
    // priority: select, hide, right, left, up, down.
    if (state_ & kCrabBusy)
        return 0;
    if (input & kInputSelect) {
        if (static_cast<int>(gauges_.Energy()) > 40 && !(state_ & kCrabInHole))
            state_ |= kCrabRise;
        return 0;
    }
    if (input & kInputHide) {
        if (!(state_ & kCrabInHole))
            state_ |= kCrabHide;
        // While hidden, hide (with the appear sound) or up sets kCrabMove | kCrabUp, which
        // holeStep reads as emerging. Left, right or down set kCrabMove without kCrabUp, and
        // holeStep just clears it.
        if (state_ & kCrabHidden) {
            DOB_SoundPlay(sounds_[kSoundAppear]);
            state_ |= kCrabMove | kCrabUp;
        }
    } else if (input & kInputRight) {
        state_ |= kCrabMove | kCrabRight;
    } else if (input & kInputLeft) {
        state_ = (state_ & ~kCrabRight) | kCrabMove;
    } else if (input & kInputUp) {
        state_ |= kCrabMove | kCrabUp;
    } else if (input & kInputDown) {
        state_ |= kCrabMove | kCrabDown;
    }
    return 0;
}

int CCrab::CrabUpdate() {
    // A hide request starts the walk to a hole; inside a hole no walking or jumping runs until the
    // crab has emerged.
    if ((state_ & kCrabHide) && !(state_ & kCrabInHole))
        startHoleWalk();
    if (state_ & kCrabInHole) {
        holeStep();
        return 0;
    }
    if ((state_ & kCrabRise) && !(state_ & kCrabJumping))
        startJump();
    if (state_ & kCrabJumping)
        jumpStep();
    else
        walkStep();
    return 0;
}

DOB_IMAGE CCrab::mask() const {
    return (state_ & kCrabRight) ? maskRight_ : maskLeft_;
}

bool CCrab::touchesGarbage(int x, int y) {
    return store_.TestGarbage(x, y, width_, height_, scene_, mask());
}

void CCrab::scuttle() {
    const int prep = sounds_[kSoundPrep];
    const uint32_t now = DOB_TimeGet();
    // Every call plays the scuttle sound. Once the restart time has passed, the sound is stopped
    // and restarted at a random position: at time 1000, with 37 from the second draw, the next
    // restart is at 1097.
    if (now > sounds_.scuttleRestart) {
        DOB_SoundStop(prep);
        DOB_SoundSetPosition(prep, GameRandomNext() % 180);
        sounds_.scuttleRestart = now + 60 + static_cast<uint32_t>(GameRandomNext() % 100);
    }
    DOB_SoundPlay(prep);
}

void CCrab::takeFood() {
    if (std::optional<ItemValue> v = store_.TakeItem(x_, y_, width_, height_))
        gauges_.Collect(v->energy, v->points, x_, y_);
}

void CCrab::takeAllFood() {
    while (std::optional<ItemValue> v = store_.TakeItem(x_, y_, width_, height_))
        gauges_.Collect(v->energy, v->points, x_, y_);
}

int CCrab::stripLength() const {
    const AnimStrip& s = currentEntry().strip;
    return std::abs(s.end() - s.first()) + 1;
}

void CCrab::startHoleWalk() {
    std::optional<Rect> hole = store_.FindHole(x_, y_, width_, height_);
    if (!hole) {
        state_ &= ~kCrabHide;
        return;
    }
    fx_ = x_;
    fy_ = y_;
    const double dx = hole->x - x_;
    const double dy = hole->y - y_ - 5;
    // The walk takes as many frames as the slower axis needs. From (100, 200) to a hole at (160,
    // 215), with step 4 and speed 1, dx 60 and dy 10 give max(15, 2) = 15 frames, moving 4 and
    // about 0.67 per frame.
    counter_ = std::max(trunc(std::fabs(dx) / (stepX_ * speed_)),
                        trunc(std::fabs(dy) / (stepY_ * speed_)));
    // Keeps only the facing, which clears earlier move and hide bits; a hole closer than one step
    // starts the hide animation at once.
    state_ = (state_ & kCrabRight) | kCrabInHole | kCrabBusy;
    if (counter_ == 0) {
        state_ |= kCrabHide;
    } else {
        fdx_ = dx / counter_;
        fdy_ = dy / counter_;
        state_ |= kCrabMove;
        if (fdx_ >= 0)
            state_ |= kCrabRight;
        else
            state_ &= ~kCrabRight;
    }
    CrabSetState();
    scene_.garbagePieces.clear();
}

void CCrab::holeStep() {
    if (state_ & (kCrabHide | kCrabEmerge))
        return;
    if (state_ & kCrabHidden) {
        if (state_ & kCrabMove) {
            const bool up = (state_ & kCrabUp) != 0;
            state_ &= ~(kCrabMove | kCrabUp | kCrabDown);
            if (up) {
                state_ = (state_ & ~kCrabHidden) | kCrabEmerge | kCrabBusy;
                CrabSetState();
                return;
            }
        }
        CrabSetState();
        gauges_.HideRelief();
        return;
    }
    fx_ += fdx_;
    fy_ += fdy_;
    x_ = trunc(fx_);
    y_ = trunc(fy_);
    scene_.Scroll(trunc(fdx_));
    if (--counter_ == 0) {
        state_ = (state_ & ~kCrabMove) | kCrabHide;
        CrabSetState();
        DOB_SoundPlay(sounds_[kSoundHole]);
    } else {
        scuttle();
    }
}

void CCrab::startJump() {
    for (int i = 0; i < kJumpCostSteps; ++i)
        gauges_.WalkCost();
    state_ = (state_ & kCrabRight) | kCrabJumping | kCrabBusy | kCrabRise;
    CrabSetState();
    const int n = stripLength();
    fx_ = x_;
    fy_ = y_;
    counter_ = n;
    fdx_ = ((state_ & kCrabRight) ? kRise : -kRise) / n;
    fdy_ = -kRise / n;
    scene_.garbagePieces.clear();
    DOB_SoundPlay(sounds_[kSoundJump]);
}

void CCrab::jumpStep() {
    // The phases are tested in sequence on the changing state. The frame that ends the rise also
    // runs the first fall step, and the frame that finds a hop also runs the first hop step.
    if (state_ & kCrabRise)
        riseStep();
    if (state_ & kCrabFall)
        fallStep();
    if (state_ & kCrabSlide)
        slideStep();
}

// One frame of a jump or hop: forward by the step (inside the walk box), up or
// down by dy, the view scrolled along.
void CCrab::moveInAir(double dy) {
    // Only x is kept inside the walk box; y can leave it while the crab is in the air.
    fx_ = clampX(fx_ + fdx_, minX_, maxX_);
    fy_ += dy;
    x_ = trunc(fx_);
    y_ = trunc(fy_);
    scene_.Scroll(trunc(fdx_));
}

void CCrab::riseStep() {
    moveInAir(fdy_);
    if (--counter_ != 0)
        return;
    state_ = (state_ & ~kCrabRise) | kCrabFall;
    CrabSetState();
    const int n = stripLength();
    counter_ = n;
    fdx_ = ((state_ & kCrabRight) ? kFallForward : -kFallForward) / n;
    // The fall descends as fast as the rise climbed, so when both strips count the same frames the
    // crab comes back to its take-off y.
    fdy_ = -fdy_;
}

void CCrab::fallStep() {
    moveInAir(fdy_);
    if (--counter_ != 0)
        return;
    if (!touchesGarbage(x_, y_)) {
        state_ &= ~(kCrabJumping | kCrabFall);
        CrabSetState();
        takeAllFood();
        return;
    }
    landingSearch();
}

void CCrab::landingSearch() {
    // Searches bands 20 pixels wide out to 380, each band first ahead in steps of 3 and then from
    // its start backwards. For off = 20 this tests x to x + 18, then x down to x - 18; for off =
    // 40 it tests x + 20 to x + 38, then x + 20 down past x - 37. Finding no clear spot throws.
    for (int off = 20; off <= kLandingReach; off += 20) {
        for (int p = x_ + off - 20; p < std::min(x_ + off, maxX_); p += 3)
            if (!touchesGarbage(p, y_))
                return startHop(p);
        for (int p = std::min(x_ + off - 20, maxX_); p > std::max(x_ - off, minX_); p -= 3)
            if (!touchesGarbage(p, y_))
                return startHop(p);
    }
    ThrowText("To much jump");
}

void CCrab::startHop(int p) {
    state_ = (state_ & ~kCrabFall) | kCrabSlide;
    CrabSetState();
    const int n = stripLength();
    counter_ = n;
    // A hop to p = x + 30 over n = 7 frames moves about 4.3 sideways per frame, and 150 / n up or
    // down.
    fdx_ = static_cast<double>(p - x_) / n;
    fdy_ = kHopHeight / n;
    fx_ = x_;
    fy_ = y_;
}

void CCrab::slideStep() {
    moveInAir(counter_ >= 7 ? -fdy_ : fdy_);  // up for six frames, then down
    if (--counter_ != 0)
        return;
    state_ &= ~(kCrabJumping | kCrabSlide);
    CrabSetState();
    takeAllFood();
}

void CCrab::walkStep() {
    CrabSetState();
    const int oldX = x_, oldY = y_;
    const Entry& e = currentEntry();
    x_ = trunc(x_ + e.dx * speed_);
    y_ = trunc(y_ + e.dy * speed_);
    x_ = std::max(std::min(x_, maxX_), minX_);
    y_ = std::min(std::max(y_, minY_), maxY_);
    // Pushing against the walk box moves nothing, so the move is dropped and the standing entry is
    // chosen.
    if (x_ == oldX && y_ == oldY && (state_ & kCrabMove)) {
        state_ &= ~(kCrabMove | kCrabUp | kCrabDown);
        CrabSetState();
    }
    if (state_ & kCrabMove) {
        // Walking into garbage undoes the step and keeps only the facing, plus kCrabBlocked for a
        // sideways move; of these moves, only a blocked one keeps the scuttle sound.
        if (touchesGarbage(x_, y_)) {
            x_ = oldX;
            y_ = oldY;
            if (!(state_ & (kCrabUp | kCrabDown)))
                state_ |= kCrabBlocked;
            state_ &= kCrabBlocked | kCrabRight;
            CrabSetState();
            if (state_ & kCrabBlocked)
                scuttle();
        } else {
            scuttle();
        }
    }
    if (state_ & kCrabMove) {
        takeFood();
        if (!(state_ & (kCrabUp | kCrabDown))) {
            if ((state_ & kCrabRight) && x_ > kScrollMargin)
                scene_.Scroll(trunc(stepX_ * speed_));
            else if (!(state_ & kCrabRight) && x_ < maxX_ - kScrollMargin)
                scene_.Scroll(trunc(-stepX_ * speed_));
        }
    }
    if (state_ & (kCrabMove | kCrabBlocked))
        gauges_.WalkCost();
    // Replaces the whole state with the entry's next key, so the move, blocked and busy flags last
    // a single frame and input must set them again.
    state_ = currentEntry().next;
}

int CCrab::CrabDraw() {
    Entry& e = table_[static_cast<size_t>(current_)];
    if (e.period != 0) {
        // lastFrame starts at 0. When the due time has already passed, left is 0 or less and
        // nothing sleeps. The unsigned difference cast to int32_t stays right across a wrap of the
        // millisecond clock.
        const uint32_t due = e.lastFrame + static_cast<uint32_t>(e.period);
        // One sleep for the rest of the period: waking every millisecond to
        // look at the clock would keep the processor busy for nothing.
        for (int32_t left = static_cast<int32_t>(due - DOB_TimeGet()); left > 0 && EngineRunning();
             left = static_cast<int32_t>(due - DOB_TimeGet()))
            DOB_Sleep(left);
        e.lastFrame = DOB_TimeGet();
    } else {
        DOB_Sleep(60);
    }
    const bool cycle = e.strip.DrawNext(scene_.screen, x_ - scene_.scroll, y_);
    // Only a hide or emerge cycle ends on its own: the state takes the entry's next key, keeps its
    // other flags and loses kCrabBusy; an emerge also leaves the hole.
    if (cycle && (state_ & kCrabBusy)) {
        if (state_ & kCrabEmerge)
            state_ &= ~kCrabInHole;
        if (state_ & (kCrabHide | kCrabEmerge)) {
            state_ = ((state_ & ~kCrabAnimationKey) | e.next) & ~kCrabBusy;
            CrabSetState();
        }
    }
    return 0;
}

}  // namespace quillo
