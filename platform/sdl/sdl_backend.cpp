#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/window_icon.h"
#include "platform/virtual_keys.h"

namespace quillo {
namespace {

constexpr size_t kFramePixels = static_cast<size_t>(kFrameWidth) * kFrameHeight;
constexpr int kFramePitch = kFrameWidth * 2;
constexpr int kMaxScale = 16;

void setHints() {
    // Alt+Tab away from full screen pauses the game; it does not minimise it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Crisp pixels when the frame is scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
}

// The renderer just created draws with a GL that runs on the processor
// (Mesa's llvmpipe, softpipe or its older software rasteriser).
bool softwareGl() {
    if (!SDL_GL_GetCurrentContext())
        return false;  // not a GL renderer
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString)
        return false;
    const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
    if (!name)
        return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (std::strstr(name, soft))
            return true;
    return false;
}

}  // namespace

SdlBackend::SdlBackend() : frame_(kFramePixels, 0) {}

SdlBackend::~SdlBackend() {
    destroy();
    stopVideo();
}

namespace {

// Drivers that draw nowhere: a player would see no window.
bool invisibleDriver(const std::string& name) {
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

std::string envText(const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v ? std::string(name) + "=" + v : std::string(name) + " not set";
}

// What every driver that could show a window says when asked by name.
std::string driverErrors() {
    std::string out;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i) ? SDL_GetVideoDriver(i) : "";
        if (name.empty() || invisibleDriver(name))
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            out += (out.empty() ? "" : "; ") + name + ": opened when asked by name";
        } else {
            out += (out.empty() ? "" : "; ") + name + ": " + SDL_GetError();
        }
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return out;
}

}  // namespace

bool SdlBackend::GraphicsDevicePresent(const std::string& devDir) {
    // DRM's cards and render nodes, and NVIDIA's own device files.
    // Each folder is read once, up to the first name with one of the prefixes.
    auto any = [](const std::string& dir, std::initializer_list<const char*> prefixes) {
        DIR* d = opendir(dir.c_str());
        if (!d)
            return false;
        bool found = false;
        for (const dirent* e = nullptr; !found && (e = readdir(d)) != nullptr;)
            for (const char* prefix : prefixes)
                found = found || std::strncmp(e->d_name, prefix, std::strlen(prefix)) == 0;
        closedir(d);
        return found;
    };
    return any(devDir + "/dri", {"card", "renderD"}) || any(devDir, {"nvidia"});
}

bool SdlBackend::VideoAvailable(std::string* why) {
    SdlBackend probe;
    return probe.startVideo(why);
}

bool SdlBackend::startVideo(std::string* why) {
    if (videoStarted_)
        return true;
    setHints();
    std::string failed;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failed = SDL_GetError();
    } else {
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // A driver that shows nothing counts only when asked for by name.
        if (!invisibleDriver(driver) || (asked && driver == asked)) {
            videoStarted_ = true;
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        failed = "only SDL's '" + driver + "' video driver, which shows nothing, started";
    }
    error_ = failed;
    if (why) {
        *why = "no display could be opened (" + envText("DISPLAY") + ", " +
               envText("WAYLAND_DISPLAY") + "): " + failed;
        if (!(asked && *asked)) {
            std::string each = driverErrors();
            if (!each.empty())
                *why += " (SDL: " + each + ")";
        }
    }
    return false;
}

bool SdlBackend::create(const WindowConfig& config) {
    if (window_)
        return true;
    config_ = config;
    config_.scale = std::clamp(config_.scale, 1, kMaxScale);
    if (!videoStarted_) {
        setHints();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        videoStarted_ = true;
    }
    uint32_t wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == static_cast<uint32_t>(-1)) {
        error_ = SDL_GetError();
        stopVideo();
        return false;
    }
    // Resizable so that window managers offer to maximise it (which switches
    // to full screen); any other new size is taken back, so the drawable
    // area stays exactly the frame (times the scale).
    window_ =
        SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         kFrameWidth * config_.scale, kFrameHeight * config_.scale,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error_ = SDL_GetError();
        stopVideo();
        return false;
    }
    const bool sdlChooses =
        SDL_getenv("SDL_RENDER_DRIVER") || SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION");
    // Without a graphics device a GL can only draw on the processor: SDL's
    // software renderer is taken at once, without starting a GL first.
    if (sdlChooses || GraphicsDevicePresent("/dev"))
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && softwareGl() && !sdlChooses) {
        // A GL that draws on the processor (Mesa's llvmpipe on a machine
        // without a graphics card, a virtual display) takes several times
        // the work of SDL's own software renderer, which copies the frame
        // straight to the window: that one draws.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_ && !sdlChooses)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_ || !makeTexture()) {
        error_ = SDL_GetError();
        destroy();
        return false;
    }
    setIcon();
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (arrow_)
        SDL_SetCursor(arrow_);
    // Keys arrive as key events only; no input method composes text from them.
    SDL_StopTextInput();
    std::fill(frame_.begin(), frame_.end(), 0);
    hasFrame_ = shown_ = false;
    dirty_ = false;
    // The game, which starts with the window, may have posted messages
    // already; the loop finds them in its queue, and later ones wake it.
    wakeEvent_.store(wakeEvent, std::memory_order_release);
    return true;
}

