/*
 * Wraps an Application over a headless backend and a virtual or real clock. Each input helper
 * becomes one or more window messages injected into the application's WindowCore, and the hooks
 * are stored on that core for the window thread to call.
 */
#include "shell/harness.h"

#include "engine/lifecycle.h"

namespace quillo {

HeadlessSession::HeadlessSession(bool virtualClock)
    : clock_(virtualClock ? MakeVirtualClock() : MakeRealClock()) {
    // The engine is reset on both ends of a session, so each session starts from a reset engine
    // whatever the one before left behind.
    EngineResetAll();
    backend_.echoMessages = false;
    app_ = std::make_unique<Application>(backend_, *clock_);
}

HeadlessSession::~HeadlessSession() {
    // The Application goes before the second reset, while backend_ and the clock it refers to
    // still exist.
    app_.reset();
    EngineResetAll();
}

int HeadlessSession::run(const std::function<void()>& game) {
    return app_->run(game, WindowConfig{});
}

int HeadlessSession::run(const GameStart& start) {
    return app_->run(start, WindowConfig{});
}

void HeadlessSession::onPresent(std::function<void(int frame)> fn) {
    // The frame number is the backend's present count when the hook runs; `this` is captured, so
    // the session must outlive the run.
    app_->core().onPresented = [this, fn = std::move(fn)] { fn(backend_.presentCount()); };
}

void HeadlessSession::onIdle(std::function<void()> fn) {
    app_->core().onIdle = std::move(fn);
}

void HeadlessSession::keyDown(int vkey) {
    send({Msg::KeyDown, vkey, 0});
}
void HeadlessSession::keyUp(int vkey) {
    send({Msg::KeyUp, vkey, 0});
}
void HeadlessSession::press(int vkey) {
    keyDown(vkey);
    keyUp(vkey);
}
void HeadlessSession::mouseMove(int x, int y) {
    send({Msg::MouseMove, x, y});
}
void HeadlessSession::click(int x, int y) {
    // The pointer moves first, so the button press lands at (x, y); no button-up message is sent.
    mouseMove(x, y);
    send({Msg::LButtonDown, x, y});
}
void HeadlessSession::killFocus() {
    send({Msg::KillFocus, 0, 0});
}
void HeadlessSession::setFocus() {
    send({Msg::SetFocus, 0, 0});
}
void HeadlessSession::minimize() {
    send({Msg::Size, kSizeMinimized, 0});
}
void HeadlessSession::restore() {
    send({Msg::Size, kSizeRestored, 0});
}
void HeadlessSession::maximize() {
    send({Msg::Size, kSizeMaximized, 0});
}
void HeadlessSession::toggleDisplayMode() {
    send({Msg::Command, kCmdToggleDisplayMode, 0});
}
void HeadlessSession::closeWindow() {
    send({Msg::Close, 0, 0});
}

}  // namespace quillo
