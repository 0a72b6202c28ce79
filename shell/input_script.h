#pragma once
// Input scripts: the player's input as text, played into the window thread
// of a headless run (--script) or written from a real window (--record).
//
// One step a line; '#' starts a comment; blank lines are skipped:
//
//   p120 down right     at the 120th presented frame, press and hold Right
//   p126 up right       release it
//   t5000 press enter   once the clock has run 5000 ms: Enter down, then up
//   p300 move 320 240   the pointer to (320, 240) of the 640 x 480 frame
//   p301 click 320 240  the pointer there and the left button pressed
//   p400 focus-out      the window loses the focus (and p401 focus-in)
//   p900 close          the close box
//
// A step waits for its moment and for every step before it, and is played
// right after the frame that reaches the moment, before the game goes on.
// Keys are named (left right up down enter space esc c b p y f1 f12) or
// given as virtual-key numbers. When the last step has been played the
// window closes at the next frame, so a script always ends its run.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window_message.h"

namespace quillo {

struct ScriptStep {
    bool byTime = false;  // t<ms> (else p<frames>)
    uint64_t at = 0;
    std::vector<WindowMessage> messages;
};

// Parses a script; on a bad line returns false with a message naming it.
bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error);

// One message as a script line at present count `frame`; empty for messages
// that are not input.
std::string ScriptLine(uint64_t frame, const WindowMessage& m);

class WindowCore;
class Clock;

// Plays a script into a window: call presented() after every frame shown.
class ScriptPlayer {
  public:
    ScriptPlayer(std::vector<ScriptStep> steps, WindowCore& core, Clock& clock);
    void presented();
    bool finished() const { return next_ > steps_.size(); }

  private:
    std::vector<ScriptStep> steps_;
    WindowCore& core_;
    Clock& clock_;
    uint32_t start_;
    uint64_t frames_ = 0;
    size_t next_ = 0;
};

// Writes the player's input as a script: input() for every window message,
// presented() after every frame shown.
class InputRecorder {
  public:
    explicit InputRecorder(std::FILE* out) : out_(out) {}
    void input(const WindowMessage& m);
    void presented() { ++frames_; }

  private:
    std::FILE* out_;
    uint64_t frames_ = 0;
};

}  // namespace quillo
