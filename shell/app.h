#pragma once
// Process start and shutdown around one game thread: the window, the display,
// the game thread, the message loop, and the shutdown order.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/window_backend.h"
#include "shell/window_core.h"

namespace quillo {

// A game in two steps: the start loads and builds without showing anything
// and returns the game itself, which runs once the window shows frames.
using GameStart = std::function<std::function<void()>()>;

class Application {
  public:
    Application(WindowBackend& backend, Clock& clock);
    ~Application();

    WindowCore& core() { return core_; }

    // Runs the program on the calling thread, which becomes the window thread:
    // starts the game thread, which runs `start` while this thread creates
    // the window and the display, then the game `start` returned once they
    // are up (never when they fail); runs the message loop until the window
    // closes, and shuts down. Returns the process exit code.
    int run(const GameStart& start, const WindowConfig& config);
    // The same with nothing to do before the window is up.
    int run(const std::function<void()>& play, const WindowConfig& config);

  private:
    void shutdown();
    // The window thread tells the game whether the window is up (once).
    void windowUp(bool up);
    // Game thread: waits for windowUp(); its answer.
    bool waitForWindow();

    WindowBackend& backend_;
    Clock& clock_;
    WindowCore core_;
    std::thread game_;
    std::mutex windowMutex_;
    std::condition_variable windowCv_;
    enum class WindowState { Pending, Up, Failed } windowState_ = WindowState::Pending;
};

}  // namespace quillo
