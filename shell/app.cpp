#include "shell/app.h"

#include <cstdio>
#include <string>

#include "engine/core.h"
#include "gfx/display.h"
#include "shell/lifecycle.h"

namespace quillo {

Application::Application(WindowBackend& backend, Clock& clock)
    : backend_(backend), clock_(clock), core_(backend, clock) {
    EngineState& e = Engine();
    e.clock = &clock_;
    e.window = &core_;
    DisplaySetOutput(&backend_);
}

Application::~Application() {
    if (game_.joinable()) {
        windowUp(false);
        RequestGameThreadStop();
        core_.releaseGameThread();
        game_.join();
    }
    EngineState& e = Engine();
    if (e.window == &core_)
        e.window = nullptr;
    if (e.clock == &clock_)
        e.clock = nullptr;
    DisplaySetOutput(nullptr);
}

namespace {

// One line on stderr for a failure that ends the program; the status to end
// with.
int ended(const char* what, const std::string& why) {
    std::fprintf(stderr, "quillo: %s: %s\n", what, why.empty() ? "no reason given" : why.c_str());
    return 1;
}

}  // namespace

int Application::run(const std::function<void()>& play, const WindowConfig& config) {
    return run(GameStart([play] { return play; }), config);
}

void Application::windowUp(bool up) {
    {
        std::lock_guard<std::mutex> lk(windowMutex_);
        if (windowState_ != WindowState::Pending)
            return;
        windowState_ = up ? WindowState::Up : WindowState::Failed;
    }
    windowCv_.notify_all();
}

bool Application::waitForWindow() {
    std::unique_lock<std::mutex> lk(windowMutex_);
    windowCv_.wait(lk, [&] { return windowState_ != WindowState::Pending; });
    return windowState_ == WindowState::Up;
}

int Application::run(const GameStart& start, const WindowConfig& config) {
    // The game starts with the window, not after it: it builds and loads
    // while the window is being made, and plays once the window is up. The
    // game it returns is destroyed on its own thread, before the teardown.
    DisplayPrepare();
    game_ = std::thread([this, start] {
        GameThreadMain([this, &start] {
            std::function<void()> play = start();
            if (waitForWindow())
                play();
        });
    });
    if (!backend_.create(config)) {
        std::string why = backend_.lastError();
        shutdown();
        return ended("cannot create the window", why);
    }
    core_.setWindowed(!config.fullscreen);
    if (DOB_DisplayStart(!config.fullscreen) != 0) {
        backend_.showMessage("DirectDraw init failed. The sample will now exit. ",
                             "DirectDraw Sample");
        std::string why = backend_.lastError();
        shutdown();
        return ended("cannot show the game in the window", why);
    }
    core_.setDisplayRunning(true);
    windowUp(true);
    core_.run();
    shutdown();
    if (!core_.failure().empty())
        return ended("the window failed", core_.failure());
    return 0;
}

void Application::shutdown() {
    windowUp(false);  // a game still waiting for the window never plays
    core_.stopPresenting();
    // A game thread still inside the game is stopped at its next stop point;
    // it never holds an engine lock there, so the teardown below cannot wait
    // on one.
    if (Engine().teardownDone.load() == 0)
        RequestGameThreadStop();
    core_.releaseGameThread();
    if (game_.joinable())
        game_.join();
    if (Engine().teardownDone.load() == 0)
        EngineTeardown();
    if (core_.displayRunning()) {
        DOB_DisplayStop();
        core_.setDisplayRunning(false);
    }
    backend_.destroy();
}

}  // namespace quillo
