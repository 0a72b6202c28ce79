#include "shell/app.h"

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

int Application::run(const std::function<void()>& play, const WindowConfig& config) {
    if (!backend_.create(config))
        return 0;
    core_.setWindowed(!config.fullscreen);
    if (DOB_DisplayStart(!config.fullscreen) != 0) {
        backend_.showMessage("DirectDraw init failed. The sample will now exit. ",
                             "DirectDraw Sample");
        backend_.destroy();
        return 0;
    }
    core_.setDisplayRunning(true);
    game_ = std::thread([play] { GameThreadMain(play); });
    core_.run();
    shutdown();
    return 0;
}

void Application::shutdown() {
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
