#pragma once
// The platform's window: what the window thread needs from SDL (or from the
// headless stand-in used for scripted runs and tests).
//
// Everything here is called on the window thread, except wake(), which any
// thread may call to make a waiting pump() return.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_message.h"

namespace quillo {

struct WindowConfig {
    std::string title = "Quillo";
    bool fullscreen = false;       // start in desktop full screen
    int scale = 1;                 // window size as a multiple of 640 x 480
    bool debugFreezeKey = false;   // F12 freezes and thaws the picture (debugging)
    std::vector<uint8_t> iconPng;  // the window's icon as a PNG picture; empty: none
    // Prints "first-frame-ns N" on stdout once the first frame that is not
    // all black is on the screen, N the monotonic clock in nanoseconds (for
    // measuring the start-up: tools/measure_startup.py).
    bool stampFirstFrame = false;
};

class WindowBackend {
  public:
    virtual ~WindowBackend() = default;

    // Creates and shows the window. False: start-up ends without a message.
    virtual bool create(const WindowConfig& config) = 0;
    virtual void destroy() = 0;

    // Collects the platform's pending input and window events as messages
    // posted to the sink; waits up to timeoutMs for the first one (0: do not
    // wait, negative: until an event arrives or wake() is called).
    virtual void pump(MessageSink& sink, int timeoutMs) = 0;
    virtual void wake() = 0;

    // Opens the frame output in windowed or full-screen mode; closes it.
    virtual bool openDisplay(bool windowed) = 0;
    virtual void closeDisplay() = 0;
    // Shows one 640 x 480 RGB 5-6-5 frame (pitch 1280 bytes). Returns 0, or a
    // negative code when the frame could not be shown (lastError() tells why).
    virtual int present(const uint16_t* pixels) = 0;
    virtual std::string lastError() const = 0;
    // After a present: how many milliseconds the window may keep the sender
    // waiting because the frame equals the one already shown and came sooner
    // than the screen refreshes (so a screen that only waits for input does
    // not keep a core busy, while a sender that sleeps between its frames
    // keeps its own pace). 0: answer at once.
    virtual int holdMs() { return 0; }
    // The held arrow keys as the keyboard reports them (bit vk - 37 for the
    // virtual keys 37..40), or -1 when the platform does not know.
    virtual int heldArrows() const { return -1; }

    virtual void setHandCursor(bool hand) = 0;
    virtual void minimize() = 0;
    virtual void showMessage(const std::string& text, const std::string& caption) = 0;
    // Hands an address to the desktop's browser; never through a shell.
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool headless() const = 0;
};

}  // namespace quillo
