/*
 * Turns the command line into an Options value and builds the --help text, both from one table of
 * rows, so each option is parsed and listed from the same entry. ParseOptions splits
 * "--name=value" arguments and answers --help and --version before any lookup. It then finds the
 * row by exact name, takes a value from the next argument when the row needs one, and lets the
 * row's apply function check and store it. The first error ends parsing with status 2 and a hint
 * to try --help. UsageText walks the rows in table order and prints a heading whenever the section
 * changes, so a section whose rows were not kept together would be printed twice.
 */
#include "shell/options.h"

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "shell/settings.h"
#include "shell/web_address.h"

#ifndef QUILLO_VERSION
// Used when the build gives no version, so --version prints "quillo 0".
#define QUILLO_VERSION "0"
#endif

namespace quillo {
namespace {

// The width the help text is wrapped to.
constexpr size_t kColumns = 80;
// Help text starts at this column; an option name that would leave fewer than two spaces before it
// gets a line of its own.
constexpr size_t kHelpColumn = 24;

// One option: its name, the name of its value ("" for a switch), its help
// text, the section it is listed in, and what it does with the value (an
// error text, or "" when it was taken).
struct OptionRow {
    const char* name;
    const char* value;
    const char* help;
    const char* section;
    // Returns "" when the value was taken, else a phrase that ParseOptions puts after "<option>
    // takes ", as in "--scale takes a whole number from 1 to 8, not '9'".
    std::function<std::string(Options&, const std::string&)> apply;
};

// Parses a base-10 long in [lo, hi] and leaves out untouched on failure; the error text is phrased
// to follow "takes".
std::string wholeNumber(const std::string& v, long lo, long hi, long& out) {
    char* end = nullptr;
    // strtol only sets errno on overflow, so it is cleared first to tell ERANGE from a stale
    // value.
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    // The empty check is needed because strtol on "" returns 0 with end at the terminator, which
    // would pass whenever 0 is in range; *end rejects trailing text such as "3x".
    if (v.empty() || *end != '\0' || errno != 0 || n < lo || n > hi)
        return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", not '" + v + "'";
    out = n;
    return "";
}

// Only an empty name is refused, as from "--trace="; the path itself is not checked here.
std::string fileName(const std::string& v, std::string& out) {
    if (v.empty())
        return "a file name";
    out = v;
    return "";
}

const std::vector<OptionRow>& rows() {
    // Built once, on the first call; its order is the order of the help text.
    static const std::vector<OptionRow> kTable = {
        {"--fullscreen", "", "start in full screen", "Options",
         [](Options& o, const std::string&) {
             o.fullscreen = true;
             return std::string();
         }},
        {"--window", "", "start in a window", "Options",
         [](Options& o, const std::string&) {
             o.fullscreen = false;
             return std::string();
         }},
        {"--scale", "N", "a window N times 640 x 480 (1 to 8), pixels crisp", "Options",
         [](Options& o, const std::string& v) {
             long n = 0;
             std::string e = wholeNumber(v, 1, kMaxSettingsScale, n);
             o.scale = static_cast<int>(n);
             return e;
         }},
        {"--feedback-url", "URL",
         "the page the menu's feedback bottle opens (http or https; also "
         "QUILLO_FEEDBACK_URL)",
         "Options",
         [](Options& o, const std::string& v) {
             // Stored unchecked; ParseOptions checks the address once after the loop, so a default
             // set by the caller is checked the same way.
             o.feedbackUrl = v;
             return std::string();
         }},
        {"--soundfont", "FILE",
         "the General MIDI SoundFont for the tunes (or QUILLO_SOUNDFONT; default: FluidSynth's "
         "own, then the Debian SoundFont packages)",
         "Options", [](Options& o, const std::string& v) { return fileName(v, o.soundFont); }},
        {"--headless", "",
         "run without a window, for automation; needs --frames, --seconds, --script or "
         "--demo",
         "Automation",
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "without a window: end after N frames", "Automation",
         [](Options& o, const std::string& v) { return wholeNumber(v, 1, 100000000, o.frames); }},
        {"--seconds", "N", "without a window: end after N seconds of game time", "Automation",
         [](Options& o, const std::string& v) { return wholeNumber(v, 1, 10000000, o.seconds); }},
        {"--screenshot", "FILE",
         "when the run ends, write the last frame shown to FILE as a PPM picture", "Automation",
         [](Options& o, const std::string& v) { return fileName(v, o.screenshot); }},
        {"--script", "FILE",
         "play the input in FILE (see README: input scripts); the run ends after its last step",
         "Scripted and recorded runs",
         [](Options& o, const std::string& v) { return fileName(v, o.script); }},
        {"--seed", "N", "fix the game's random numbers (0 to 4294967295)",
         "Scripted and recorded runs",
         [](Options& o, const std::string& v) {
             char* end = nullptr;
             errno = 0;
             unsigned long long n = std::strtoull(v.c_str(), &end, 10);
             // strtoull accepts "-1" and wraps it to a huge value, hence the explicit '-' test;
             // the upper bound keeps the value within uint32_t.
             if (v.empty() || v[0] == '-' || *end != '\0' || errno != 0 || n > 0xFFFFFFFFull)
                 return "a whole number from 0 to 4294967295, not '" + v + "'";
             o.seed = static_cast<uint32_t>(n);
             return std::string();
         }},
        {"--trace", "FILE",
         "write what happens as JSON lines to FILE (headless: sounds and tunes are traced, not "
         "heard)",
         "Scripted and recorded runs",
         [](Options& o, const std::string& v) { return fileName(v, o.trace); }},
        {"--record", "FILE", "write the player's input to FILE as a script",
         "Scripted and recorded runs",
         [](Options& o, const std::string& v) { return fileName(v, o.record); }},
        {"--demo", "",
         "the automatic player plays a whole game (headless: on a virtual clock; scores go to a "
         "temporary folder)",
         "Scripted and recorded runs",
         [](Options& o, const std::string&) {
             o.demo = true;
             return std::string();
         }},
        {"--debug-frame-dump", "FILE",
         "F12 freezes the picture (the game waits) and writes the frame shown to FILE as a PPM "
         "picture; F12 again lets the game go on",
         "Debugging", [](Options& o, const std::string& v) { return fileName(v, o.frameDump); }},
    };
    return kTable;
}

// Appends `text` as words wrapped to kColumns, every line but the first
// starting at `indent`; the first continues a line `used` columns wide.
void wrapInto(std::string& out, const std::string& text, size_t used, size_t indent) {
    // col tracks the current line width; the first word of a line gets no leading space and no
    // wrap test, so a word longer than the line is never broken.
    size_t col = used;
    size_t i = 0;
    bool first = true;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(i, end - i);
        // Skips the space; after the last word i passes text.size() and the loop ends.
        i = end + 1;
        // Example: with col 75, a 10-letter word needs 75+1+10 = 86 > 80 columns, so it starts a
        // new line indented to column 24 and col becomes 34.
        if (!first && col + 1 + word.size() > kColumns) {
            out += "\n" + std::string(indent, ' ');
            col = indent;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++col;
        }
        out += word;
        col += word.size();
        first = false;
    }
    // Always ends the text with a newline, even when text is empty.
    out += '\n';
}

std::string failure(const std::string& what) {
    // Every parse error reads "quillo: <what>", then a line pointing at --help.
    return "quillo: " + what + "\nTry 'quillo --help'.\n";
}

}  // namespace