void SdlBackend::keepWindowSize() {
    // A window dragged to another size goes back to its own; maximised or in
    // full screen it is left alone (maximising switches to full screen).
    if (fullscreen_ || (SDL_GetWindowFlags(window_) &
                        (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)))
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != kFrameWidth * config_.scale || h != kFrameHeight * config_.scale)
        SDL_SetWindowSize(window_, kFrameWidth * config_.scale, kFrameHeight * config_.scale);
}

bool SdlBackend::makeTexture() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 kFrameWidth, kFrameHeight);
    if (!texture_)
        return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlBackend::destroy() {
    if (!window_)
        return;
    displayOpen_ = false;
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (arrow_)
        SDL_FreeCursor(arrow_);
    if (hand_)
        SDL_FreeCursor(hand_);
    closePads();
    SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    arrow_ = hand_ = nullptr;
    window_ = nullptr;
    wakeEvent_.store(0, std::memory_order_release);
    hasFrame_ = shown_ = false;
    stopVideo();
}

void SdlBackend::stopVideo() {
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

FrameLayout SdlBackend::layout() const {
    int w = kFrameWidth, h = kFrameHeight;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return LayoutFrame(w, h);
}

void SdlBackend::pump(MessageSink& sink, int timeoutMs) {
    if (!window_)
        return;
    if (timeoutMs != 0 && !padsTried_) {
        // Pads are a bonus: without the controller subsystem the keyboard and
        // mouse play as before. They start the first time the window waits
        // for events, not before a first frame that is on its way. Pads
        // already plugged in arrive as added events.
        padsTried_ = true;
        padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    if (refreshDue(std::chrono::steady_clock::now()))
        refresh();
    int wait = timeoutMs;
    if (dirty_ && displayOpen_) {
        int r = msUntilRefresh(std::chrono::steady_clock::now());
        wait = wait < 0 ? r : std::min(wait, r);
    }
    SDL_Event ev;
    int got;
    if (wait == 0)
        got = SDL_PollEvent(&ev);
    else if (wait < 0)
        got = SDL_WaitEvent(&ev);
    else
        got = SDL_WaitEventTimeout(&ev, wait);
    while (got) {
        translate(ev, sink);
        got = SDL_PollEvent(&ev);
    }
    snapshotKeys();
    if (refreshDue(std::chrono::steady_clock::now()))
        refresh();
}

void SdlBackend::wake() {
    uint32_t type = wakeEvent_.load(std::memory_order_acquire);
    if (type == 0 || wakePending_.exchange(true))
        return;
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = type;
    if (SDL_PushEvent(&ev) != 1)
        wakePending_.store(false);
}

void SdlBackend::snapshotKeys() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    int bits = 0;
    if (keys[SDL_SCANCODE_LEFT])
        bits |= 1;
    if (keys[SDL_SCANCODE_UP])
        bits |= 2;
    if (keys[SDL_SCANCODE_RIGHT])
        bits |= 4;
    if (keys[SDL_SCANCODE_DOWN])
        bits |= 8;
    bits |= pads_.heldArrows();
    heldArrows_.store(bits, std::memory_order_release);
}

void SdlBackend::postPointer(MessageSink& sink, uint32_t msg, int wx, int wy) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    FramePoint p = WindowToFrame(layout(), wx, wy, ww, wh, ow, oh);
    sink.post({static_cast<Msg>(msg), p.x, p.y});
}

