#pragma once
// The window thread's side of the program: its message queue, the handler of
// every window message, and the present protocol the game thread relies on.
//
// Messages reach the queue from the platform window (input, focus, size), from
// the game thread (present requests, the private messages) and from scripted
// runs. They are handled one at a time, in arrival order, on the window thread.
// A present request is synchronous: the game thread waits until the window
// thread has handled it.

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core.h"
#include "engine/events.h"
#include "platform/clock.h"
#include "platform/window_backend.h"
#include "shell/web_address.h"

namespace quillo {

class WindowCore final : public MessageSink, public WindowPort {
  public:
    WindowCore(WindowBackend& backend, Clock& clock);
    ~WindowCore() override;

    // MessageSink / WindowPort: any thread.
    void post(const WindowMessage& m) override;
    void sendPresent() override;

    // Handles a message now when called on the window thread, else posts it.
    void inject(const WindowMessage& m);

    // The message handler (window thread).
    void handle(const WindowMessage& m);

    // Runs the message loop on the calling thread until the window closes.
    void run();

    // Shutdown steps of the window side: no more presents, release any game
    // thread waiting on the window (present requests, the focus lock).
    void stopPresenting();
    void releaseGameThread();

    // Scripted runs: called on the window thread after each frame shown, and
    // whenever the queue has run empty.
    std::function<void()> onPresented;
    std::function<void()> onIdle;
    // Recording: called on the window thread with every message it handles.
    std::function<void(const WindowMessage&)> onMessage;
    // Debugging: called on the window thread once the picture is frozen.
    std::function<void()> onFrozen;
    // The player went away (the window lost the focus or was minimised:
    // true) or came back (false); called on the window thread at each change.
    std::function<void(bool away)> onAway;

    // Runs on game time (headless): while the game waits for the player at
    // its queue (the window lost the focus), nothing is presented, so nothing
    // would move the clock on, and a script's later steps (focus-in) would
    // never come. With a tick set, the window stands in for a screen that
    // keeps showing the last frame: every tickMs of game time counts as a
    // frame shown (onPresented). 0: off.
    void keepTimeWhileAway(int tickMs) { awayTickMs_ = tickMs; }

    void setFeedbackUrl(std::string url) { feedbackUrl_ = std::move(url); }
    void setWindowed(bool windowed) { windowed_ = windowed; }

    bool closing() const { return closing_; }
    bool windowed() const { return windowed_; }
    bool focused() const { return focus_; }
    bool rawKeyMode() const { return rawKeys_; }
    bool minimised() const { return minimised_; }
    bool presenting() const { return token_ != 0; }
    bool displayRunning() const { return displayRunning_; }
    void setDisplayRunning(bool on) { displayRunning_ = on; }
    bool onWindowThread() const { return std::this_thread::get_id() == windowThread_; }
    bool frozen() const { return frozen_; }
    // Why the window ended the program (a frame it could not show, a display
    // mode it could not start); empty when it did not.
    const std::string& failure() const { return failure_; }

  private:
    using Steady = std::chrono::steady_clock;
    struct Item {
        WindowMessage msg;
        uint64_t seq = 0;  // nonzero: a sender waits for it
    };
    struct Held {
        uint64_t seq;
        Steady::time_point until;
    };

    bool pop(Item& out);
    void complete(uint64_t seq);
    void present();
    void paint();
    void size(int64_t kind);
    void killFocus();
    // Presents the frames the game thread is waiting for, ahead of the queue.
    void answerWaitingPresents();
    void setFocus();
    // While the game waits for the player (focus lock held): drops the input
    // and, when the wait is for a feedback click's return with the window
    // still focused, ends it. False when nothing waits.
    bool dropWhileHeld();
    void openFeedbackPage();
    void switchDisplayMode();
    void keyDown(int vkey);
    void keyUp(int vkey);
    void mouseMove(int64_t x, int64_t y);
    void click(int64_t x, int64_t y);
    void destroy();
    void syncCursor();
    void debugFreeze(bool on);
    // Answers the held present requests whose time has come (all with `all`);
    // returns the milliseconds until the next one, or -1 when none is held.
    int releaseHeld(bool all);
    void syncHeldArrows();
    // A tick of game time while the game waits for the focus (see
    // keepTimeWhileAway); false when there is none to run.
    bool tickWhileAway();
    bool awayOnGameTime() const;

    WindowBackend& backend_;
    Clock& clock_;
    std::thread::id windowThread_;

    std::mutex m_;
    std::condition_variable done_;
    std::deque<Item> queue_;
    uint64_t nextSeq_ = 0;
    uint64_t doneSeq_ = 0;
    bool stopping_ = false;

    // Window-thread state.
    bool windowed_ = true;
    uint32_t token_ = 0;
    uint32_t nextToken_ = 0;
    bool presentationStarted_ = false;
    bool minimised_ = false;
    int busy_ = 0;
    bool focus_ = true;
    bool away_ = false;  // what onAway was last told
    void noteAway();
    bool windowHasFocus_ = true;    // as the platform window last reported it
    bool heldForFeedback_ = false;  // the focus lock is held for a feedback click
    bool toldNoFeedbackUrl_ = false;
    std::bitset<256> droppedKeys_;  // pressed while held: their releases drop too
    bool closing_ = false;
    bool quit_ = false;
    bool rawKeys_ = false;
    bool displayRunning_ = false;
    bool handShown_ = false;
    bool presentedNow_ = false;  // the request being handled put a frame out
    bool frozen_ = false;
    bool framesShown_ = false;
    bool freezeOnFirstFrame_ = false;
    uint32_t frozenToken_ = 0;
    // Senders of a frame equal to the one shown, answered at the next refresh.
    std::deque<Held> held_;
    int awayTickMs_ = 0;
    int platformArrows_ = -1;  // the platform's held arrows at the last sync
    KeyMapper keys_;
    std::string feedbackUrl_ = DefaultFeedbackUrl();
    std::string failure_;
};

}  // namespace quillo
