#pragma once
// The command line: one table of options (name, value, help text, what it
// sets), read into plain settings; the help text is made from the same table.
// A new option is one more row in shell/options.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

struct Options {
    bool headless = false;
    bool demo = false;               // the automatic player plays a whole game
    std::optional<bool> fullscreen;  // unset: as remembered
    std::optional<int> scale;
    std::string feedbackUrl;
    std::string frameDump;
    std::string soundFont;
    std::string script;  // input to play (see README: input scripts)
    std::string trace;   // where to write what happens, as JSON lines
    std::string record;  // where to write the player's input as a script
    std::optional<uint32_t> seed;
    // Without a window the run needs an end: this many frames, or this many
    // seconds of game time (0: no limit).
    long frames = 0;
    long seconds = 0;
    std::string screenshot;  // where the last frame shown goes when the run ends
};

struct ParseResult {
    // -1: go on and run; otherwise the process ends with this status.
    int exitCode = -1;
    std::string out;  // for stdout (help, version)
    std::string err;  // for stderr
};

// Reads argv[1..] over the defaults in `o` (the environment's
// QUILLO_FEEDBACK_URL and QUILLO_SOUNDFONT are read by the caller first).
ParseResult ParseOptions(int argc, const char* const* argv, Options& o);

// The --help text, lines at most 80 columns.
std::string UsageText();

// Checks that need the options together (after parsing): a headless run
// without anything to run (no frame or time limit, no script, no demo) is
// refused. "" when the options can run.
std::string CheckRunnable(const Options& o);

}  // namespace quillo
