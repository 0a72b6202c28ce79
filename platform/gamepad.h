#pragma once
// Game controllers as the keyboard: each pad's d-pad and left stick are the
// arrow keys (held while pushed, so the crab walks as with held arrows), A is
// Enter (select, jump), B is C (hide), Start is P (pause) and Back is Esc.
// The window sides (SDL, headless) feed their pads' buttons and stick here and
// pass the key messages on; a player without a pad never reaches this code.

#include <cstdint>
#include <map>

#include "platform/window_message.h"

namespace quillo {

enum class PadButton { A, B, Start, Back, Up, Down, Left, Right, Other };
enum class PadAxis { LeftX, LeftY, Other };

class GamepadMapper {
  public:
    // A button of pad `pad` went down or up.
    void button(int pad, PadButton b, bool down, MessageSink& sink);
    // A stick axis of pad `pad` moved to value (-32768..32767; down and right
    // are positive).
    void axis(int pad, PadAxis a, int value, MessageSink& sink);
    // The pad was unplugged: whatever it held is released.
    void removed(int pad, MessageSink& sink);

    // The arrows the pads hold now (bit vk - 37, like the keyboard's).
    int heldArrows() const { return held_; }

    // A stick counts as pushed past kStickOn and as let go below kStickOff,
    // so a stick resting near the middle does not flicker.
    static constexpr int kStickOn = 16000;
    static constexpr int kStickOff = 8000;

  private:
    struct Pad {
        int dpad = 0;   // arrow bits of the d-pad
        int stick = 0;  // arrow bits of the left stick
        int buttons = 0;
    };
    void stickAxis(Pad& p, int negBit, int posBit, int value);
    void update(MessageSink& sink);

    std::map<int, Pad> pads_;
    int held_ = 0;
};

}  // namespace quillo
