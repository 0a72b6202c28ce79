/*
 * Lays MIDI files out as tunes in output frames and plays them on the audio thread. Play, stop and
 * forget from the game thread travel as ticketed commands through a lock-free ring that render
 * drains at the start of each block; applied_ tells the game thread which tunes the audio thread
 * has let go. renderSynth cuts the synthesiser's output at each event, pass end and switch so each
 * lands on its frame.
 */
#include "platform/audio/sequencer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace quillo {
namespace {

constexpr size_t kMostBeats = 1u << 18;

// Truncates to whole frames: 1,500,000 µs at 44100 Hz is 66150 frames.
uint64_t framesOf(uint64_t micros, int rate) {
    return micros * static_cast<uint64_t>(rate) / 1000000u;
}

// Ticks to microseconds along the tempo map, for ticks that only grow.
class TickTimer {
  public:
    explicit TickTimer(const MidiFile& f) : f_(f) {}
    // Adds each finished tempo segment's duration to base_, so calls must come in non-decreasing
    // tick order and the map must hold an entry at or before the first tick asked.
    uint64_t micros(uint64_t tick) {
        if (f_.smpteFps != 0)
            return f_.microsAt(tick);
        while (i_ + 1 < f_.tempos.size() && f_.tempos[i_ + 1].tick <= tick) {
            const MidiTempo& t = f_.tempos[i_];
            base_ += (f_.tempos[i_ + 1].tick - t.tick) * uint64_t{t.microsPerQuarter} /
                     static_cast<uint64_t>(f_.division);
            ++i_;
        }
        const MidiTempo& t = f_.tempos[i_];
        return base_ +
               (tick - t.tick) * uint64_t{t.microsPerQuarter} / static_cast<uint64_t>(f_.division);
    }

  private:
    const MidiFile& f_;
    size_t i_ = 0;
    uint64_t base_ = 0;
};

}  // namespace

std::shared_ptr<const Tune> LayOutTune(const MidiFile& file, int rate) {
    auto tune = std::make_shared<Tune>();
    // Each walk (events, end, beats) starts again from tick 0, hence three timers; file.events
    // must be in tick order.
    TickTimer timer(file);
    tune->events.reserve(file.events.size());
    for (const MidiEvent& e : file.events)
        tune->events.push_back({framesOf(timer.micros(e.tick), rate), e});
    tune->sysex = file.sysex;
    TickTimer endTimer(file);
    uint64_t end = framesOf(endTimer.micros(file.endTick), rate);
    if (!tune->events.empty())
        end = std::max(end, tune->events.back().frame + 1);
    // A pass of at least a tenth of a second, so that repeating never spins.
    tune->length = std::max<uint64_t>(end, static_cast<uint64_t>(rate / 10));
    TickTimer beatTimer(file);
    uint64_t step = std::max<uint32_t>(1, file.ticksPerBeat());
    for (uint64_t tick = 0; tune->beats.size() < kMostBeats; tick += step) {
        uint64_t f = framesOf(beatTimer.micros(tick), rate);
        if (f >= tune->length)
            break;
        // Beats that round to the same frame are kept once, so beats stays strictly increasing for
        // the lower_bound in nextBeat.
        if (tune->beats.empty() || f > tune->beats.back())
            tune->beats.push_back(f);
    }
    return tune;
}

Sequencer::Sequencer(AudioOutput& output, FluidSynthHost& synth)
    : output_(output), synth_(synth), rate_(output.rate()) {}

Sequencer::~Sequencer() = default;

