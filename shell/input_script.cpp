/*
 * Turns script text into steps of window messages, plays them into a WindowCore as frames are
 * presented, and writes live input back as script lines. ParseInputScript reads each line through
 * parseAction and the key table, ScriptPlayer walks the steps strictly in order from presented(),
 * and InputRecorder formats each message with ScriptLine at its own frame count, so a recording
 * reads back through the same parser.
 */
#include "shell/input_script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/events.h"
#include "platform/clock.h"
#include "shell/window_core.h"

namespace quillo {

namespace {

struct KeyName {
    const char* name;
    int vkey;
};

// Used both ways: parseKey maps a name to its key, and keyText maps a key back to the first name
// with that value, or to its number.
constexpr KeyName kKeys[] = {
    {"left", vk::Left},   {"right", vk::Right}, {"up", vk::Up},      {"down", vk::Down},
    {"enter", vk::Enter}, {"space", vk::Space}, {"esc", vk::Escape}, {"c", vk::C},
    {"b", vk::B},         {"p", vk::P},         {"y", vk::Y},        {"f1", vk::F1},
    {"f12", vk::F1 + 11},
};

// Only a whole decimal number in [low, high] passes: "12x" fails on the leftover text, a value too
// large for long long fails through errno, and an empty string is refused before strtoll, which
// would read it as 0.
bool parseNumber(const std::string& s, int64_t low, int64_t high, int64_t& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high)
        return false;
    out = v;
    return true;
}

bool parseKey(const std::string& s, int64_t& vkey) {
    for (const KeyName& k : kKeys)
        if (s == k.name) {
            vkey = k.vkey;
            return true;
        }
    // A key given as a number must be 1 to 254: "65" gives key 65, while "0" and "255" are
    // refused.
    return parseNumber(s, 1, 254, vkey);
}

std::string keyText(int64_t vkey) {
    for (const KeyName& k : kKeys)
        if (vkey == k.vkey)
            return k.name;
    return std::to_string(vkey);
}

// The messages of one action; false when the action or its values are bad.
bool parseAction(std::istringstream& in, std::vector<WindowMessage>& out) {
    std::string action, a, b, extra;
    in >> action >> a >> b >> extra;
    int64_t x = 0, y = 0;
    if (!extra.empty())
        return false;
    if (action == "down" || action == "up" || action == "press") {
        if (!b.empty() || !parseKey(a, x))
            return false;
        if (action != "up")
            out.push_back({Msg::KeyDown, x, 0});
        if (action != "down")
            out.push_back({Msg::KeyUp, x, 0});
        return true;
    }
    if (action == "move" || action == "click") {
        if (!parseNumber(a, -10000, 10000, x) || !parseNumber(b, -10000, 10000, y))
            return false;
        out.push_back({Msg::MouseMove, x, y});
        if (action == "click")
            out.push_back({Msg::LButtonDown, x, y});
        return true;
    }
    // The remaining actions take no values at all.
    if (!a.empty())
        return false;
    if (action == "focus-out")
        out.push_back({Msg::KillFocus, 0, 0});
    else if (action == "focus-in")
        out.push_back({Msg::SetFocus, 0, 0});
    else if (action == "close")
        out.push_back({Msg::Close, 0, 0});
    else
        return false;
    return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string when;
        if (!(in >> when))
            continue;
        ScriptStep step;
        int64_t at = 0;
        // The first letter picks the kind, 'p' for frames and 't' for milliseconds, and the rest
        // must be a number from 0 to 2^40, so "p" alone or "x5" is an error.
        const bool timed = when[0] == 't';
        if ((when[0] != 'p' && !timed) || !parseNumber(when.substr(1), 0, INT64_C(1) << 40, at) ||
            !parseAction(in, step.messages)) {
            // The quoted line has its comment already cut off.
            error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
            return false;
        }
        step.byTime = timed;
        step.at = static_cast<uint64_t>(at);
        out.push_back(std::move(step));
    }
    return true;
}

std::string ScriptLine(uint64_t frame, const WindowMessage& m) {
    const std::string at = "p" + std::to_string(frame) + " ";
    switch (m.id) {
        case Msg::KeyDown:
            return at + "down " + keyText(m.a);
        case Msg::KeyUp:
            return at + "up " + keyText(m.a);
        case Msg::MouseMove:
            // Moves carrying kMouseRecheck are left out of the recording, as is every message with
            // no script form.
            if (m.a == kMouseRecheck)
                return {};
            return at + "move " + std::to_string(m.a) + " " + std::to_string(m.b);
        case Msg::LButtonDown:
            return at + "click " + std::to_string(m.a) + " " + std::to_string(m.b);
        case Msg::KillFocus:
            return at + "focus-out";
        case Msg::SetFocus:
            return at + "focus-in";
        default:
            return {};
    }
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, WindowCore& core, Clock& clock)
    : steps_(std::move(steps)), core_(core), clock_(clock), start_(clock.nowMs()) {}

void ScriptPlayer::presented() {
    ++frames_;
    // The elapsed time is taken once, and every step already due plays in this call. For example,
    // with steps p3 then t100, at frame 3 and 50 ms p3 plays and t100 waits, holding back every
    // step after it, even frame-based ones.
    const uint64_t elapsed = clock_.nowMs() - start_;
    while (next_ < steps_.size()) {
        const ScriptStep& s = steps_[next_];
        if ((s.byTime ? elapsed : frames_) < s.at)
            return;
        ++next_;
        for (const WindowMessage& m : s.messages)
            core_.inject(m);
    }
    // Moving next_ past the end marks the script finished. The close is injected on the following
    // call, not the one that played the last step, and is skipped while the core is already
    // closing.
    if (next_ == steps_.size()) {
        // Everything was played: the run ends at the next frame.
        ++next_;
        return;
    }
    if (next_ > steps_.size() && !core_.closing())
        core_.inject({Msg::Close, 0, 0});
}

void InputRecorder::input(const WindowMessage& m) {
    const std::string line = ScriptLine(frames_, m);
    // A null file records nothing; each line is flushed at once, so it reaches the file as soon as
    // it is written.
    if (!line.empty() && out_) {
        std::fprintf(out_, "%s\n", line.c_str());
        std::fflush(out_);
    }
}

}  // namespace quillo
