#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

namespace quillo {

namespace {

// ALSA's library prints its own lines on stderr ("ALSA lib ...: cannot find
// card '0'") while SDL looks for a device on a machine without a sound card,
// before SDL hands us the reason we print in one line ourselves. While the
// device opens, those lines go nowhere; ALSA's own printer comes back when it
// is open (or refused). SDL loads ALSA by itself, so it is reached the same
// way here: no ALSA, nothing to quiet.
using AlsaErrorPrinter = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorPrinter = int (*)(AlsaErrorPrinter);

void alsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
  public:
    QuietAlsa() : lib_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        if (lib_) {
            set_ = reinterpret_cast<AlsaSetErrorPrinter>(dlsym(lib_, "snd_lib_error_set_handler"));
            if (set_)
                set_(&alsaSaysNothing);
        }
    }
    ~QuietAlsa() {
        if (set_)
            set_(nullptr);  // ALSA's default printer again
        if (lib_)
            dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    void* lib_;
    AlsaSetErrorPrinter set_ = nullptr;
};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string* why) {
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why)
            *why = SDL_GetError();
        return nullptr;
    }
    auto out = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(0, 44100));
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms a block
    want.callback = &SdlAudioOutput::callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        if (why)
            *why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->device_ = dev;
    out->rate_ = have.freq;
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    AudioRenderer* r = out->renderer_.load(std::memory_order_acquire);
    if (r && !out->silenced_.load(std::memory_order_acquire))
        r->render(samples, frames);
    else
        std::fill(samples, samples + 2 * frames, 0.0f);
}

bool SdlAudioOutput::start(AudioRenderer& renderer) {
    renderer_.store(&renderer, std::memory_order_release);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::stop() {
    // Once the lock is taken the callback has returned; afterwards it only
    // writes silence.
    SDL_PauseAudioDevice(device_, 1);
    SDL_LockAudioDevice(device_);
    renderer_.store(nullptr, std::memory_order_release);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace quillo
