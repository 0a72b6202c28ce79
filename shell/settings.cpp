/*
 * Reads and writes the player's settings file. ParseSettings goes line by line, trims each line,
 * skips blanks, comments and section headers, and applies key=value pairs through apply, which
 * knows four keys. The first bad line stops the parse with a reason naming its line number.
 * LoadSettings wraps this in a size-bounded read and turns every problem into the defaults plus
 * one message. SaveSettings writes the text of FormatSettings, whose keys are the ones apply reads
 * back.
 */
#include "shell/settings.h"

#include <charconv>
#include <set>

#include "platform/files/files.h"

namespace quillo {
namespace {

// A larger file is not read; LoadSettings then reports it as not a small file.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Stripping '\r' lets files with CRLF line ends parse; '\n' never reaches here because lines are
// split on it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool parseInt(std::string_view v, int lo, int hi, int& out) {
    int n = 0;
    // from_chars takes no leading '+' or spaces and reports overflow; the whole value must be
    // used, so "2x" or "" fails.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi)
        return false;
    out = n;
    return true;
}

bool parseBool(std::string_view v, bool& out) {
    // Case-sensitive: "Yes" is a bad value and makes the file damaged.
    if (v == "yes" || v == "true" || v == "1") {
        out = true;
        return true;
    }
    if (v == "no" || v == "false" || v == "0") {
        out = false;
        return true;
    }
    return false;
}

// Applies one known key; false when the value is bad. Unknown keys: true.
bool apply(Settings& s, std::string_view key, std::string_view value, bool& known) {
    // known tells the caller whether the duplicate check applies; unknown keys are ignored and may
    // repeat freely.
    known = true;
    if (key == "fullscreen")
        return parseBool(value, s.fullscreen);
    if (key == "scale")
        return parseInt(value, 1, kMaxSettingsScale, s.scale);
    if (key == "sound_volume")
        return parseInt(value, 0, 100, s.soundVolume);
    if (key == "music_volume")
        return parseInt(value, 0, 100, s.musicVolume);
    known = false;
    return true;
}

}  // namespace

std::optional<Settings> ParseSettings(std::string_view text, std::string* why) {
    Settings s;
    std::set<std::string, std::less<>> seen;
    int lineNo = 0;
    auto damaged = [&](const std::string& reason) -> std::optional<Settings> {
        if (why)
            *why = "line " + std::to_string(lineNo) + ": " + reason;
        return std::nullopt;
    };
    while (!text.empty()) {
        // Counted for every line, skipped ones included, so a reason names the line as it stands
        // in the file.
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // Any section name is accepted; a lone "[" fails because its last character is not
            // ']'.
            if (line.back() != ']')
                return damaged("an unclosed section header");
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return damaged("no 'key=value'");
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        bool known = false;
        if (!apply(s, key, value, known))
            return damaged("a bad value for " + std::string(key));
        if (known && !seen.emplace(key).second)
            return damaged(std::string(key) + " given twice");
    }
    return s;
}

std::string FormatSettings(const Settings& s) {
    return "# Quillo's remembered choices (written by the game when it ends)\n"
           "[quillo]\n"
           "fullscreen=" +
           std::string(s.fullscreen ? "yes" : "no") +
           "\n"
           "scale=" +
           std::to_string(s.scale) +
           "\n"
           "sound_volume=" +
           std::to_string(s.soundVolume) +
           "\n"
           "music_volume=" +
           std::to_string(s.musicVolume) + "\n";
}

std::string SettingsPath() {
    std::string dir = PlayerConfigDir();
    // An empty result makes LoadSettings return the defaults and SaveSettings return false.
    return dir.empty() ? dir : dir + "/settings.ini";
}

Settings LoadSettings(const std::string& path, std::FILE* err) {
    if (path.empty())
        return Settings{};
    auto bytes = ReadSmallFile(path, kMaxSettingsBytes);
    if (!bytes) {
        // The probe tells a missing file, which is silent, from one that exists but was not read
        // (too large or unreadable), which gets a message.
        FILE* probe = std::fopen(path.c_str(), "rb");
        if (probe) {
            std::fclose(probe);
            if (err)
                std::fprintf(err, "quillo: ignoring the settings in %s: not a small file\n",
                             path.c_str());
        }
        return Settings{};
    }
    std::string why;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // A NUL byte marks the file as not text before any parsing.
    if (text.find('\0') != std::string_view::npos)
        why = "not a text file";
    else if (auto s = ParseSettings(text, &why))
        return *s;
    if (err)
        std::fprintf(err, "quillo: ignoring the damaged settings in %s (%s)\n", path.c_str(),
                     why.c_str());
    return Settings{};
}

bool SaveSettings(const std::string& path, const Settings& s) {
    if (path.empty())
        return false;
    size_t cut = path.find_last_of('/');
    // cut > 0 leaves out the root folder in "/settings.ini"; a bare file name needs no folders
    // made.
    if (cut != std::string::npos && cut > 0 && !MakeDirs(path.substr(0, cut)))
        return false;
    std::string text = FormatSettings(s);
    return ReplaceFileAtomically(path, text.data(), text.size());
}

}  // namespace quillo
