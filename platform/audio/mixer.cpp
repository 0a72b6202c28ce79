/*
 * Game-thread calls become Commands posted through the ring, and render on the audio thread drains
 * them into live_ before mixing. Buffers stay owned by the game thread in owned_; the audio thread
 * only holds pointers, and collect frees a detached slot's buffer only after render has set its
 * released flag. Ended plays return through each slot's ended serial.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace quillo {

// At 48000 frames a second, fades last 96 frames and gain glides last 240; max keeps both at least
// 1 at very low rates.
Mixer::Mixer(AudioOutput& output)
    : output_(output),
      rate_(output.rate()),
      fadeFrames_(std::max(1, output.rate() / 500)),    // 2 ms
      glideFrames_(std::max(1, output.rate() / 200)) {  // 5 ms
}

Mixer::~Mixer() = default;

void Mixer::post(const Command& c) {
    // With the output stopped nobody drains the ring, so commands apply here, and a detach counts
    // as released at once.
    if (offline_) {
        apply(c);
        if (c.op == Op::Detach)
            shared_[static_cast<size_t>(c.slot)].released.store(true);
        return;
    }
    output_.sync();
    // The audio thread empties the ring every few milliseconds; a ring that
    // stays full means a stalled output, and the change is dropped.
    for (int waited = 0; !ring_.push(c); ++waited) {
        if (waited >= 1000)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Mixer::collect() {
    for (int i = 0; i < kSlots; ++i) {
        auto u = static_cast<size_t>(i);
        // The acquire pairs with the release in render, so the audio thread is done reading the
        // buffer before it is freed.
        if (use_[u] == Use::Dying && shared_[u].released.load(std::memory_order_acquire)) {
            owned_[u] = {};
            use_[u] = Use::Free;
        }
    }
}

int Mixer::attach(std::vector<float> frames) {
    collect();
    auto free = std::find(use_.begin(), use_.end(), Use::Free);
    if (free == use_.end() || frames.size() > 0xFFFFFFFFu)
        return -1;
    auto slot = static_cast<size_t>(free - use_.begin());
    owned_[slot] = std::move(frames);
    use_[slot] = Use::Used;
    // Both flags are reset before the attach is posted; ended 0 cannot match a play's serial while
    // serials start at 1, as MixerSound's do.
    shared_[slot].released.store(false, std::memory_order_relaxed);
    shared_[slot].ended.store(0, std::memory_order_relaxed);
    Command c;
    c.op = Op::Attach;
    c.slot = static_cast<int>(slot);
    c.value = static_cast<uint32_t>(owned_[slot].size());
    c.data = owned_[slot].data();
    post(c);
    return static_cast<int>(slot);
}

void Mixer::detach(int slot) {
    // Marked Dying before posting so attach cannot reuse the slot while the audio thread may still
    // read it; the collect after reclaims it at once when offline.
    use_[static_cast<size_t>(slot)] = Use::Dying;
    post({Op::Detach, slot, 0, 0, 0.0f, nullptr});
    collect();
}

void Mixer::play(int slot, uint32_t serial, uint32_t frame) {
    post({Op::Play, slot, frame, serial, 0.0f, nullptr});
}

void Mixer::stop(int slot) {
    post({Op::Stop, slot, 0, 0, 0.0f, nullptr});
}

void Mixer::seek(int slot, uint32_t frame) {
    post({Op::Seek, slot, frame, 0, 0.0f, nullptr});
}

void Mixer::setGain(int slot, float gain) {
    post({Op::Gain, slot, 0, 0, gain, nullptr});
}

uint32_t Mixer::frames(int slot) const {
    return static_cast<uint32_t>(owned_[static_cast<size_t>(slot)].size());
}

uint32_t Mixer::endedSerial(int slot) const {
    return shared_[static_cast<size_t>(slot)].ended.load(std::memory_order_acquire);
}

void Mixer::setOffline() {
    offline_ = true;
}

void Mixer::setMusic(AudioRenderer* music) {
    if (!offline_)
        output_.sync();
    music_.store(music, std::memory_order_release);
}

// ---- audio thread ----

void Mixer::fadeOut(Live& s) {
    if (!s.main.on)
        return;
    // The stopped play keeps sounding as tail, falling to zero over fadeFrames_; a tail still
    // fading is replaced.
    s.tail = s.main;
    s.tail.envStep = -1.0f / static_cast<float>(fadeFrames_);
    s.main.on = false;
}

void Mixer::endPlay(int slot, Live& s) {
    s.main.on = false;
    shared_[static_cast<size_t>(slot)].ended.store(s.serial, std::memory_order_release);
}

void Mixer::apply(const Command& c) {
    Live& s = live_[static_cast<size_t>(c.slot)];
    switch (c.op) {
        case Op::Attach:
            s = Live{};
            s.data = c.data;
            s.length = c.value;
            break;
        case Op::Detach:
            fadeOut(s);
            s.detached = true;
            break;
        case Op::Play: {
            fadeOut(s);
            s.serial = c.serial;
            uint32_t from = c.value;
            // A play from at or past the end ends at once with its serial, so the game still sees
            // it end.
            if (from >= s.length) {
                endPlay(c.slot, s);
                break;
            }
            s.main = Voice{true, from, 0.0f, 1.0f / static_cast<float>(fadeFrames_)};
            break;
        }
        case Op::Stop:
            fadeOut(s);
            break;
        case Op::Seek:
            if (!s.main.on)
                break;
            fadeOut(s);
            if (c.value >= s.length)
                endPlay(c.slot, s);
            else
                s.main = Voice{true, c.value, 0.0f, 1.0f / static_cast<float>(fadeFrames_)};
            break;
        case Op::Gain:
            // A silent slot takes the gain at once; a sounding one glides, e.g. 0 to 1 over 240
            // frames in steps of 1/240, ending exactly on the target.
            if (!s.main.on && !s.tail.on) {
                s.gain = c.gain;
                s.gainLeft = 0;
            } else {
                s.gainLeft = glideFrames_;
                s.gainStep = (c.gain - s.gain) / static_cast<float>(glideFrames_);
            }
            s.gainTarget = c.gain;
            break;
    }
}

void Mixer::mixSlot(int slot, Live& s, float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (s.gainLeft > 0) {
            s.gain += s.gainStep;
            if (--s.gainLeft == 0)
                s.gain = s.gainTarget;
        }
        float v = 0.0f;
        for (Voice* voice : {&s.main, &s.tail}) {
            if (!voice->on)
                continue;
            v += s.data[voice->pos] * voice->env;
            voice->env = std::clamp(voice->env + voice->envStep, 0.0f, 1.0f);
            // A voice ends at the buffer's end or when a fade out reaches zero.
            if (++voice->pos >= s.length || (voice->envStep < 0.0f && voice->env <= 0.0f)) {
                if (voice == &s.main)
                    endPlay(slot, s);
                voice->on = false;
            }
        }
        v *= s.gain;
        stereo[2 * i] += v;
        stereo[2 * i + 1] += v;
        if (!s.main.on && !s.tail.on && s.gainLeft == 0)
            break;
    }
}

void Mixer::render(float* stereo, int frames) {
    Command c;
    while (ring_.pop(c))
        apply(c);
    // The music renderer writes the block first and the sounds are added on top; without music the
    // block is zeroed.
    AudioRenderer* music = music_.load(std::memory_order_acquire);
    if (music)
        music->render(stereo, frames);
    else
        std::fill(stereo, stereo + 2 * frames, 0.0f);
    for (int i = 0; i < kSlots; ++i) {
        Live& s = live_[static_cast<size_t>(i)];
        if (s.main.on || s.tail.on)
            mixSlot(i, s, stereo, frames);
        // A detached slot is released once both voices have gone silent, which may be a later
        // block than the detach.
        if (s.detached && !s.main.on && !s.tail.on) {
            s = Live{};
            shared_[static_cast<size_t>(i)].released.store(true, std::memory_order_release);
        }
    }
}

}  // namespace quillo