std::string UsageText() {
    std::string s =
        "Usage: quillo [options]\n"
        "\n";
    wrapInto(s,
             "A crab walks ten levels of beach and sea floor. Arrows walk, Enter or Space jumps "
             "and selects, C hides, B or P pauses, Esc leaves; Alt+Enter switches between the "
             "window and full screen.",
             0, 0);
    std::string section;
    auto line = [&](const std::string& left, const char* help) {
        // Example: "  --debug-frame-dump FILE" is 25 columns, more than 22, so it is printed alone
        // and its help starts at column 24 of the next line.
        std::string head = "  " + left;
        if (head.size() + 2 > kHelpColumn) {
            s += head + "\n";
            head.clear();
        }
        // head is at most 22 columns here (or cleared), so the padding never underflows.
        s += head + std::string(kHelpColumn - head.size(), ' ');
        wrapInto(s, help, kHelpColumn, kHelpColumn);
    };
    for (const OptionRow& r : rows()) {
        if (section != r.section) {
            // The paragraph about remembered settings is printed when the Options section is left,
            // between it and the next heading.
            if (section == "Options") {
                s += "\n";
                wrapInto(s,
                         "Quillo remembers full screen or window, the window scale and the sound "
                         "and music volumes of the last game in "
                         "$XDG_CONFIG_HOME/quillo/settings.ini (~/.config/quillo/settings.ini); "
                         "the options above win over them.",
                         0, 0);
            }
            section = r.section;
            s += "\n" + section + ":\n";
            // --help and --version have no rows, because ParseOptions answers them itself, so they
            // are listed by hand at the head of Options.
            if (section == "Options") {
                line("--help", "show this help and exit");
                line("--version", "show the version and exit");
            }
        }
        line(std::string(r.name) + (*r.value ? std::string(" ") + r.value : ""), r.help);
    }
    return s;
}

