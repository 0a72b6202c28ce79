/*
 * Stands in for a real window without a screen. Pad input and minimize() queue messages in
 * pending_ under m_ and signal cv_, and pump() hands each queued batch to the sink. present()
 * keeps or compares the 640×480 frame, counts it and can be made to fail once; holdMs() then
 * delays an unchanged frame to the next tick of the rest clock. Message boxes and URLs are only
 * recorded.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace quillo {

bool HeadlessBackend::create(const WindowConfig&) {
    if (whileCreating)
        whileCreating();
    if (refuseWindow)
        error_ = "the window was refused";
    return !refuseWindow;
}

void HeadlessBackend::destroy() {
    displayOpen_ = false;
}

void HeadlessBackend::pump(MessageSink& sink, int timeoutMs) {
    std::vector<WindowMessage> msgs;
    {
        std::unique_lock<std::mutex> lk(m_);
        // A timeout of 0 only drains the queue, a negative one waits until wake() or a message,
        // and a positive one waits at most that many milliseconds.
        if (pending_.empty() && timeoutMs != 0) {
            auto ready = [&] { return woken_ || !pending_.empty(); };
            if (timeoutMs < 0)
                cv_.wait(lk, ready);
            else
                cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs), ready);
        }
        // Clearing woken_ means one wake() ends only one wait; the swap empties pending_, so each
        // message is posted once, after the lock is released.
        woken_ = false;
        msgs.swap(pending_);
    }
    for (const WindowMessage& m : msgs)
        sink.post(m);
}

void HeadlessBackend::wake() {
    {
        std::lock_guard<std::mutex> lk(m_);
        woken_ = true;
    }
    cv_.notify_all();
}

template <class F>
void HeadlessBackend::fromPad(F&& feed) {
    // The mapper's key messages go straight into pending_ while m_ is held, so the mapper state
    // and the queue always change together.
    struct Queue : MessageSink {
        std::vector<WindowMessage>& to;
        explicit Queue(std::vector<WindowMessage>& v) : to(v) {}
        void post(const WindowMessage& m) override { to.push_back(m); }
    };
    {
        std::lock_guard<std::mutex> lk(m_);
        Queue q(pending_);
        feed(q);
    }
    cv_.notify_all();
}

void HeadlessBackend::padButton(int pad, PadButton b, bool down) {
    fromPad([&](MessageSink& s) { pads_.button(pad, b, down, s); });
}

void HeadlessBackend::padAxis(int pad, PadAxis a, int value) {
    fromPad([&](MessageSink& s) { pads_.axis(pad, a, value, s); });
}

void HeadlessBackend::padRemoved(int pad) {
    fromPad([&](MessageSink& s) { pads_.removed(pad, s); });
}

bool HeadlessBackend::openDisplay(bool windowed) {
    if (refuseDisplay) {
        error_ = "the display was refused";
        return false;
    }
    displayOpen_ = true;
    windowed_ = windowed;
    return true;
}

void HeadlessBackend::closeDisplay() {
    displayOpen_ = false;
}

int HeadlessBackend::present(const uint16_t* pixels) {
    if (!failNext_.empty()) {
        error_ = failNext_;
        failNext_.clear();
        return -1;
    }
    // A present counts as unchanged only once a full frame is stored, so the first one always
    // copies.
    unchanged_ = frame_.size() == 640u * 480u && std::equal(frame_.begin(), frame_.end(), pixels);
    if (!unchanged_)
        frame_.assign(pixels, pixels + 640 * 480);
    ++presents_;
    return 0;
}

int HeadlessBackend::holdMs() {
    if (!unchanged_ || restClock_ == nullptr || restPeriodMs_ <= 0)
        return 0;
    auto period = static_cast<uint32_t>(restPeriodMs_);
    // Example: with period 16 and nowMs 100, 100 % 16 = 4, so it holds 12 ms; at an exact multiple
    // it holds a whole period.
    return static_cast<int>(period - restClock_->nowMs() % period);
}

void HeadlessBackend::minimize() {
    {
        std::lock_guard<std::mutex> lk(m_);
        pending_.push_back({Msg::Size, kSizeMinimized, 0});
    }
    cv_.notify_all();
}

void HeadlessBackend::showMessage(const std::string& text, const std::string& caption) {
    messages_.push_back(caption + ": " + text);
    if (echoMessages)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool HeadlessBackend::openUrl(const std::string& url) {
    urls_.push_back(url);
    return true;
}

}  // namespace quillo
