/*
 * Renders a renderer's output on demand, driven by a Clock instead of hardware. start takes the
 * clock's present as the origin. Each of sync, stop, record, recorded and framesRendered first
 * renders every frame owed since then. One recursive mutex guards all state, which lets those
 * methods call sync while already holding it.
 */
#include "platform/audio/virtual_audio_output.h"

#include <algorithm>

namespace quillo {
namespace {

constexpr int kBlockFrames = 1024;

}  // namespace

VirtualAudioOutput::VirtualAudioOutput(Clock& clock, int rate)
    : clock_(clock), rate_(rate), scratch_(2 * kBlockFrames) {}

bool VirtualAudioOutput::start(AudioRenderer& renderer) {
    std::lock_guard lk(m_);
    renderer_ = &renderer;
    originMs_ = clock_.nowMs();
    rendered_ = 0;
    return true;
}

void VirtualAudioOutput::stop() {
    std::lock_guard lk(m_);
    sync();
    renderer_ = nullptr;
}

void VirtualAudioOutput::sync() {
    std::lock_guard lk(m_);
    if (!renderer_)
        return;
    uint32_t elapsed = clock_.nowMs() - originMs_;
    // Owed frames are elapsed ms times rate / 1000, and the unsigned subtraction above survives a
    // clock wrap. At 44100 Hz, 50 ms gives 2205 frames, rendered as 1024, 1024 and 157.
    renderUpTo(static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(rate_) / 1000u);
}

void VirtualAudioOutput::renderUpTo(uint64_t frame) {
    // Changes made since the last render take effect at this frame, also
    // when no time has passed.
    do {
        int n =
            static_cast<int>(std::min<uint64_t>(frame - std::min(frame, rendered_), kBlockFrames));
        renderer_->render(scratch_.data(), n);
        if (recording_)
            record_.insert(record_.end(), scratch_.begin(), scratch_.begin() + 2 * n);
        rendered_ += static_cast<uint64_t>(n);
    } while (rendered_ < frame);
}

void VirtualAudioOutput::record(bool on) {
    std::lock_guard lk(m_);
    sync();
    recording_ = on;
}

std::vector<float> VirtualAudioOutput::recorded() {
    std::lock_guard lk(m_);
    sync();
    return record_;
}

uint64_t VirtualAudioOutput::framesRendered() {
    std::lock_guard lk(m_);
    sync();
    return rendered_;
}

bool VirtualAudioOutput::running() {
    std::lock_guard lk(m_);
    return renderer_ != nullptr;
}

}  // namespace quillo
