// Quillo: the program's entry point.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_setup.h"
#include "engine/core.h"
#include "engine/events.h"
#include "engine/resources.h"
#include "frontend/menu.h"
#include "game/demo.h"
#include "game/game_trace.h"
#include "game/random.h"
#include "gfx/display.h"
#include "gfx/screens.h"
#include "platform/audio/devices.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/audio/virtual_audio_output.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/app.h"
#include "shell/frame_dump.h"
#include "shell/input_script.h"
#include "shell/lifecycle.h"
#include "shell/settings.h"
#include "shell/web_address.h"

#ifndef QUILLO_VERSION
#define QUILLO_VERSION "0"
#endif

namespace {

constexpr int kMaxScale = quillo::kMaxSettingsScale;

void usage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: quillo [options]\n"
                 "\n"
                 "A crab walks ten levels of beach and sea floor. Arrows walk, Enter or Space\n"
                 "jumps and selects, C hides, B or P pauses, Esc leaves; Alt+Enter switches\n"
                 "between the window and full screen.\n"
                 "\n"
                 "Options:\n"
                 "  --fullscreen          start in full screen\n"
                 "  --window              start in a window\n"
                 "  --scale N             a window N times 640 x 480 (1 to %d), pixels crisp\n"
                 "  --headless            run without a window (also chosen when no display\n"
                 "                        is available)\n"
                 "  --feedback-url URL    the page the menu's feedback bottle opens (http or\n"
                 "                        https; default %s, or QUILLO_FEEDBACK_URL)\n"
                 "  --soundfont FILE      the General MIDI SoundFont for the tunes (or\n"
                 "                        QUILLO_SOUNDFONT; default: FluidSynth's own, then\n"
                 "                        the Debian SoundFont packages)\n"
                 "\n"
                 "Scripted and recorded runs:\n"
                 "  --script FILE         play the input in FILE (see README: input scripts);\n"
                 "                        with --headless on a virtual clock, as fast as it goes\n"
                 "  --seed N              fix the game's random numbers (0 to 4294967295)\n"
                 "  --trace FILE          write what happens as JSON lines to FILE (headless:\n"
                 "                        sounds and tunes are traced, not heard)\n"
                 "  --record FILE         write the player's input to FILE as a script\n"
                 "  --demo                the automatic player plays a whole game (headless: on a\n"
                 "                        virtual clock; scores go to a temporary folder)\n"
                 "  --help                show this help and exit\n"
                 "  --version             show the version and exit\n"
                 "\n"
                 "Quillo remembers full screen or window, the window scale and the sound and\n"
                 "music volumes of the last game in $XDG_CONFIG_HOME/quillo/settings.ini\n"
                 "(~/.config/quillo/settings.ini); the options above win over them.\n"
                 "\n"
                 "Debugging:\n"
                 "  --debug-frame-dump FILE\n"
                 "                        F12 freezes the picture (the game waits) and writes\n"
                 "                        the frame shown to FILE as a PPM picture; F12 again\n"
                 "                        lets the game go on\n",
                 kMaxScale, quillo::kDefaultFeedbackUrl);
}

// The game thread's play: audio, the mouse regions, then the main menu until
// the player leaves.
void play(const quillo::GameSettings& settings) {
    DOB_AudioInit();
    quillo::BuildResponsiveScreens();
    quillo::MainMenuLoop(settings);
}

// A file closed on scope exit.
struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f)
            std::fclose(f);
    }
};

