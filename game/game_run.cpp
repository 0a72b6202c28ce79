// The play loop: input, the crab's step, the gauges, the three ways a level
// ends (caught, time out, target), and the frame.

#include "game/game_run.h"

#include <cstdint>

#include "audio/audio.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "game/caught.h"
#include "game/crab.h"
#include "game/gauges.h"
#include "game/modal/high_scores.h"
#include "game/screens_play.h"
#include "game/tally.h"

namespace quillo {

namespace {

// Completing level index 9 wins the game, since 9 + 1 reaches this count.
constexpr int kLevelCount = 10;
// Same bit as kInputHide in crab.h.
constexpr int kHideInput = 0x20;

// One game from level 0 to its end.
class PlayRun {
  public:
    explicit PlayRun(GameSession& game) : g_(game) {}

    // Level 0 is loaded before the first event is read, and the level is always freed before the
    // observer gets the result.
    int run() {
        GameLoadLevel(g_, 0);
        enter("play");
        // The first event is read outside the loop, so a quit at once skips play entirely and
        // gives -1.
        int32_t e = DOB_EventGet();
        int input = DOB_KeyStateGet(e);
        if (e == kEvQuit)
            result_ = -1;
        else
            playUntilTheEnd(e, input);
        leave("play");
        GameFreeLevel(g_);
        if (g_.observer)
            g_.observer->result(result_, total_);
        // High scores appear only after caught, time out or game won, never after a quit, the
        // leave dialog or a pause that returned -1.
        if (result_ != -1 && showHighScores_) {
            enter("high scores");
            int32_t score = total_;
            ShowHighScores(0, &score, g_.menuSounds);
            leave("high scores");
        }
        return result_;
    }

  private:
    enum class Next { Play, End };

    void playUntilTheEnd(int32_t e, int input) {
        // Per frame: keys, pilot, crab input and step, gauges, speed, observer, end checks, then
        // drawing and the next event.
        for (;;) {
            if (handleKey(e, input) == Next::End)
                return;
            if (g_.pilot)
                input = g_.pilot->input(g_, input);
            g_.crab->CrabSetInput(input);
            g_.crab->CrabUpdate();
            g_.gauges->Update();
            // Energy is truncated to int, so any value below 1 slows the crab to 0.8.
            g_.crab->setSpeedFactor(static_cast<int>(g_.gauges->Energy()) != 0 ? 1.0 : 0.8);
            if (g_.observer)
                g_.observer->frame(g_);
            if (checkEnd() == Next::End)
                return;
            GameDrawFrame(g_);
            e = DOB_EventGet();
            input = DOB_KeyStateGet(e);
            if (e == kEvQuit) {
                result_ = -1;
                return;
            }
        }
    }

    // Keys that stop play for a while: C replaces the frame's input.
    Next handleKey(int32_t e, int& input) {
        if (EventType(e) != DOB_EVENT_KEYDOWN)
            return Next::Play;
        // The low 16 bits hold the key code.
        switch (e & 0xFFFF) {
            case DOB_KEY_HIDE:
                input = kHideInput;
                break;
            case DOB_KEYC: {
                DOB_TimePause();
                DOB_IdleSet();
                enter("leave dialog");
                const bool leaving = DialogLeave(kLeaveFormPlay, g_.menuSounds) != 0;
                leave("leave dialog");
                if (leaving)
                    return Next::End;
                DOB_IdleClear();
                DOB_TimeResume();
                break;
            }
            case DOB_KEY_PAUSE:
                DOB_TimePause();
                DOB_IdleSet();
                enter("pause");
                // The pause screen's result is kept as the run's result; -1 ends the run.
                result_ = ShowPause(g_.tunes[kTunePause]);
                leave("pause");
                DOB_IdleClear();
                DOB_TimeResume();
                if (result_ == -1)
                    return Next::End;
                break;
            default:
                break;
        }
        return Next::Play;
    }

    // Caught before time out before target, in one frame.
    Next checkEnd() {
        CGauges& gauges = *g_.gauges;
        // Danger is truncated to int, so only a value from 100 up to 101 counts as caught.
        if (static_cast<int>(gauges.Danger()) == 100) {
            DOB_SoundPlay(g_.sounds[kSoundCry]);
            enter("caught");
            result_ = ShowCaught(g_.levelIndex, DOB_ImageGetScreen(), g_.tunes[kTuneGameOver]);
            leave("caught");
            showHighScores_ = true;
            return Next::End;
        }
        if (gauges.TimeLeft() == 0) {
            DOB_IdleSet();
            enter("game over");
            result_ = ShowGameOver(g_.tunes[kTuneGameOver]);
            leave("game over");
            DOB_IdleClear();
            showHighScores_ = true;
            return Next::End;
        }
        // Checked last, so a frame that is both caught and on target counts as caught.
        if (gauges.Points() >= gauges.Target())
            return levelComplete();
        return Next::Play;
    }

    Next levelComplete() {
        // Points go into the total before the screen shows it; the whole seconds left are added
        // afterwards. For example, 120 points and 45300 ms left show 120 and 45, and the total
        // grows by 165.
        total_ += g_.gauges->Points();
        const int seconds = static_cast<int>(g_.gauges->TimeLeft() / 1000);
        enter("level complete");
        result_ = ShowLevelComplete(total_, seconds, g_.tunes[kTuneWinLevel]);
        leave("level complete");
        total_ += seconds;
        if (result_ == -1)
            return Next::End;
        DOB_IdleSet();
        GameFreeLevel(g_);
        // For example, index 9 gives 10, which is not below 10, so the game-won screen follows
        // instead of a load.
        if (g_.levelIndex + 1 >= kLevelCount) {
            enter("game won");
            result_ = ShowGameWon(g_.tunes[kTuneWinGame]);
            leave("game won");
            showHighScores_ = true;
            return Next::End;
        }
        GameLoadLevel(g_, g_.levelIndex + 1);
        return Next::Play;
    }

    void enter(const char* screen) {
        if (g_.observer)
            g_.observer->screen(screen, true);
    }
    void leave(const char* screen) {
        if (g_.observer)
            g_.observer->screen(screen, false);
    }

    GameSession& g_;
    int total_ = 0;
    int result_ = 0;
    bool showHighScores_ = false;
};

}  // namespace

// A fresh PlayRun per call, so total_ and the flags start from zero for each game.
int GameRun(GameSession& game) {
    return PlayRun(game).run();
}

}  // namespace quillo
