// Quillo: the program's entry point.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "game/frame_pace.h"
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
#include "shell/options.h"
#include "shell/run_limits.h"
#include "shell/settings.h"
#include "shell/web_address.h"

namespace {

// The game thread's start, while the window is being made: audio, the mouse
// regions and what the main menu shows first; then the main menu until the
// player leaves.
std::function<void()> startGame(const quillo::GameSettings& settings) {
    DOB_AudioInit();
    quillo::BuildResponsiveScreens();
    auto start = std::make_shared<quillo::MainMenuStart>();
    quillo::MainMenuLoad(*start, settings);
    return [start] { quillo::MainMenuLoop(*start); };
}

// A file closed on scope exit.
struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f)
            std::fclose(f);
    }
};

bool readText(const std::string& name, std::string& out) {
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
void pressDemoKey(int key, quillo::WindowCore& core) {
    if (key < 0 && !core.closing()) {
        core.inject({quillo::Msg::Close, 0, 0});
    } else if (key > 0) {
        core.inject({quillo::Msg::KeyDown, key, 0});
        core.inject({quillo::Msg::KeyUp, key, 0});
    }
}

int fail(const char* fmt, const char* arg) {
    std::fprintf(stderr, "quillo: ");
    std::fprintf(stderr, fmt, arg);
    std::fprintf(stderr, "\nTry 'quillo --help'.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    quillo::Options o;
    const char* env = std::getenv("QUILLO_FEEDBACK_URL");
    o.feedbackUrl = env && *env ? env : quillo::DefaultFeedbackUrl();
    if (const char* font = std::getenv("QUILLO_SOUNDFONT"); font && *font)
        o.soundFont = font;
    quillo::ParseResult parsed = quillo::ParseOptions(argc, argv, o);
    std::fputs(parsed.out.c_str(), stdout);
    std::fputs(parsed.err.c_str(), stderr);
    if (parsed.exitCode >= 0)
        return parsed.exitCode;
    if (std::string refused = quillo::CheckRunnable(o); !refused.empty()) {
        std::fputs(refused.c_str(), stderr);
        return 2;
    }

    std::unique_ptr<quillo::WindowBackend> backend;
    quillo::SdlBackend* sdl = nullptr;
    quillo::HeadlessBackend* headless = nullptr;
    if (o.headless) {
        auto h = std::make_unique<quillo::HeadlessBackend>();
        headless = h.get();
        backend = std::move(h);
    } else {
        // The video side started here to see whether there is a display is
        // the one the window opens on.
        auto s = std::make_unique<quillo::SdlBackend>();
        std::string why;
        if (!s->startVideo(&why)) {
            std::fprintf(stderr,
                         "quillo: cannot open a window: %s\n"
                         "quillo: --headless runs the game without a window, for automation "
                         "(with --frames N or --seconds N)\n",
                         why.c_str());
            return 1;
        }
        sdl = s.get();
        backend = std::move(s);
    }

    std::vector<quillo::ScriptStep> steps;
    if (!o.script.empty()) {
        std::string text, error;
        if (!readText(o.script, text))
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

    // Without a window the game runs on game time alone: a frame that stands
    // still moves on to the next tick instead of being redrawn at once.
    constexpr int kGameTimeTickMs = 16;
    auto clock = o.headless ? quillo::MakeVirtualClock() : quillo::MakeRealClock();
    if (headless)
        headless->restOnUnchangedFrames(clock.get(), kGameTimeTickMs);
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
    app.core().setFeedbackUrl(o.feedbackUrl);
    // A script's focus-out: game time goes on while the game waits for the
    // focus, so that the script's later steps come.
    if (headless)
        app.core().keepTimeWhileAway(kGameTimeTickMs);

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
    // QUILLO_FRAME_TIMES=FILE: the pace of play, line by line, for measuring
    // it (tools/measure_play.py).
    File paceFile;
    if (const char* name = std::getenv("QUILLO_FRAME_TIMES"); name && *name) {
        if (!(paceFile.f = std::fopen(name, "w")))
            return fail("cannot write the frame times %s", name);
        std::setvbuf(paceFile.f, nullptr, _IOLBF, 0);
    }
    quillo::FramePaceLog pace(paceFile.f, gameSettings.observer);
    if (paceFile.f)
        gameSettings.observer = &pace;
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
    quillo::RunLimit limit(app.core(), *clock, o.frames, o.seconds);
    // Every per-frame hook is called from here: the window has one. The
    // recorder counts the frame before the script plays into it, so a replay
    // recorded again keeps its frame numbers.
    app.core().onPresented = [&] {
        recorder.presented();
        if (player)
            player->presented();
        limit.presented();
        if (o.demo)
            pressDemoKey(demo.keyToPress(), app.core());
    };
    if (recordFile.f)
        app.core().onMessage = [&](const quillo::WindowMessage& m) { recorder.input(m); };

    quillo::WindowConfig config;
    // QUILLO_FIRST_FRAME_STAMP: the moment the first picture is on the
    // screen, for measuring the start-up (tools/measure_startup.py).
    if (const char* stamp = std::getenv("QUILLO_FIRST_FRAME_STAMP"); stamp && *stamp)
        config.stampFirstFrame = true;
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
    // The frame the window shows (or was last given, once it has closed) to
    // a picture file; false when it cannot be written.
    auto writeShownFrame = [&](const std::string& path) {
        if (sdl)
            sdl->refreshNow();
        if (quillo::WriteFramePpm(path, sdl ? sdl->shownFrame() : headless->lastFrame()))
            return true;
        std::fprintf(stderr, "quillo: cannot write the frame to %s\n", path.c_str());
        return false;
    };
    if (!o.frameDump.empty()) {
        config.debugFreezeKey = true;
        // What the window shows, on the screen before the file appears.
        app.core().onFrozen = [&] { writeShownFrame(o.frameDump); };
    }
    app.core().setWindowed(!config.fullscreen);  // kept as chosen if no window opens
    int rc = app.run(quillo::GameStart([&] { return startGame(gameSettings); }), config);
    // Sounds, tunes and devices go before the output they play on.
    quillo::ReleaseAudioDevices();
    quillo::SetAudioDeviceFactory({});
    trace.end("closed");
    if (!o.screenshot.empty() && !writeShownFrame(o.screenshot))
        rc = rc ? rc : 1;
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