void SdlBackend::translate(const SDL_Event& ev, MessageSink& sink) {
    if (ev.type == wakeEvent_.load(std::memory_order_relaxed)) {
        wakePending_.store(false);
        return;
    }
    switch (ev.type) {
        case SDL_QUIT:
            sink.post({Msg::Close, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    sink.post({Msg::SetFocus, 0, 0});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    sink.post({Msg::KillFocus, 0, 0});
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    sink.post({Msg::Size, kSizeMinimized, 0});
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Maximising switches to full screen; in full screen there
                    // is nothing more to maximise.
                    if (!fullscreen_)
                        sink.post({Msg::Size, kSizeMaximized, 0});
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    sink.post({Msg::Size, kSizeRestored, 0});
                    dirty_ = true;
                    break;
                case SDL_WINDOWEVENT_RESIZED:
                    keepWindowSize();  // SIZE_CHANGED follows and redraws
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Shows the frame already shown again; never a half-drawn one.
                    dirty_ = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    sink.post({Msg::MouseMove, kPointerOutside, kPointerOutside});
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = ev.key.keysym;
            if (config_.debugFreezeKey && k.sym == SDLK_F12) {
                if (!ev.key.repeat) {
                    frozen_ = !frozen_;
                    sink.post({Msg::DebugFreeze, frozen_ ? 1 : 0, 0});
                }
                break;
            }
            if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
                suppressedUp_ = k.scancode;
                if (!ev.key.repeat)
                    sink.post({Msg::Command, kCmdToggleDisplayMode, 0});
                break;
            }
            int vkey = VirtualKeyFromSdl(k.sym, k.scancode);
            // Alt, F10 and keys pressed with Alt held are system keys: they
            // never reach the game.
            if (vkey == 0 || vkey == vk::Alt || vkey == vk::F10 || (k.mod & KMOD_ALT))
                break;
            sink.post({Msg::KeyDown, vkey, 0});
            break;
        }
        case SDL_KEYUP: {
            const SDL_Keysym& k = ev.key.keysym;
            if (k.scancode == suppressedUp_) {
                suppressedUp_ = 0;
                break;
            }
            if (config_.debugFreezeKey && k.sym == SDLK_F12)
                break;
            int vkey = VirtualKeyFromSdl(k.sym, k.scancode);
            if (vkey != 0)
                sink.post({Msg::KeyUp, vkey, 0});
            break;
        }
        case SDL_MOUSEMOTION:
            postPointer(sink, static_cast<uint32_t>(Msg::MouseMove), ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT)
                postPointer(sink, static_cast<uint32_t>(Msg::LButtonDown), ev.button.x,
                            ev.button.y);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            translatePad(ev, sink);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (!makeTexture())
                renderError_ = SDL_GetError();
            dirty_ = true;
            break;
        default:
            break;
    }
}

bool SdlBackend::openDisplay(bool windowed) {
    if (!window_) {
        error_ = "no window";
        return false;
    }
    if (windowed) {
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)
            SDL_RestoreWindow(window_);
        SDL_SetWindowSize(window_, kFrameWidth * config_.scale, kFrameHeight * config_.scale);
    } else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    // The window appears with its first frame (refresh()); before it there
    // is nothing of the game's to show.
    if (shown_)
        SDL_ShowWindow(window_);
    fullscreen_ = !windowed;
    displayOpen_ = true;
    dirty_ = hasFrame_;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        period_ = std::chrono::microseconds(1000000 / mode.refresh_rate);
    return true;
}

void SdlBackend::closeDisplay() {
    displayOpen_ = false;
}

int SdlBackend::present(const uint16_t* pixels) {
    if (!renderError_.empty()) {
        error_ = renderError_;
        renderError_.clear();
        return -1;
    }
    if (!displayOpen_) {
        error_ = "the display is not open";
        return -1;
    }
    unchanged_ = hasFrame_ && std::memcmp(pixels, frame_.data(), kFramePixels * 2) == 0;
    if (!unchanged_) {
        std::memcpy(frame_.data(), pixels, kFramePixels * 2);
        dirty_ = true;
    }
    hasFrame_ = true;
    return 0;
}

bool SdlBackend::refreshDue(TimePoint now) const {
    return dirty_ && displayOpen_ && now - lastRefresh_ >= period_ - std::chrono::milliseconds(1);
}

