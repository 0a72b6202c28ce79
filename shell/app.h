#pragma once
// Process start and shutdown around one game thread: the window, the display,
// the game thread, the message loop, and the shutdown order.

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/window_backend.h"
#include "shell/window_core.h"

namespace quillo {

class Application {
  public:
    Application(WindowBackend& backend, Clock& clock);
    ~Application();

    WindowCore& core() { return core_; }

    // Runs the program on the calling thread, which becomes the window thread:
    // creates the window and the display, starts the game thread with `play`
    // as its game, runs the message loop until the window closes, and shuts
    // down. Returns the process exit code.
    int run(const std::function<void()>& play, const WindowConfig& config);

  private:
    void shutdown();

    WindowBackend& backend_;
    Clock& clock_;
    WindowCore core_;
    std::thread game_;
};

}  // namespace quillo
