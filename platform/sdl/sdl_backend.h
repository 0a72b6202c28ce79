#pragma once
// The real window on SDL2: a "Quillo" window whose drawable area shows the
// 640 x 480 RGB 5-6-5 frame pixel for pixel (or scaled by a whole number in
// full screen and with a larger window), the keyboard as virtual keys, the
// pointer in frame coordinates, focus and minimise, system cursors, message
// boxes and the browser, the crab icon, and game controllers as keys.
//
// Every SDL call runs on the window thread (the thread that created the
// backend); other threads only call wake().

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_layout.h"
#include "platform/gamepad.h"
#include "platform/window_backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct _SDL_GameController;
union SDL_Event;

namespace quillo {

class SdlBackend final : public WindowBackend {
  public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL's video side for this window and keeps it started: create()
    // opens the window on it without starting it again. False (with the
    // reason in *why) when there is no display to open a window on. Once is
    // enough; a later call says true at once.
    bool startVideo(std::string* why);
    // Whether SDL's video side can start (it is stopped again).
    static bool VideoAvailable(std::string* why);
    // Whether the device folder (/dev) holds a graphics device (a DRM card
    // or render node, an NVIDIA device). Without one the window draws with
    // SDL's software renderer from the start (unless SDL_RENDER_DRIVER or
    // SDL_FRAMEBUFFER_ACCELERATION asks SDL to choose).
    static bool GraphicsDevicePresent(const std::string& devDir);

    bool create(const WindowConfig& config) override;
    void destroy() override;
    void pump(MessageSink& sink, int timeoutMs) override;
    void wake() override;
    bool openDisplay(bool windowed) override;
    void closeDisplay() override;
    int present(const uint16_t* pixels) override;
    std::string lastError() const override { return error_; }
    int holdMs() override;
    int heldArrows() const override { return heldArrows_.load(std::memory_order_acquire); }
    void setHandCursor(bool hand) override;
    void minimize() override;
    void showMessage(const std::string& text, const std::string& caption) override;
    bool openUrl(const std::string& url) override;
    bool headless() const override { return false; }

    // The frame the window shows (last presented), 640 x 480 RGB 5-6-5.
    const std::vector<uint16_t>& shownFrame() const { return frame_; }
    // Where the frame sits in the drawable area now.
    FrameLayout layout() const;
    bool fullscreen() const { return fullscreen_; }
    // Whether the window is on the screen: only from its first frame on, so
    // that the first picture a player sees is the game's own.
    bool shown() const { return shown_; }
    // Frames put on the screen (refreshes), for checks and benchmarks.
    int refreshCount() const { return refreshes_; }
    // Draws the newest frame now if it has not been shown yet (window thread).
    void refreshNow();

  private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void translate(const SDL_Event& ev, MessageSink& sink);
    bool refreshDue(TimePoint now) const;
    int msUntilRefresh(TimePoint now) const;
    void refresh();
    void stopVideo();
    void stampFirstFrame();
    bool makeTexture();
    void keepWindowSize();
    void postPointer(MessageSink& sink, uint32_t msg, int wx, int wy);
    void snapshotKeys();
    void setIcon();
    void openPad(int deviceIndex);
    void closePad(int32_t instance, MessageSink& sink);
    void closePads();
    void translatePad(const SDL_Event& ev, MessageSink& sink);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    // Game controllers by SDL instance id; they reach the game as arrow and
    // action keys through pads_.
    std::map<int32_t, _SDL_GameController*> controllers_;
    GamepadMapper pads_;
    bool padsStarted_ = false;
    bool padsTried_ = false;
    // Read by wake() on any thread, which may post before the window exists.
    std::atomic<uint32_t> wakeEvent_{0};
    std::atomic<bool> wakePending_{false};
    std::atomic<int> heldArrows_{0};

    WindowConfig config_;
    bool videoStarted_ = false;
    bool displayOpen_ = false;
    bool hasFrame_ = false;  // a frame was presented: frame_ is the game's
    bool shown_ = false;
    bool fullscreen_ = false;
    std::vector<uint16_t> frame_;
    bool dirty_ = false;       // frame_ not yet on the screen
    bool unchanged_ = false;   // the last present equalled the frame before
    bool frozen_ = false;      // debugging freeze (F12) is on
    int suppressedUp_ = 0;     // scancode whose release ends Alt+Enter
    std::string renderError_;  // a failed refresh, reported by the next present
    std::string error_;
    int refreshes_ = 0;
    bool stamped_ = false;  // the first frame that is not black was stamped
    std::chrono::microseconds period_{16667};
    TimePoint lastRefresh_{};
    TimePoint lastAnswer_{};  // when the last present was answered (or will be)
};

}  // namespace quillo
