/*
 * Picks a hunter and its motion for a level, then plays them frame by frame over the level's
 * danger picture. ShowCaught walks the hunter towards targetX: while it is short of the approach
 * point the small crab is drawn too, past that point the taking strip plays once in place, and
 * then the moving strip resumes from a shifted position. Events may stop the walk early; the catch
 * screen follows unless it was skipped, and every picture is freed at the end.
 */
#include "game/caught.h"

#include <string>

#include "audio/audio.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "game/anim_strip.h"
#include "game/catch_screen.h"
#include "game/random.h"
#include "gfx/image_load.h"
#include "gfx/transform.h"

namespace quillo {

namespace {

// At dx -10 the bird goes from x 640 to its approach limit 255 in 38.5 frames, so this dy adds
// about 340 to y over that stretch, taking it from -140 to about 200.
constexpr double kBirdDy = 340.0 / 38.5;

constexpr HunterMotion kManMotion{Hunter::Man, "man_walk.gif",
                                  12,          "man_take.gif",
                                  8,           true,
                                  0,           640,
                                  10,          150,
                                  0,           0,
                                  170,         true,
                                  40,          0,
                                  kNoFixedY,   kNoFixedY,
                                  5,           30,
                                  0,           false};
constexpr HunterMotion kBirdMotion{Hunter::Bird,
                                   "bird_fly.gif",
                                   2,
                                   "bird_take.gif",
                                   2,
                                   false,
                                   640,
                                   -100,
                                   -10,
                                   -140,
                                   kBirdDy,
                                   20,
                                   255,
                                   false,
                                   0,
                                   0,
                                   kNoFixedY,
                                   kNoFixedY,
                                   0,
                                   -20,
                                   -20,
                                   true};
constexpr HunterMotion kFishMotion{Hunter::Fish,
                                   "fish_sail.gif",
                                   6,
                                   "fish_take.gif",
                                   4,
                                   true,
                                   0,
                                   640,
                                   10,
                                   166,
                                   3,
                                   30,
                                   170,
                                   true,
                                   10,
                                   0,
                                   kNoFixedY,
                                   kNoFixedY,
                                   0,
                                   70,
                                   -20,
                                   true};

std::string folderOf(int index) {
    return "DATA/Level_" + std::to_string(index) + "/";
}

void deleteImage(DOB_IMAGE img) {
    if (img > 0)
        DOB_ImageDelete(img);
}

}  // namespace

int CaughtHunterFolder(int level) {
    if (level == 6 || level == 7)
        return 6;
    return level == 9 ? 9 : 0;
}

void CaughtSmallCrabAt(int level, int& x, int& y) {
    x = 277;
    y = 319;
    if (level == 6) {
        x = 350;
        y = 380;
    } else if (level == 7) {
        x = 400;
        y = 295;
    }
}

// For r of 0 or more, residues 0 to 25 of 50 bring the man. For example, r = 137 gives 37, so
// level 3 gets the bird and level 6 gets the fish.
Hunter CaughtHunterFor(int level, int r) {
    if (level >= 8 || r % 50 <= 25)
        return Hunter::Man;
    return level >= 6 ? Hunter::Fish : Hunter::Bird;
}

HunterMotion CaughtMotion(int level, Hunter hunter) {
    if (hunter == Hunter::Bird) {
        HunterMotion m = kBirdMotion;
        if (level == 5)
            m.extraDelayMs = 30;
        return m;
    }
    if (hunter == Hunter::Fish) {
        HunterMotion m = kFishMotion;
        if (level == 7) {
            m.startY = 81;
            m.approachX = 220;
        }
        return m;
    }
    HunterMotion m = kManMotion;
    // On levels 6 and 7 the man takes the crab at a fixed height and is held at holdY while
    // taking.
    if (level == 6 || level == 7) {
        m.startY = level == 6 ? 188 : 103;
        m.approachX = level == 6 ? 220 : 270;
        m.takeDx = 44;
        m.takeFixedY = level == 6 ? 220 : 135;
        m.holdY = level == 6 ? 192 : 107;
        m.afterDx = 40;
    } else if (level == 8) {
        m.afterDy = 15;
    } else if (level == 9) {
        m.startY = 138;
        m.takeDx = 28;
        m.takeDy = 19;
    }
    return m;
}

int ShowCaught(int level, DOB_IMAGE screen, int gameOverTune) {
    DOB_ImageFadeOut(screen, 25, 10, 50);
    DOB_MusicPlay(gameOverTune);
    const DOB_IMAGE danger = DOB_ImageLoad((folderOf(level) + "danger.jpg").c_str());
    const DOB_IMAGE smallCrab = DOB_ImageLoad("DATA/crab_small.gif");
    // GameRandomNext is drawn only below level 8, where CaughtHunterFor uses it, so the random
    // sequence does not advance on levels 8 and 9.
    const int r = level < 8 ? GameRandomNext() : 0;
    const HunterMotion m = CaughtMotion(level, CaughtHunterFor(level, r));
    const std::string folder = folderOf(CaughtHunterFolder(level));
    AnimStrip moving, taking;
    moving.Load(folder + m.moving, m.movingFrames, kStripWhole, kStripWhole);
    taking.Load(folder + m.taking, m.takingFrames, kStripWhole, kStripWhole);
    int crabX = 0, crabY = 0;
    CaughtSmallCrabAt(level, crabX, crabY);

    // Starting one frame width left of 0 brings the strip in from outside the left edge; with no
    // picture loaded the width is 0 and x starts at 0.
    double x = m.fromLeft ? -moving.frameWidth() : m.startX;
    double y = m.startY;
    double dx = m.dx, dy = m.dy;
    bool catchScreenDue = true;
    bool taken = false;
    int takingDraws = 0;
    while ((x < m.targetX && dx > 0) || (x > m.targetX && dx < 0)) {
        DOB_ImageDraw(screen, 0, 0, danger);
        if (m.hunter != Hunter::Man)
            DOB_Sleep(m.extraDelayMs);
        // The bird comes from the right, so it approaches while x >= 255; the man and the fish
        // approach while x < 170 or their level's approachX.
        const bool approaching = m.approachBelow ? x < m.approachX : x >= m.approachX;
        if (approaching) {
            DOB_ImageDraw(screen, crabX, crabY, smallCrab);
            moving.DrawNext(screen, static_cast<int>(x), static_cast<int>(y));
        } else if (taken) {
            moving.DrawNext(screen, static_cast<int>(x), static_cast<int>(y));
        } else {
            if (m.holdY != kNoFixedY)
                y = m.holdY;
            const int ty =
                m.takeFixedY != kNoFixedY ? m.takeFixedY : static_cast<int>(y) + m.takeDy;
            // A strip that never completes its cycle (no picture) still lets
            // the hunter go after as many frames as the cycle has.
            const bool cycleDone = taking.DrawNext(screen, static_cast<int>(x) + m.takeDx, ty) ||
                                   ++takingDraws >= m.takingFrames;
            // Cancels the x += dx at the loop's end, so the hunter stands still while the taking
            // strip plays.
            x -= dx;
            // After taking, the moving strip restarts at resumeFrame from the shifted position.
            // The fish and the bird also reverse dy, so they climb back while leaving, for example
            // 3 becomes -3.
            if (cycleDone) {
                moving.setCurrent(m.resumeFrame);
                x += m.afterDx;
                y += m.afterDy;
                if (m.flipDy)
                    dy = -dy;
                taken = true;
            }
        }
        const int32_t e = DOB_EventGet();
        // Quit stops the walk but keeps the catch screen due; the select or escape key skips it;
        // the pause key stops the walk only on level 0.
        if (e == kEvQuit)
            break;
        if (e == kEvSelectKey || e == kEvEscapeKey) {
            catchScreenDue = false;
            break;
        }
        if (e == kEvPauseKey && level == 0)
            break;
        DOB_Sleep(60);
        x += dx;
        y += dy;
    }
    // Redraws the danger picture without the hunter, and the catch screen then darkens it.
    DOB_ImageDraw(screen, 0, 0, danger);
    const int result = catchScreenDue ? ShowCatchScreen(screen) : 0;
    // The tune is stopped only after the catch screen, so it plays on through it.
    DOB_MusicStop(gameOverTune);
    deleteImage(danger);
    deleteImage(smallCrab);
    moving.Delete();
    taking.Delete();
    return result;
}

}  // namespace quillo