void Sequencer::post(Command c) {
    output_.sync();
    c.ticket = ++posted_;
    for (int waited = 0; !ring_.push(c); ++waited) {
        if (waited >= 1000)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    collect();
}

void Sequencer::collect() {
    uint64_t done = applied_.load(std::memory_order_acquire);
    // Tickets are applied in ring order, so a kept tune whose Forget ticket is at or below
    // applied_ is no longer held by the audio thread.
    std::erase_if(kept_, [done](const auto& k) { return k.first <= done; });
}

void Sequencer::play(std::shared_ptr<const Tune> tune, uint32_t repeats, float gain) {
    // Only the raw pointer travels; the tune must stay alive until a Forget for it has been
    // applied.
    post({Op::Play, tune.get(), repeats, gain, 0});
}

void Sequencer::stop(const Tune* tune) {
    post({Op::Stop, tune, 0, 1.0f, 0});
}

void Sequencer::forget(std::shared_ptr<const Tune> tune) {
    post({Op::Forget, tune.get(), 0, 1.0f, 0});
    kept_.emplace_back(posted_, std::move(tune));
    collect();
}

// ---- audio thread ----

uint64_t Sequencer::nextBeat(uint64_t frame) const {
    if (tune_ && !tune_->beats.empty()) {
        // lower_bound gives the first beat at or after the frame, so a frame on a beat returns
        // itself; past the last beat the pass end counts as the next beat.
        uint64_t local = frame - tuneStart_;
        auto it = std::lower_bound(tune_->beats.begin(), tune_->beats.end(), local);
        return tuneStart_ + (it != tune_->beats.end() ? *it : tune_->length);
    }
    const uint64_t beat = static_cast<uint64_t>(rate_ / 2);
    uint64_t since = frame - idleOrigin_;
    // Rounds up on a half-second grid from idleOrigin_: at 44100 Hz, 30000 frames after it gives
    // idleOrigin_ + 44100.
    return idleOrigin_ + (since + beat - 1) / beat * beat;
}

void Sequencer::apply(const Command& c) {
    switch (c.op) {
        case Op::Play:
            switch_ = {true, c.tune, c.repeats, c.gain, nextBeat(now_)};
            break;
        case Op::Stop:
            // Turns a pending switch to this tune into one to silence, or schedules silence for
            // the playing tune when nothing is pending; otherwise it changes nothing.
            if (switch_.due && switch_.to == c.tune)
                switch_ = {true, nullptr, 0, 1.0f, nextBeat(now_)};
            else if (tune_ == c.tune && tune_ != nullptr && !switch_.due)
                switch_ = {true, nullptr, 0, 1.0f, nextBeat(now_)};
            break;
        case Op::Forget:
            // Takes effect at once: a pending switch to the tune still happens but to silence, and
            // the playing tune is cut off now.
            if (switch_.due && switch_.to == c.tune)
                switch_.to = nullptr;
            if (tune_ == c.tune) {
                synth_.releaseNotes();
                idleOrigin_ = now_;
                tune_ = nullptr;
            }
            break;
    }
    applied_.store(c.ticket, std::memory_order_release);
}

void Sequencer::doSwitch(uint64_t at) {
    if (tune_) {
        synth_.releaseNotes();
        idleOrigin_ = at;
    }
    tune_ = switch_.to;
    switch_.due = false;
    if (tune_) {
        synth_.resetChannels();
        tuneStart_ = at;
        next_ = 0;
        repeatsLeft_ = switch_.repeats;
        // The master volume glides to the new tune's volume over 5 ms.
        gainTarget_ = switch_.gain;
        // At 44100 Hz the glide lasts 220 frames, and at least one frame at any rate.
        gainLeft_ = std::max(1, rate_ / 200);
        gainStep_ = (gainTarget_ - gain_) / static_cast<float>(gainLeft_);
    }
}

void Sequencer::renderSynth(float* stereo, int frames) {
    int pos = 0;
    while (pos < frames) {
        const uint64_t here = now_ + static_cast<uint64_t>(pos);
        uint64_t until = now_ + static_cast<uint64_t>(frames);
        if (switch_.due)
            until = std::min(until, std::max(switch_.frame, here));
        if (tune_) {
            uint64_t ev = tune_->length;
            if (next_ < tune_->events.size())
                ev = tune_->events[next_].frame;
            until = std::min(until, tuneStart_ + ev);
        }
        if (until > here) {
            synth_.render(stereo + 2 * pos, static_cast<int>(until - here));
            pos += static_cast<int>(until - here);
            continue;
        }
        // Something is due at this very frame.
        if (switch_.due && switch_.frame <= here) {
            doSwitch(here);
        } else if (next_ < tune_->events.size()) {
            const Tune::Timed& t = tune_->events[next_++];
            synth_.send(t.event, tune_->sysex.data() + t.event.sysexOffset);
        } else if (repeatsLeft_ > 0) {
            // The next pass starts where this one ends.
            if (repeatsLeft_ != 0xFFFFFFFFu)
                --repeatsLeft_;
            tuneStart_ += tune_->length;
            next_ = 0;
        } else {
            synth_.releaseNotes();
            idleOrigin_ = here;
            tune_ = nullptr;
        }
    }
}

void Sequencer::render(float* stereo, int frames) {
    Command c;
    while (ring_.pop(c))
        apply(c);
    // Off real time (the virtual output) a tune waits for the SoundFont
    // without losing its beat, so runs stay the same from one to the next.
    if (!synth_.ready() && !output_.realTime() && (tune_ || switch_.due))
        synth_.waitLoaded();
    if (!synth_.ready()) {
        std::fill(stereo, stereo + 2 * frames, 0.0f);
        now_ += static_cast<uint64_t>(frames);
        // A tune asked for meanwhile starts on the first beat after loading.
        if (switch_.due && switch_.frame < now_)
            switch_.frame = nextBeat(now_);
        return;
    }
    renderSynth(stereo, frames);
    // The last glide step snaps to the target so rounding never leaves the gain off.
    for (int i = 0; i < frames; ++i) {
        if (gainLeft_ > 0) {
            gain_ += gainStep_;
            if (--gainLeft_ == 0)
                gain_ = gainTarget_;
        }
        stereo[2 * i] *= gain_;
        stereo[2 * i + 1] *= gain_;
    }
    now_ += static_cast<uint64_t>(frames);
}

}  // namespace quillo