// argv[0] is skipped, and a later option overwrites an earlier one: "--fullscreen --window" ends
// windowed. exitCode stays -1 when every argument was taken.
ParseResult ParseOptions(int argc, const char* const* argv, Options& o) {
    ParseResult res;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool hasValue = false;
        // Only arguments starting with "--" are split, at the first '=': "--scale=3" gives name
        // "--scale" and value "3", while "--trace=" gives an empty value, which fileName refuses.
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a.resize(eq);
            hasValue = true;
        }
        // "--help=x" skips this and, having no row, is reported as an unknown option.
        if ((a == "--help" || a == "-h") && !hasValue) {
            res.out = UsageText();
            res.exitCode = 0;
            return res;
        }
        if (a == "--version" && !hasValue) {
            res.out = std::string("quillo ") + QUILLO_VERSION + "\n";
            res.exitCode = 0;
            return res;
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& r : rows())
            if (a == r.name)
                row = &r;
        // A switch given a value, such as "--demo=1", is reported as unknown, with the whole
        // argument as typed.
        if (row == nullptr || (!*row->value && hasValue)) {
            res.err = failure("unknown option '" + std::string(argv[i]) + "'");
            res.exitCode = 2;
            return res;
        }
        // The next argument is taken as the value whatever it looks like, so "--trace --demo"
        // names a file "--demo".
        if (*row->value && !hasValue) {
            if (i + 1 >= argc) {
                res.err = failure(a + " needs " + row->value);
                res.exitCode = 2;
                return res;
            }
            value = argv[++i];
        }
        if (std::string e = row->apply(o, value); !e.empty()) {
            res.err = failure(a + " takes " + e);
            res.exitCode = 2;
            return res;
        }
    }
    // Checked after the loop so that the last address given wins; an empty address is left alone.
    // The error falls through to the final return.
    if (!o.feedbackUrl.empty() && !IsWebAddress(o.feedbackUrl)) {
        res.err = failure("the feedback address must be a plain http or https address, not '" +
                          o.feedbackUrl + "'");
        res.exitCode = 2;
    }
    return res;
}

// Rules that involve several options, checked after parsing; the message carries its own "quillo:"
// prefix and newline.
std::string CheckRunnable(const Options& o) {
    if (o.headless && o.frames == 0 && o.seconds == 0 && o.script.empty() && !o.demo)
        return "quillo: --headless has nothing to run: give it --frames N, --seconds N, "
               "--script FILE or --demo\n";
    if (!o.headless && (o.frames != 0 || o.seconds != 0))
        return "quillo: --frames and --seconds limit a run without a window; add --headless\n";
    return "";
}

}  // namespace quillo
