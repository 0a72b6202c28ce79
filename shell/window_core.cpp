#include "shell/window_core.h"

#include <algorithm>
#include <cstdio>

#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx/screens.h"
#include "shell/lifecycle.h"
#include "shell/web_address.h"

namespace quillo {

namespace {
const char kPresentFailed[] = "Displaying the next frame failed.\nThe sample will now exit. \n";
}

WindowCore::WindowCore(WindowBackend& backend, Clock& clock)
    : backend_(backend), clock_(clock), windowThread_(std::this_thread::get_id()) {}

WindowCore::~WindowCore() {
    releaseGameThread();
}

void WindowCore::post(const WindowMessage& m) {
    {
        std::lock_guard<std::mutex> lk(m_);
        queue_.push_back({m, 0});
    }
    backend_.wake();
}

void WindowCore::sendPresent() {
    if (onWindowThread()) {
        handle({Msg::Timer, 0, 0});
        return;
    }
    uint64_t seq;
    {
        std::unique_lock<std::mutex> lk(m_);
        if (stopping_)
            return;
        seq = ++nextSeq_;
        queue_.push_back({{Msg::Timer, 0, 0}, seq});
    }
    backend_.wake();
    std::unique_lock<std::mutex> lk(m_);
    done_.wait(lk, [&] { return doneSeq_ >= seq || stopping_; });
}

void WindowCore::inject(const WindowMessage& m) {
    if (onWindowThread())
        handle(m);
    else
        post(m);
}

bool WindowCore::pop(Item& out) {
    std::lock_guard<std::mutex> lk(m_);
    if (queue_.empty())
        return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
}

void WindowCore::complete(uint64_t seq) {
    {
        std::lock_guard<std::mutex> lk(m_);
        if (seq > doneSeq_)
            doneSeq_ = seq;
    }
    done_.notify_all();
}

void WindowCore::run() {
    while (!quit_) {
        releaseHeld(false);
        backend_.pump(*this, 0);
        syncHeldArrows();
        Item item;
        if (pop(item)) {
            presentedNow_ = false;
            handle(item.msg);
            if (item.seq) {
                // A frame equal to the one on the screen may wait for the next
                // refresh; any other is answered as soon as it is copied.
                int hold = presentedNow_ && !quit_ ? backend_.holdMs() : 0;
                if (hold > 0 && clock_.isVirtual()) {
                    // Game time waits for the tick by moving on to it.
                    clock_.sleepMs(static_cast<uint32_t>(hold));
                    complete(item.seq);
                } else if (hold > 0) {
                    held_.push_back({item.seq, Steady::now() + std::chrono::milliseconds(hold)});
                } else {
                    complete(item.seq);
                }
            }
            continue;
        }
        if (onIdle) {
            onIdle();
            if (quit_)
                break;
            std::lock_guard<std::mutex> lk(m_);
            if (!queue_.empty())
                continue;
        }
        if (tickWhileAway())
            continue;
        // Idle hooks are polled, and so is a game about to wait for the focus.
        int wait = onIdle || awayOnGameTime() ? 1 : -1;
        int heldWait = releaseHeld(false);
        if (heldWait >= 0)
            wait = wait < 0 ? heldWait : std::min(wait, heldWait);
        backend_.pump(*this, wait);
    }
    releaseHeld(true);
    // Whatever is still queued is dropped; a sender waiting on it goes on.
    {
        std::lock_guard<std::mutex> lk(m_);
        stopping_ = true;
        queue_.clear();
    }
    done_.notify_all();
}

int WindowCore::releaseHeld(bool all) {
    Steady::time_point now = Steady::now();
    while (!held_.empty() && (all || held_.front().until <= now)) {
        complete(held_.front().seq);
        held_.pop_front();
    }
    if (held_.empty())
        return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(held_.front().until - now);
    return static_cast<int>(std::max<int64_t>(1, left.count() + 1));
}

bool WindowCore::awayOnGameTime() const {
    return awayTickMs_ > 0 && !focus_ && !quit_ && clock_.isVirtual();
}

bool WindowCore::tickWhileAway() {
    // Only once the game thread is held at its queue: the ticks never run
    // beside its own steps, so a scripted run stays repeatable.
    if (!awayOnGameTime() || EventQueueLock().waiting() == 0)
        return false;
    clock_.sleepMs(static_cast<uint32_t>(awayTickMs_));
    if (onPresented)
        onPresented();
    return true;
}

void WindowCore::syncHeldArrows() {
    // The keyboard's own word wins when it changes (a release lost with the
    // focus); a key held by a script, which the keyboard knows nothing of,
    // stays held until the script lets it go.
    int held = backend_.heldArrows();
    if (held < 0 || held == platformArrows_)
        return;
    platformArrows_ = held;
    Engine().heldArrows.store(static_cast<uint32_t>(held), std::memory_order_release);
}

void WindowCore::stopPresenting() {
    token_ = 0;
}

void WindowCore::releaseGameThread() {
    {
        std::lock_guard<std::mutex> lk(m_);
        stopping_ = true;
    }
    done_.notify_all();
    if (!focus_) {
        focus_ = true;
        EventQueueLock().unlock();
    }
    SetGameThreadHold(false);
}

void WindowCore::handle(const WindowMessage& m) {
    if (closing_)
        return;
    if (onMessage)
        onMessage(m);
    switch (m.id) {
        case Msg::Destroy:
        case Msg::Close:
        case Msg::GameEnded:
            destroy();
            break;
        case Msg::Size:
            size(m.a);
            break;
        case Msg::SetFocus:
            windowHasFocus_ = true;
            setFocus();
            break;
        case Msg::KillFocus:
            windowHasFocus_ = false;
            killFocus();
            break;
        case Msg::Paint:
            paint();
            break;
        case Msg::KeyDown:
            keyDown(static_cast<int>(m.a));
            break;
        case Msg::KeyUp:
            keyUp(static_cast<int>(m.a));
            break;
        case Msg::Command:
            if (m.a == kCmdToggleDisplayMode)
                switchDisplayMode();
            break;
        case Msg::Timer:
            present();
            break;
        case Msg::MouseMove:
            mouseMove(m.a, m.b);
            break;
        case Msg::LButtonDown:
            click(m.a, m.b);
            break;
        case Msg::PresentEnable:
            if (!presentationStarted_) {
                token_ = ++nextToken_;
                presentationStarted_ = true;
            }
            break;
        case Msg::RawKeyOn:
            rawKeys_ = true;
            break;
        case Msg::RawKeyOff:
            rawKeys_ = false;
            break;
        case Msg::DebugFreeze:
            debugFreeze(m.a != 0);
            break;
        case Msg::None:
            break;
    }
}

void WindowCore::destroy() {
    closing_ = true;
    quit_ = true;
}

void WindowCore::present() {
    if (token_ == 0)
        return;  // presentation off
    if (busy_)
        return;  // dropped; the token stays
    uint32_t saved = token_;
    token_ = 0;
    busy_ = 1;
    int r = DOB_DisplayShowFrame();
    if (r == 0) {
        token_ = saved;
        busy_ = 0;
        presentedNow_ = true;
        framesShown_ = true;
        if (onPresented)
            onPresented();
        if (freezeOnFirstFrame_) {
            freezeOnFirstFrame_ = false;
            debugFreeze(true);
        }
        return;
    }
    busy_ = 0;
    failure_ = "cannot show the next frame: " + backend_.lastError();
    backend_.showMessage(std::string(kPresentFailed) + "'" + backend_.lastError() + "' ",
                         "DirectDraw Sample");
    quit_ = true;
    DOB_DisplayStop();
    displayRunning_ = false;
}

void WindowCore::paint() {
    if (!displayRunning_)
        return;
    if (busy_) {
        post({Msg::Paint, 0, 0});
        return;
    }
    busy_ = 1;
    DOB_DisplayShowFrame();
    busy_ = 0;
}

void WindowCore::size(int64_t kind) {
    if (!displayRunning_ || !presentationStarted_)
        return;
    if (kind == kSizeMinimized || kind == kSizeMaxHide) {
        if (!minimised_) {
            minimised_ = true;
            token_ = 0;
            SetGameThreadHold(true);
        }
    } else if (minimised_) {
        minimised_ = false;
        if (frozen_) {
            if (frozenToken_ == 0)
                frozenToken_ = ++nextToken_;
        } else {
            if (token_ == 0)
                token_ = ++nextToken_;
            SetGameThreadHold(false);
        }
    }
    noteAway();
    if (kind == kSizeMaximized)
        switchDisplayMode();
}

void WindowCore::killFocus() {
    if (!focus_ || !EngineRunning())
        return;
    if (DOB_IdleGet() == 0) {
        if (!rawKeys_)
            DOB_EventPost(kEvPauseKey);
        for (int i = 0; i < 500 && DOB_IdleGet() == 0; ++i) {
            // A game thread waiting for its frame could never reach the pause
            // key (and its pause screen would start only after the player is
            // back, with the time away counted as play): answer it meanwhile.
            answerWaitingPresents();
            clock_.sleepMs(1);
        }
    }
    focus_ = false;
    EventQueueLock().lock();  // held until the window has focus again
    noteAway();
}

void WindowCore::noteAway() {
    bool away = !focus_ || minimised_;
    if (away == away_)
        return;
    away_ = away;
    if (onAway)
        onAway(away);
}

void WindowCore::answerWaitingPresents() {
    std::deque<Item> waiting;
    {
        std::lock_guard<std::mutex> lk(m_);
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (it->msg.id == Msg::Timer && it->seq != 0) {
                waiting.push_back(*it);
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Item& item : waiting) {
        handle(item.msg);
        complete(item.seq);
    }
}

void WindowCore::setFocus() {
    if (focus_ || !EngineRunning())
        return;
    focus_ = true;
    heldForFeedback_ = false;
    EventQueueLock().unlock();
    noteAway();
    // The pointer may have moved over other regions meanwhile.
    post({Msg::MouseMove, kMouseRecheck, 0});
}

bool WindowCore::dropWhileHeld() {
    if (focus_)
        return false;
    // The window still has its focus: the player is back at the first key
    // or click, which only ends the wait.
    if (heldForFeedback_ && windowHasFocus_)
        setFocus();
    return true;
}

void WindowCore::switchDisplayMode() {
    if (busy_) {
        post({Msg::Command, kCmdToggleDisplayMode, 0});
        return;
    }
    windowed_ = !windowed_;
    busy_ = 1;
    uint32_t saved = token_;
    token_ = 0;
    DOB_DisplayStop();
    if (DOB_DisplayStart(windowed_) != 0) {
        failure_ = std::string("cannot switch to ") + (windowed_ ? "the window" : "full screen") +
                   ": " + backend_.lastError();
        displayRunning_ = false;
        busy_ = 0;
        destroy();
        return;
    }
    // Every image's surface is re-created for the new display around its own
    // buffer: handles, pixels and transparent colours stay as they were.
    DOB_ImageRestoreAll();
    DOB_DisplayRestore();
    token_ = saved;
    busy_ = 0;
}

void WindowCore::keyDown(int vkey) {
    if (vkey >= vk::Left && vkey <= vk::Down)
        Engine().heldArrows.fetch_or(1u << (vkey - vk::Left), std::memory_order_acq_rel);
    // Keys pressed while the game waits for the player are dropped, and so
    // are their releases: nothing typed meanwhile is replayed later.
    if (dropWhileHeld()) {
        if (vkey >= 0 && vkey < static_cast<int>(droppedKeys_.size()))
            droppedKeys_.set(static_cast<size_t>(vkey));
        return;
    }
    KeyMapper::Result r = keys_.keyDown(vkey, rawKeys_);
    if (r.action == KeyMapper::Action::Post)
        DOB_EventPost(r.event);
    else if (r.action == KeyMapper::Action::CloseWindow)
        post({Msg::Destroy, 0, 0});
}

void WindowCore::keyUp(int vkey) {
    if (vkey >= vk::Left && vkey <= vk::Down)
        Engine().heldArrows.fetch_and(~(1u << (vkey - vk::Left)), std::memory_order_acq_rel);
    if (vkey >= 0 && vkey < static_cast<int>(droppedKeys_.size()) &&
        droppedKeys_.test(static_cast<size_t>(vkey))) {
        droppedKeys_.reset(static_cast<size_t>(vkey));
        return;
    }
    if (!focus_)
        return;
    KeyMapper::Result r = keys_.keyUp(vkey);
    if (r.action == KeyMapper::Action::Post)
        DOB_EventPost(r.event);
}

void WindowCore::debugFreeze(bool on) {
    if (!framesShown_) {
        // Nothing shown yet (the game is still starting): freeze on the
        // first frame that is.
        freezeOnFirstFrame_ = on;
        return;
    }
    if (on == frozen_)
        return;
    frozen_ = on;
    if (on) {
        frozenToken_ = token_;
        token_ = 0;
        SetGameThreadHold(true);
        if (onFrozen)
            onFrozen();
    } else {
        if (!minimised_) {
            token_ = frozenToken_;
            SetGameThreadHold(false);
        }
        frozenToken_ = 0;
    }
}

void WindowCore::syncCursor() {
    bool hand = Engine().handCursor.load(std::memory_order_acquire) != 0;
    if (hand != handShown_) {
        handShown_ = hand;
        backend_.setHandCursor(hand);
    }
}

void WindowCore::mouseMove(int64_t x, int64_t y) {
    EngineState& e = Engine();
    if (x != kMouseRecheck) {
        if (x == e.mouseX.load() && y == e.mouseY.load())
            return;
        e.mouseX.store(static_cast<int32_t>(x));
        e.mouseY.store(static_cast<int32_t>(y));
    }
    if (!focus_)
        return;  // no region reacts while the game waits for the player
    ScreensHoverTest();
    syncCursor();
}

void WindowCore::click(int64_t x, int64_t y) {
    EngineState& e = Engine();
    e.mouseX.store(static_cast<int32_t>(x));
    e.mouseY.store(static_cast<int32_t>(y));
    if (dropWhileHeld())
        return;
    int r = ScreensClickTest();
    syncCursor();
    if (r == kEvFeedback) {
        // The game pauses as on a focus loss and waits for the player: until
        // the window has its focus back after really losing it (the browser
        // took it), or until the next key or click while it never did.
        killFocus();
        heldForFeedback_ = !focus_;
        openFeedbackPage();
    }
}

void WindowCore::openFeedbackPage() {
    if (feedbackUrl_.empty()) {
        if (!toldNoFeedbackUrl_)
            std::fprintf(stderr,
                         "quillo: no feedback address is configured (--feedback-url URL sets "
                         "one)\n");
        toldNoFeedbackUrl_ = true;
        return;
    }
    // Handed to the desktop only when it is a plain web address.
    if (!IsWebAddress(feedbackUrl_)) {
        std::fprintf(stderr, "quillo: the feedback address is not a plain web address\n");
    } else if (!backend_.openUrl(feedbackUrl_)) {
        std::fprintf(stderr, "quillo: cannot open the feedback page %s: %s\n", feedbackUrl_.c_str(),
                     backend_.lastError().c_str());
    }
}

}  // namespace quillo
