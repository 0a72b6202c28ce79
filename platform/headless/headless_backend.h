#pragma once
// A window without a screen, for scripted runs, CI and tests: presents copy
// the frame into memory and are counted; input arrives as posted messages.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gamepad.h"
#include "platform/window_backend.h"

namespace quillo {

class HeadlessBackend final : public WindowBackend {
  public:
    bool create(const WindowConfig& config) override;
    void destroy() override;
    void pump(MessageSink& sink, int timeoutMs) override;
    void wake() override;
    bool openDisplay(bool windowed) override;
    void closeDisplay() override;
    int present(const uint16_t* pixels) override;
    std::string lastError() const override { return error_; }
    int holdMs() override;
    void setHandCursor(bool hand) override { handCursor_ = hand; }
    void minimize() override;
    void showMessage(const std::string& text, const std::string& caption) override;
    bool openUrl(const std::string& url) override;
    bool headless() const override { return true; }
    int heldArrows() const override { return keyboardArrows_.load(std::memory_order_acquire); }

    // What the window showed.
    int presentCount() const { return presents_; }
    const std::vector<uint16_t>& lastFrame() const { return frame_; }
    bool handCursor() const { return handCursor_; }
    bool displayOpen() const { return displayOpen_; }
    bool windowed() const { return windowed_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    const std::vector<std::string>& messages() const { return messages_; }

    // A game controller, read as the SDL window reads one: its buttons and
    // stick arrive as the keys they stand for (any thread).
    void padButton(int pad, PadButton b, bool down);
    void padAxis(int pad, PadAxis a, int value);
    void padRemoved(int pad);

    // The held arrow keys as a keyboard would report them (bits as
    // heldArrows()); -1 (the default): no keyboard to ask (any thread).
    void setKeyboardArrows(int bits) { keyboardArrows_.store(bits, std::memory_order_release); }

    // Makes the next present fail with this reason (tests of the failure path).
    void failNextPresent(std::string reason) { failNext_ = std::move(reason); }
    // A frame equal to the one before waits for the next tick (of periodMs)
    // of this clock instead of being answered at once, as a screen would
    // refresh: a run whose picture stands still rests (off by default).
    void restOnUnchangedFrames(Clock* clock, int periodMs) {
        restClock_ = clock;
        restPeriodMs_ = periodMs;
    }

    // Refuse to create the window / open the display.
    bool refuseWindow = false;
    bool refuseDisplay = false;
    // Runs inside create(), as the making of a real window takes its time.
    std::function<void()> whileCreating;
    // Echo message boxes to stderr (on by default; tests may silence them).
    bool echoMessages = true;

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::vector<WindowMessage> pending_;
    GamepadMapper pads_;  // guarded by m_
    template <class F>
    void fromPad(F&& feed);

    int presents_ = 0;
    std::vector<uint16_t> frame_;
    bool handCursor_ = false;
    bool displayOpen_ = false;
    bool windowed_ = true;
    std::vector<std::string> urls_;
    std::vector<std::string> messages_;
    bool unchanged_ = false;
    std::atomic<int> keyboardArrows_{-1};
    Clock* restClock_ = nullptr;
    int restPeriodMs_ = 0;
    std::string failNext_;
    std::string error_;
};

}  // namespace quillo
