#pragma once
// Headless runs of the engine: a game function runs as the game thread over
// the headless window and (by default) the virtual clock, exactly as game code
// runs in the real program. The calling thread is the window thread.
//
//   quillo::HeadlessSession s;
//   s.onPresent([&](int frame) { if (frame == 3) s.keyDown(quillo::vk::Down); });
//   s.run([] {
//       DOB_PresentStart();
//       while (DOB_EventGet() != (0x10000 | 130)) {}
//   });
//   EXPECT_EQ(s.presentCount(), 3);
//
// Input methods called inside onPresent/onIdle (on the window thread) take
// effect before the game thread continues, so scripted runs are repeatable.
// Called from another thread they are queued for the window thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "shell/app.h"

namespace quillo {

class HeadlessSession {
  public:
    explicit HeadlessSession(bool virtualClock = true);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Runs `game` as the game thread (engine running before, teardown after)
    // and returns once the window side has shut down.
    int run(const std::function<void()>& game);
    // Runs a game in two steps (Application::run): `start` while the window
    // is being made, then the game it returns.
    int run(const GameStart& start);

    // Window-thread hooks: after each presented frame (numbered from 1), and
    // whenever the window thread has nothing left to do.
    void onPresent(std::function<void(int frame)> fn);
    void onIdle(std::function<void()> fn);

    // The player, as the platform window would report it.
    void keyDown(int vkey);
    void keyUp(int vkey);
    void press(int vkey);  // down, then up
    void mouseMove(int x, int y);
    void click(int x, int y);
    void killFocus();
    void setFocus();
    void minimize();
    void restore();
    void maximize();
    void toggleDisplayMode();
    void closeWindow();

    int presentCount() const { return backend_.presentCount(); }
    const std::vector<uint16_t>& lastFrame() const { return backend_.lastFrame(); }
    HeadlessBackend& backend() { return backend_; }
    WindowCore& core() { return app_->core(); }
    Clock& clock() { return *clock_; }

  private:
    void send(const WindowMessage& m) { app_->core().inject(m); }

    std::unique_ptr<Clock> clock_;
    HeadlessBackend backend_;
    std::unique_ptr<Application> app_;
};

}  // namespace quillo
