/*
 * Hosts a FluidSynth synthesiser whose SoundFont loads on its own thread, and chooses the
 * SoundFont file. The constructor starts load at once; load publishes kReady or kFailed in state_,
 * and callers check ready() or waitLoaded() before send, releaseNotes, resetChannels or render,
 * which pass synth_ straight to FluidSynth.
 */
#include "platform/audio/fluid_synth_host.h"

#include <fluidsynth.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace quillo {
namespace {

// FluidSynth's default gain (0.2) leaves General MIDI tunes far below the
// sounds; this sits them beside the sounds at the tunes' usual volumes.
constexpr double kSynthGain = 0.6;
// The SoundFont loader's niceness (0 normal, 19 lowest).
constexpr int kLoaderNice = 10;

// Only an existing regular file counts; an empty path is refused before stat is called.
bool isFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

fluid_synth_t* synthOf(void* p) {
    return static_cast<fluid_synth_t*>(p);
}

void quietLog(int, const char*, void*) {}

}  // namespace

std::string FindSoundFont(const std::string& asked, std::string* looked) {
    std::string fluidDefault;
    // A throwaway settings object is made only to read FluidSynth's configured default SoundFont;
    // the duplicated string is freed with fluid_free.
    if (fluid_settings_t* s = new_fluid_settings()) {
        char* v = nullptr;
        if (fluid_settings_dupstr(s, "synth.default-soundfont", &v) == FLUID_OK && v)
            fluidDefault = v;
        fluid_free(v);
        delete_fluid_settings(s);
    }
    const std::string candidates[] = {asked,
                                      fluidDefault,
                                      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                      "/usr/share/sounds/sf2/default-GM.sf2",
                                      "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                      "/usr/share/sounds/sf3/default-GM.sf3"};
    // The first regular file wins; empty candidates are skipped and left out of *looked, which
    // lists the tried paths separated by commas.
    for (const std::string& c : candidates) {
        if (c.empty())
            continue;
        if (looked)
            *looked += (looked->empty() ? "" : ", ") + c;
        if (isFile(c))
            return c;
    }
    return "";
}

FluidSynthHost::FluidSynthHost(int rate, std::string soundFont) {
    // The thread starts after every member is initialised; the font name is moved into the lambda,
    // so the thread owns its copy.
    loader_ = std::thread([this, rate, font = std::move(soundFont)] { load(rate, font); });
}

FluidSynthHost::~FluidSynthHost() {
    // The loader is joined first, so load never writes synth_ or settings_ after they are freed;
    // the synth, made from the settings, goes before them.
    if (loader_.joinable())
        loader_.join();
    if (synth_)
        delete_fluid_synth(synthOf(synth_));
    if (settings_)
        delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

void FluidSynthHost::load(int rate, const std::string& soundFont) {
    // A General MIDI SoundFont is large (FluidR3 takes seconds to load):
    // it loads at a low priority, so that it never delays the window and the
    // first frame of the menu it starts with; tunes wait for it anyway.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLoaderNice);
    // Only warning, info and debug messages are silenced; other levels keep FluidSynth's default
    // logging.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quietLog, nullptr);
    fluid_settings_t* s = new_fluid_settings();
    settings_ = s;
    if (s) {
        fluid_settings_setnum(s, "synth.sample-rate", rate);
        fluid_settings_setnum(s, "synth.gain", kSynthGain);
        fluid_settings_setint(s, "synth.polyphony", 256);
        // Only the audio thread plays on the synthesiser once it is loaded.
        fluid_settings_setint(s, "synth.threadsafe-api", 0);
        synth_ = new_fluid_synth(s);
    }
    if (!synth_ || fluid_synth_sfload(synthOf(synth_), soundFont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "quillo: the SoundFont %s cannot be loaded; tunes are silent\n",
                     soundFont.c_str());
        // These release stores pair with the acquire in ready(), so a thread that sees kReady also
        // sees synth_ and the loaded SoundFont.
        state_.store(kFailed, std::memory_order_release);
        return;
    }
    state_.store(kReady, std::memory_order_release);
}

bool FluidSynthHost::waitLoaded() {
    if (loader_.joinable())
        loader_.join();
    return ready();
}

void FluidSynthHost::send(const MidiEvent& e, const uint8_t* sysex) {
    fluid_synth_t* s = synthOf(synth_);
    int ch = e.status & 0x0F;
    switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(s, ch, e.data1);
            break;
        case 0x90:
            if (e.data2 == 0)
                fluid_synth_noteoff(s, ch, e.data1);
            else
                fluid_synth_noteon(s, ch, e.data1, e.data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(s, ch, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(s, ch, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(s, ch, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(s, ch, e.data1);
            break;
        case 0xE0:
            // The two 7-bit data bytes form the 14-bit bend, low byte first: data1 0 and data2
            // 0x40 give 8192, the centre.
            fluid_synth_pitch_bend(s, ch, e.data1 | (e.data2 << 7));
            break;
        case 0xF0: {
            // sysex must hold at least sysexSize bytes; a trailing F7 is trimmed, and an empty
            // message is not sent.
            uint32_t n = e.sysexSize;
            if (n > 0 && sysex[n - 1] == 0xF7)
                --n;  // FluidSynth takes the bytes between F0 and F7
            if (n > 0)
                fluid_synth_sysex(s, reinterpret_cast<const char*>(sysex), static_cast<int>(n),
                                  nullptr, nullptr, nullptr, 0);
            break;
        }
        default:
            break;
    }
}

void FluidSynthHost::releaseNotes() {
    fluid_synth_t* s = synthOf(synth_);
    for (int ch = 0; ch < 16; ++ch) {
        // The sustain pedal (controller 64) is let go before all notes off, so the pedal does not
        // keep the released notes sounding.
        fluid_synth_cc(s, ch, 64, 0);
        fluid_synth_all_notes_off(s, ch);
    }
}

void FluidSynthHost::resetChannels() {
    fluid_synth_t* s = synthOf(synth_);
    for (int ch = 0; ch < 16; ++ch) {
        fluid_synth_cc(s, ch, 121, 0);  // reset controllers
        fluid_synth_pitch_bend(s, ch, 8192);
        fluid_synth_program_change(s, ch, 0);
    }
}

void FluidSynthHost::render(float* stereo, int frames) {
    // Left goes to the even and right to the odd floats of one buffer (offset 0 and 1, stride 2),
    // overwriting it with interleaved frames.
    fluid_synth_write_float(synthOf(synth_), frames, stereo, 0, 2, stereo, 1, 2);
}

}  // namespace quillo