int SdlBackend::msUntilRefresh(TimePoint now) const {
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - lastRefresh_);
    if (elapsed >= period_)
        return 0;
    auto left = period_ - elapsed;
    return static_cast<int>((left.count() + 999) / 1000);
}

int SdlBackend::holdMs() {
    const TimePoint now = std::chrono::steady_clock::now();
    int hold = 0;
    if (unchanged_ && displayOpen_) {
        // An equal frame sent within a refresh of the last answer comes from
        // a sender that redraws without waiting (a menu standing still): it
        // waits out the rest of that refresh, so that it does not keep a core
        // busy. A sender that waited on its own (the crab standing still
        // between its steps) is answered at once and keeps its own pace.
        auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(lastAnswer_ + period_ - now);
        if (left.count() > 0)
            hold = static_cast<int>((left.count() + 999) / 1000);
    }
    lastAnswer_ = now + std::chrono::milliseconds(hold);
    return hold;
}

void SdlBackend::refreshNow() {
    if (dirty_ && displayOpen_)
        refresh();
}

void SdlBackend::refresh() {
    dirty_ = false;
    if (!renderer_ || !texture_ || !hasFrame_)
        return;
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    if (SDL_UpdateTexture(texture_, nullptr, frame_.data(), kFramePitch) != 0) {
        renderError_ = SDL_GetError();
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    FrameLayout l = layout();
    SDL_Rect dst{l.x, l.y, l.width(), l.height()};
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &dst) != 0) {
        renderError_ = SDL_GetError();
        return;
    }
    SDL_RenderPresent(renderer_);
    lastRefresh_ = std::chrono::steady_clock::now();
    ++refreshes_;
    if (config_.stampFirstFrame && !stamped_)
        stampFirstFrame();
}

void SdlBackend::stampFirstFrame() {
    if (std::all_of(frame_.begin(), frame_.end(), [](uint16_t p) { return p == 0; }))
        return;
    stamped_ = true;
    // The steady clock is CLOCK_MONOTONIC, which every process shares.
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::printf("first-frame-ns %lld\n", static_cast<long long>(ns.count()));
    std::fflush(stdout);
}

void SdlBackend::setIcon() {
    std::optional<IconPixels> icon = DecodeIconPng(config_.iconPng.data(), config_.iconPng.size());
    if (!icon)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlBackend::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
        return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.count(id))
        SDL_GameControllerClose(pad);  // already open (opening again adds a reference)
    else
        controllers_[id] = pad;
}

void SdlBackend::closePad(int32_t instance, MessageSink& sink) {
    pads_.removed(instance, sink);
    auto it = controllers_.find(instance);
    if (it == controllers_.end())
        return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
}

void SdlBackend::closePads() {
    for (auto& [id, pad] : controllers_)
        SDL_GameControllerClose(pad);
    controllers_.clear();
    pads_ = GamepadMapper{};
    if (padsStarted_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted_ = padsTried_ = false;
}

namespace {

PadButton padButtonFromSdl(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        default:
            return PadButton::Other;
    }
}

PadAxis padAxisFromSdl(uint8_t a) {
    if (a == SDL_CONTROLLER_AXIS_LEFTX)
        return PadAxis::LeftX;
    if (a == SDL_CONTROLLER_AXIS_LEFTY)
        return PadAxis::LeftY;
    return PadAxis::Other;
}

}  // namespace

void SdlBackend::translatePad(const SDL_Event& ev, MessageSink& sink) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
            openPad(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(ev.cdevice.which, sink);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (controllers_.count(ev.cbutton.which))
                pads_.button(ev.cbutton.which, padButtonFromSdl(ev.cbutton.button),
                             ev.type == SDL_CONTROLLERBUTTONDOWN, sink);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (controllers_.count(ev.caxis.which))
                pads_.axis(ev.caxis.which, padAxisFromSdl(ev.caxis.axis), ev.caxis.value, sink);
            break;
        default:
            break;
    }
}

void SdlBackend::setHandCursor(bool hand) {
    SDL_Cursor* c = hand ? hand_ : arrow_;
    if (c)
        SDL_SetCursor(c);
}

void SdlBackend::minimize() {
    if (window_)
        SDL_MinimizeWindow(window_);
}

void SdlBackend::showMessage(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window_);
}

bool SdlBackend::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0)
        return true;
    error_ = SDL_GetError();
    return false;
}

}  // namespace quillo
