#pragma once
// Window messages exchanged between the platform window, the window thread's
// message handler and the game thread. The numbers follow the classic desktop
// message numbers the game's own private messages (1025..1028) sit beside.

#include <cstdint>

namespace quillo {

enum class Msg : uint32_t {
    None = 0,
    Destroy = 0x0002,
    Size = 0x0005,
    SetFocus = 0x0007,
    KillFocus = 0x0008,
    Paint = 0x000F,
    Close = 0x0010,  // the close box: destroys the window
    KeyDown = 0x0100,
    KeyUp = 0x0101,
    Command = 0x0111,
    Timer = 0x0113,  // present request (a = 0) from the game thread
    MouseMove = 0x0200,
    LButtonDown = 0x0201,
    PresentEnable = 1025,
    RawKeyOn = 1026,
    RawKeyOff = 1027,
    GameEnded = 1028,
    // Debugging aid: a = 1 freezes the picture (no presents, game thread held,
    // the frame shown is written out), a = 0 lets the game go on.
    DebugFreeze = 0x8001,
};

// Size message kinds (first parameter of Msg::Size).
enum SizeKind : int64_t {
    kSizeRestored = 0,
    kSizeMinimized = 1,
    kSizeMaximized = 2,
    kSizeMaxHide = 4,
};

// Command of the display-mode switch (Alt+Enter, or maximising the window).
constexpr int64_t kCmdToggleDisplayMode = 40001;

// Mouse messages carry the pointer position in a = x, b = y; a MouseMove
// whose a is kMouseRecheck asks for the hover test at the stored position.
constexpr int64_t kMouseRecheck = -1;

struct WindowMessage {
    Msg id = Msg::None;
    int64_t a = 0;
    int64_t b = 0;
};

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // Appends a message to the window thread's queue; any thread.
    virtual void post(const WindowMessage& m) = 0;
};

}  // namespace quillo
