#pragma once
// The event queue and the input vocabulary: every key press, release, focus
// loss and click reaches the game as a 32-bit event code.

#include <cstdint>
#include <string>

#include "platform/virtual_keys.h"

namespace quillo {

// Event types (high bits) and codes (low 16 bits).
constexpr int32_t DOB_EVENT_KEYDOWN = 0x10000;
constexpr int32_t DOB_EVENT_KEYUP = 0x20000;
constexpr int32_t DOB_EVENT_SYSTEM = 0x1000000;
constexpr int32_t DOB_EVENT_TYPE_MASK = static_cast<int32_t>(0xFFFF0000u);

constexpr int32_t DOB_UP = 129;
constexpr int32_t DOB_DOWN = 130;
constexpr int32_t DOB_LEFT = 131;
constexpr int32_t DOB_RIGHT = 132;
constexpr int32_t DOB_SELECT = 133;
constexpr int32_t DOB_KEY_HIDE = 146;   // the C key
constexpr int32_t DOB_KEY_PAUSE = 147;  // B or P, and focus loss
constexpr int32_t DOB_KEYC = 148;       // Esc
constexpr int32_t DOB_HOVER = 149;      // the pointer entered a standard region
constexpr int32_t DOB_MOUSESTANDART = 256;
constexpr int32_t VESKO_SITE_FEEDBACK_SHOW = 2;
constexpr int32_t DOB_CODE_QUIT = 257;
constexpr int32_t DOB_CODE_LEAVE_RUN = 260;

// Composite codes the game tests often.
constexpr int32_t kEvSelectKey = DOB_EVENT_KEYDOWN | DOB_SELECT;              // 0x10085
constexpr int32_t kEvPauseKey = DOB_EVENT_KEYDOWN | DOB_KEY_PAUSE;            // 0x10093
constexpr int32_t kEvEscapeKey = DOB_EVENT_KEYDOWN | DOB_KEYC;                // 0x10094
constexpr int32_t kEvQuit = DOB_EVENT_SYSTEM | DOB_CODE_QUIT;                 // 0x1000101
constexpr int32_t kEvLeaveRun = DOB_EVENT_SYSTEM | DOB_CODE_LEAVE_RUN;        // 0x1000104
constexpr int32_t kEvFeedback = DOB_EVENT_SYSTEM | VESKO_SITE_FEEDBACK_SHOW;  // 0x1000002

// "DOB_EVENT_USER" n as a type value.
constexpr int32_t DobEventUser(int n) {
    return static_cast<int32_t>((0x1000u | static_cast<uint32_t>(n)) << 16);
}

inline int32_t EventType(int32_t ev) {
    return ev & DOB_EVENT_TYPE_MASK;
}
inline int32_t EventCode(int32_t ev) {
    return ev & 0xFFFF;
}

// The key-code record handed to the help viewer: select first, exit eighth.
struct DobKeyCodes {
    int32_t values[8];
};

// Name parsers of the mouse-region description; both throw the text
// "Mouse events parsing. Unknown message type." for an unknown name.
int32_t ParseEventTypeName(const std::string& name);
int32_t ParseEventCodeName(const std::string& name);

// Keyboard mapping state of the window thread.
class KeyMapper {
  public:
    enum class Action { None, Post, CloseWindow };
    struct Result {
        Action action = Action::None;
        int32_t event = 0;
    };
    Result keyDown(int vkey, bool rawMode);
    Result keyUp(int vkey);
    int lastMappedKey() const { return last_; }

  private:
    int last_ = -1;
};

// Clears the queue (engine reset only; the game never clears it).
void EventQueueClear();
size_t EventQueueSize();

// Raw keys on: every key reaches the game as DOB_EVENT_KEYDOWN + its virtual
// key, unmapped (name entry); off: the usual mapping again.
void SetRawKeys(bool on);
// True while the pointer is over a standard region (the hand cursor shows).
bool PointerOverRegion();

}  // namespace quillo

// Engine calls.
int32_t DOB_EventGet();
void DOB_EventPost(int32_t code);
void DOB_EventPostPair(int32_t type, int32_t code);
int32_t DOB_KeyStateGet(int32_t lastEvent);
const quillo::DobKeyCodes* DOB_KeyCodesGet();