bool ReadText(const std::string& name, std::string& out) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A temporary folder set as the player's data folder; removed on scope exit.
struct DemoFolder {
    std::string path;
    bool make() {
        std::string name = (std::filesystem::temp_directory_path() / "quillo-demo-XXXXXX").string();
        if (!mkdtemp(name.data()))
            return false;
        path = name;
        return setenv("QUILLO_DATA_DIR", path.c_str(), 1) == 0;
    }
    ~DemoFolder() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

// The demo's key for this frame: pressed and released, or the close box.
void PressDemoKey(int key, quillo::WindowCore& core) {
    if (key < 0 && !core.closing()) {
        core.inject({quillo::Msg::Close, 0, 0});
    } else if (key > 0) {
        core.inject({quillo::Msg::KeyDown, key, 0});
        core.inject({quillo::Msg::KeyUp, key, 0});
    }
}

struct Options {
    bool headless = false;
    bool demo = false;
    std::optional<bool> fullscreen;  // unset: as remembered
    std::optional<int> scale;
    std::string script;
    std::string trace;
    std::string record;
    std::optional<uint32_t> seed;
    std::string feedbackUrl;
    std::string frameDump;
    std::string soundFont;
};

int fail(const char* fmt, const char* arg) {
    std::fprintf(stderr, "quillo: ");
    std::fprintf(stderr, fmt, arg);
    std::fprintf(stderr, "\nTry 'quillo --help'.\n");
    return 2;
}

// Parses the command line; returns -1 to go on, else the exit code.
int parse(int argc, char** argv, Options& o) {
    if (const char* env = std::getenv("QUILLO_FEEDBACK_URL"); env && *env)
        o.feedbackUrl = env;
    if (const char* env = std::getenv("QUILLO_SOUNDFONT"); env && *env)
        o.soundFont = env;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool hasValue = false;
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a.resize(eq);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= argc)
                return false;
            value = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("quillo %s\n", QUILLO_VERSION);
            return 0;
        }
        if (a == "--headless" && !hasValue) {
            o.headless = true;
        } else if (a == "--demo" && !hasValue) {
            o.demo = true;
        } else if (a == "--fullscreen" && !hasValue) {
            o.fullscreen = true;
        } else if (a == "--window" && !hasValue) {
            o.fullscreen = false;
        } else if (a == "--scale") {
            if (!takeValue())
                return fail("%s needs a number", "--scale");
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || n < 1 || n > kMaxScale)
                return fail("--scale takes a whole number from 1 to 8, not '%s'", value.c_str());
            o.scale = static_cast<int>(n);
        } else if (a == "--feedback-url") {
            if (!takeValue())
                return fail("%s needs an address", "--feedback-url");
            o.feedbackUrl = value;
        } else if (a == "--soundfont") {
            if (!takeValue() || value.empty())
                return fail("%s needs a file name", "--soundfont");
            o.soundFont = value;
        } else if (a == "--script" || a == "--trace" || a == "--record") {
            if (!takeValue() || value.empty())
                return fail("%s needs a file name", a.c_str());
            (a == "--script" ? o.script : a == "--trace" ? o.trace : o.record) = value;
        } else if (a == "--seed") {
            char* end = nullptr;
            errno = 0;
            unsigned long long n = takeValue() ? std::strtoull(value.c_str(), &end, 10) : 0;
            if (value.empty() || value[0] == '-' || *end != '\0' || errno != 0 || n > 0xFFFFFFFFull)
                return fail("--seed takes a whole number from 0 to 4294967295, not '%s'",
                            value.c_str());
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--debug-frame-dump") {
            if (!takeValue() || value.empty())
                return fail("%s needs a file name", "--debug-frame-dump");
            o.frameDump = value;
        } else {
            return fail("unknown option '%s'", argv[i]);
        }
    }
    if (!o.feedbackUrl.empty() && !quillo::IsWebAddress(o.feedbackUrl))
        return fail("the feedback address must be a plain http or https address, not '%s'",
                    o.feedbackUrl.c_str());
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int r = parse(argc, argv, o); r >= 0)
        return r;

    std::unique_ptr<quillo::WindowBackend> backend;
    quillo::SdlBackend* sdl = nullptr;
    if (!o.headless) {
        std::string why;
        if (quillo::SdlBackend::VideoAvailable(&why)) {
            auto s = std::make_unique<quillo::SdlBackend>();
            sdl = s.get();
            backend = std::move(s);
        } else {
            std::fprintf(stderr, "quillo: no display available (%s); running without a window\n",
                         why.c_str());
        }
    }
    if (!backend)
        backend = std::make_unique<quillo::HeadlessBackend>();

    std::vector<quillo::ScriptStep> steps;
    if (!o.script.empty()) {
        std::string text, error;
        if (!ReadText(o.script, text))
            return fail("cannot read the script %s", o.script.c_str());
        if (!quillo::ParseInputScript(text, steps, error))
            return fail("%s", (o.script + ", " + error).c_str());
    }
    File traceFile, recordFile;
    if (!o.trace.empty() && !(traceFile.f = std::fopen(o.trace.c_str(), "wb")))
        return fail("cannot write the trace %s", o.trace.c_str());
    if (!o.record.empty() && !(recordFile.f = std::fopen(o.record.c_str(), "wb")))
        return fail("cannot write the recording %s", o.record.c_str());
    if (o.seed)
        quillo::GameRandomFixSeed(o.seed);

    // A headless scripted run goes by the virtual clock: as fast as the
    // machine allows, and the same every time.
    const bool virtualTime = !sdl && (!o.script.empty() || o.demo);
    auto clock = virtualTime ? quillo::makeVirtualClock() : quillo::makeRealClock();
    // The sound output is opened and closed here, on the main thread, like
    // the window; headless runs mix on the clock without a device.
    std::unique_ptr<quillo::AudioOutput> sound;
    quillo::SdlAudioOutput* machineSound = nullptr;
    if (o.headless || !sdl) {
        sound = std::make_unique<quillo::VirtualAudioOutput>(*clock);
    } else {
        std::string why;
        auto real = quillo::SdlAudioOutput::Open(&why);
        machineSound = real.get();
        sound = std::move(real);
        if (!sound)
            std::fprintf(stderr, "quillo: no sound device (%s); playing silently\n", why.c_str());
    }
    if (sound) {
        quillo::MusicOptions music{o.soundFont, true};
        quillo::SetAudioDeviceFactory(
            [&sound, music] { return quillo::MakeMixerDevices(*sound, music); });
    }
    quillo::Application app(*backend, *clock);
    if (!o.feedbackUrl.empty())
        app.core().setFeedbackUrl(o.feedbackUrl);

    // Music and sounds fall silent while the game is paused for a lost focus
    // or a minimised window, and go on when the player is back.
    if (machineSound)
        app.core().onAway = [machineSound](bool away) { machineSound->setSilenced(away); };

    quillo::GameTrace trace(traceFile.f);
    quillo::GameSettings gameSettings;
    if (traceFile.f) {
        gameSettings.observer = &trace;
        if (!sdl)
            quillo::SetAudioDeviceFactory([&trace] { return trace.devices(); });
    }
    // The demo keeps its high scores in a folder of its own, never the
    // player's table.
    DemoFolder demoFolder;
    if (o.demo && !demoFolder.make())
        return fail("%s", "cannot make a temporary folder for the demo's scores");
    quillo::DemoPlayer demo(stdout, gameSettings.observer);
    if (o.demo) {
        gameSettings.observer = &demo;
        gameSettings.pilot = &demo;
    }
    std::unique_ptr<quillo::ScriptPlayer> player;
    if (!o.script.empty())
        player = std::make_unique<quillo::ScriptPlayer>(std::move(steps), app.core(), *clock);
    quillo::InputRecorder recorder(recordFile.f);
    app.core().onPresented = [&] {
        if (player)
            player->presented();
        recorder.presented();
        if (o.demo)
            PressDemoKey(demo.keyToPress(), app.core());
    };
    if (recordFile.f)
        app.core().onMessage = [&](const quillo::WindowMessage& m) { recorder.input(m); };

    quillo::WindowConfig config;
    // Remembered choices, then the command line over them.
    const std::string settingsPath = quillo::SettingsPath();
    const quillo::Settings remembered = quillo::LoadSettings(settingsPath, stderr);
    quillo::Settings settings = remembered;
    settings.fullscreen = o.fullscreen.value_or(settings.fullscreen);
    settings.scale = o.scale.value_or(settings.scale);
    config.fullscreen = settings.fullscreen;
    config.scale = settings.scale;
    quillo::SetPlayerVolumes(settings.soundVolume, settings.musicVolume);
    if (auto icon = quillo::FindResource("ICONS\\QUILLO.PNG"))
        config.iconPng.assign(icon->data, icon->data + icon->size);
    if (!o.frameDump.empty()) {
        config.debugFreezeKey = true;
        app.core().onFrozen = [&] {
            // What the window shows, on the screen before the file appears.
            std::vector<uint16_t> frame;
            if (sdl) {
                sdl->refreshNow();
                frame = sdl->shownFrame();
            } else {
                frame = static_cast<quillo::HeadlessBackend*>(backend.get())->lastFrame();
            }
            if (!quillo::WriteFramePpm(o.frameDump, frame))
                std::fprintf(stderr, "quillo: cannot write the frame to %s\n", o.frameDump.c_str());
        };
    }
    app.core().setWindowed(!config.fullscreen);  // kept as chosen if no window opens
    int rc = app.run([&] { play(gameSettings); }, config);
    // Sounds, tunes and devices go before the output they play on.
    quillo::ReleaseAudioDevices();
    quillo::SetAudioDeviceFactory({});
    trace.end("closed");
    if (o.demo && !demo.won()) {
        std::fprintf(stderr, "quillo: demo: %s\n", demo.failure().c_str());
        rc = rc ? rc : 1;
    }
    // A game played in a window keeps its choices for the next one; a run
    // without a window has made none.
    settings.fullscreen = !app.core().windowed();
    if (sdl && settings != remembered && !quillo::SaveSettings(settingsPath, settings))
        std::fprintf(stderr, "quillo: cannot keep the settings in %s\n", settingsPath.c_str());
    return rc;
}
