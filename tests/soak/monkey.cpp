/*
 * Drives input for soak runs from two sides. PlayWatch runs on the game thread: it records, under
 * a mutex, the screen on show and every screen or level seen, and at each level load flips a coin
 * from its own generator to decide whether a Pilot replaces the player's keys for that level.
 * Monkey runs on the window thread: each frame it first releases held arrows whose time is up and
 * records the current region. Then, on about one frame in four and only while not away, it either
 * makes a rare window event or sends input weighted towards the region or run screen on show. A
 * focus loss or minimise is undone after a counted number of idle turns. Every action goes into a
 * bounded log for failure reports.
 */
#include "soak/monkey.h"

#include <algorithm>
#include <sstream>

#include "game/pilot.h"
#include "gfx/screens.h"
#include "platform/virtual_keys.h"

namespace soak {

namespace vk = quillo::vk;

namespace {

// note() drops the oldest line once the log passes this count, so recent() shows at most 40
// actions.
constexpr size_t kLogLines = 40;
// The menu's buttons (top left of each picture): start, scores, help, exit.
constexpr int kMenuButtons[4][2] = {{174, 194}, {167, 255}, {259, 324}, {263, 386}};
constexpr int kArrows[] = {vk::Left, vk::Right, vk::Up, vk::Down};

}  // namespace

// ---------------------------------------------------------------------------
// The game thread's side.

PlayWatch::PlayWatch(uint32_t seed) : rng_(seed ^ 0x9E3779B9u) {}

PlayWatch::~PlayWatch() = default;

// Leaving any screen clears current_ whichever name is passed; seen_ only grows, and only on
// entry.
void PlayWatch::screen(const char* name, bool entered) {
    std::lock_guard<std::mutex> lk(m_);
    current_ = entered ? name : "";
    if (entered)
        seen_.insert(name);
}

// Dropping the pilot makes the next input() build a fresh one on this level's scene. rng_ and
// pilot_ are touched only here on the game thread, so they need no lock; assisted_ is atomic
// because the window thread reads it.
void PlayWatch::levelLoaded(int level) {
    pilot_.reset();
    assisted_ = rng_() % 2 == 0;
    std::lock_guard<std::mutex> lk(m_);
    seen_.insert("level " + std::to_string(level));
}

// In an assisted level the pilot's output replaces the keys passed in; otherwise they pass through
// unchanged.
int PlayWatch::input(quillo::GameSession& game, int keys) {
    if (!assisted_)
        return keys;
    if (!pilot_)
        pilot_ = std::make_unique<quillo::Pilot>(*game.scene, *game.store, *game.crab,
                                                 game.level->crabFolder);
    return pilot_->Input(*game.crab, *game.store, *game.gauges);
}

std::string PlayWatch::current() const {
    std::lock_guard<std::mutex> lk(m_);
    return current_;
}

std::set<std::string> PlayWatch::seen() const {
    std::lock_guard<std::mutex> lk(m_);
    return seen_;
}

// ---------------------------------------------------------------------------
// The window thread's side.

Monkey::Monkey(uint32_t seed, quillo::HeadlessSession& session, const PlayWatch& watch)
    : s_(session), watch_(watch), rng_(seed) {}

// frame_ is the window-frame count at the time of the action, so log lines can be matched to
// frames.
void Monkey::note(const std::string& what) {
    ++actions_;
    std::lock_guard<std::mutex> lk(logM_);
    log_.push_back("frame " + std::to_string(frame_) + ": " + what);
    if (log_.size() > kLogLines)
        log_.pop_front();
}

std::string Monkey::recent() const {
    std::lock_guard<std::mutex> lk(logM_);
    std::ostringstream out;
    for (const std::string& line : log_)
        out << "  " << line << "\n";
    return out.str();
}

void Monkey::press(int vkey) {
    note("key " + std::to_string(vkey));
    s_.press(vkey);
}

void Monkey::click(int x, int y) {
    note("click " + std::to_string(x) + "," + std::to_string(y));
    s_.click(x, y);
}

// A key already held is left alone, so no second key-down is sent and its release frame is not
// extended. Example: called at frame 10 with 5, until is 15, and releaseDueKeys() lets it go at
// frame 15.
void Monkey::holdArrow(int vkey, int frames) {
    for (const Held& h : held_)
        if (h.vkey == vkey)
            return;
    note("hold " + std::to_string(vkey) + " for " + std::to_string(frames));
    s_.keyDown(vkey);
    held_.push_back({vkey, frame_ + static_cast<uint64_t>(frames)});
}

void Monkey::releaseDueKeys() {
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->until <= frame_) {
            s_.keyUp(it->vkey);
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

// Goes straight to the session rather than through press() and click(), so the two inputs count as
// one action and one log line.
void Monkey::nudge() {
    note("nudge: a key and a click");
    s_.press(vk::Shift);
    s_.click(1, 1);
}

// Example: with awayTurns_ at 5, four calls return true; the fifth brings it to 0, brings the
// window back and returns false.
bool Monkey::idle() {
    if (awayTurns_ <= 0)
        return false;
    if (--awayTurns_ > 0)
        return true;
    if (awayKind_ == Away::Focus) {
        note("focus back");
        s_.setFocus();
    } else {
        note("restored");
        s_.restore();
    }
    awayKind_ = Away::None;
    return false;
}

// Focus, size, display mode and closing: rare, on any screen.
bool Monkey::windowEvent() {
    // Each later test draws from the generator only when the earlier ones failed, so the odds
    // apply in order and the draws stay the same for a seed.
    if (chance(300)) {
        // Keys held while the window goes away are released on the way.
        for (const Held& h : held_)
            s_.keyUp(h.vkey);
        held_.clear();
        // Away for 5 to 204 idle turns.
        awayTurns_ = 5 + static_cast<int>(below(200));
        if (chance(2)) {
            awayKind_ = Away::Focus;
            note("focus lost for " + std::to_string(awayTurns_) + " idle turns");
            s_.killFocus();
        } else {
            awayKind_ = Away::Minimised;
            note("minimised for " + std::to_string(awayTurns_) + " idle turns");
            s_.minimize();
        }
        return true;
    }
    if (chance(300)) {
        note("Alt+Enter");
        s_.toggleDisplayMode();
        return true;
    }
    if (chance(1000)) {
        note("maximised");
        s_.maximize();
        return true;
    }
    if (chance(20000)) {
        note("close box");
        s_.closeWindow();
        return true;
    }
    if (chance(20000)) {
        press(vk::Y);  // the key that closes the window anywhere
        return true;
    }
    return false;
}

void Monkey::anyKey() {
    static constexpr int kKeys[] = {vk::Enter, vk::Space,   vk::Escape,    vk::Left,  vk::Right,
                                    vk::Up,    vk::Down,    vk::B,         vk::C,     vk::P,
                                    'N',       vk::Tab,     vk::Backspace, vk::Alt,   vk::Pause,
                                    vk::F1,    vk::Numpad2, vk::Home,      vk::Delete};
    if (chance(10)) {
        // Any code from 1 to 254, with Y moved on by one, so the random key never closes the
        // window.
        const int k = 1 + static_cast<int>(below(254));
        press(k == vk::Y ? k + 1 : k);  // Y closes the window: see windowEvent()
    } else {
        press(kKeys[below(sizeof kKeys / sizeof kKeys[0])]);
    }
}

// Weights out of 100: 30 arrows, 15 Space or Enter, 30 a button, 15 pointer moves, 6 a click
// anywhere, 4 any key.
void Monkey::onMenu() {
    const uint32_t r = below(100);
    if (r < 30) {
        press(chance(2) ? vk::Up : vk::Down);
    } else if (r < 45) {
        press(chance(3) ? vk::Space : vk::Enter);
    } else if (r < 75) {
        // A button; the exit button less often, so games get played.
        const int b = chance(6) ? 3 : static_cast<int>(below(3));
        // The click lands 20 to 99 pixels right and 8 to 37 down from the button's corner.
        click(kMenuButtons[b][0] + 20 + static_cast<int>(below(80)),
              kMenuButtons[b][1] + 8 + static_cast<int>(below(30)));
    } else if (r < 90) {
        note("pointer");
        s_.mouseMove(static_cast<int>(below(640)), static_cast<int>(below(480)));
    } else if (r < 96) {
        // Range -10 to 649 by -10 to 489, so some clicks fall just outside the 640 by 480 area.
        click(static_cast<int>(below(660)) - 10, static_cast<int>(below(500)) - 10);
    } else {
        anyKey();
    }
}

void Monkey::onDialog() {
    // Leaving the program (the menu's dialog) is rare, so that games get
    // played; leaving a game is as likely as staying.
    const bool fromMenu = watch_.current() != "leave dialog";
    const uint32_t r = below(100);
    // From the menu's dialog, Right comes seven times in eight; otherwise Left and Right are even.
    if (r < 40)
        press(fromMenu && !chance(8) ? vk::Right : chance(2) ? vk::Left : vk::Right);
    else if (r < 60)
        press(vk::Enter);
    else if (r < 70)
        press(chance(2) ? 'N' : vk::Escape);
    else if (r < 80 && !fromMenu)
        click(static_cast<int>(below(640)), static_cast<int>(below(480)));
    else
        anyKey();
}

void Monkey::onScores() {
    // Raw key mode is taken as name entry, so letters dominate there.
    if (s_.core().rawKeyMode()) {
        // Name entry: letters, now and then a correction, then Enter.
        const uint32_t r = below(100);
        if (r < 70)
            press('A' + static_cast<int>(below(26)));
        else if (r < 80)
            press(vk::Backspace);
        else if (r < 85)
            press(vk::Space);
        else if (r < 95)
            press(vk::Enter);
        else
            anyKey();
        return;
    }
    const uint32_t r = below(100);
    if (r < 20)
        click(482 + static_cast<int>(below(60)), 391 + static_cast<int>(below(40)));
    else if (r < 40)
        press(vk::Enter);
    else if (r < 50)
        press(vk::Escape);
    else if (r < 80)
        click(static_cast<int>(below(640)), static_cast<int>(below(480)));
    else
        anyKey();
}

void Monkey::onHelp() {
    const uint32_t r = below(100);
    if (r < 50)
        press(kArrows[below(4)]);
    else if (r < 60)
        press(vk::Enter);
    else if (r < 64)
        press(vk::C);
    else if (r < 90)
        click(static_cast<int>(below(640)), static_cast<int>(below(480)));
    else
        anyKey();
}

void Monkey::onPlay() {
    // While the automatic player walks the crab, the monkey mostly watches,
    // so that levels are won now and then.
    if (watch_.assisted() && !chance(8))
        return;
    const uint32_t r = below(1000);
    // Weights out of 1000: 600 hold an arrow for 1 to 90 frames, 200 Space or Enter, 80 C, 30 P or
    // B, 15 Escape, 35 a click, 40 any key.
    if (r < 600)
        holdArrow(kArrows[below(4)], 1 + static_cast<int>(below(90)));
    else if (r < 800)
        press(chance(2) ? vk::Space : vk::Enter);
    else if (r < 880)
        press(vk::C);
    else if (r < 910)
        press(chance(2) ? vk::P : vk::B);
    else if (r < 925)
        press(vk::Escape);
    else if (r < 960)
        click(static_cast<int>(below(640)), static_cast<int>(below(480)));
    else
        anyKey();
}

// Pause, caught, game over, level complete, game won, loading.
void Monkey::onWaitingScreen() {
    const uint32_t r = below(100);
    if (r < 30)
        press(chance(2) ? vk::Enter : vk::Space);
    else if (r < 60)
        click(static_cast<int>(below(640)), static_cast<int>(below(480)));
    else
        anyKey();
}

void Monkey::frame() {
    // Counting the frame before releasing means a key held for n frames at frame f goes up exactly
    // at frame f + n.
    ++frame_;
    releaseDueKeys();
    const std::string region = DOB_ScreenGetCurrent();
    // Recorded on every frame, even while away or when the monkey does not act.
    regions_.insert(region);
    if (away() || !chance(4))
        return;
    if (windowEvent())
        return;
    // The run's screen decides only when the region is none of the four named ones; any other run
    // screen, or none, gets the waiting-screen input.
    const std::string run = watch_.current();
    if (region == "Menu_Scr")
        onMenu();
    else if (region == "YESNO_Dialog_Scr")
        onDialog();
    else if (region == "Score_Scr")
        onScores();
    else if (region == "Help_Scr")
        onHelp();
    else if (run == "play")
        onPlay();
    else
        onWaitingScreen();
}

}  // namespace soak
