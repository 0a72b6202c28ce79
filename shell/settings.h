#pragma once
// The player's remembered choices, kept between runs in settings.ini in the
// player's settings folder ($XDG_CONFIG_HOME/quillo, else ~/.config/quillo):
//
//   [quillo]
//   fullscreen=no
//   scale=2
//   sound_volume=100
//   music_volume=80
//
// Written whole and atomically, like the score store. A damaged file counts as
// no file: the defaults are used and one line on stderr says so.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

struct Settings {
    bool fullscreen = false;
    int scale = 1;          // 1 .. kMaxSettingsScale
    int soundVolume = 100;  // percent, 0 .. 100
    int musicVolume = 100;  // percent, 0 .. 100

    bool operator==(const Settings&) const = default;
};

inline constexpr int kMaxSettingsScale = 8;

// Reads the text of a settings file. Blank lines, '#' or ';' comments, section
// headers and keys this version does not know are skipped; a line that is no
// "key=value", a known key twice or a value out of range makes the file
// damaged: nullopt, with the reason in *why.
std::optional<Settings> ParseSettings(std::string_view text, std::string* why);
std::string FormatSettings(const Settings& s);

// <PlayerConfigDir()>/settings.ini, or empty when there is no settings folder.
std::string SettingsPath();

// The settings in the file at path. Missing (or path empty): the defaults,
// silently. Damaged or unreadable: the defaults, and one line on err.
Settings LoadSettings(const std::string& path, std::FILE* err);
// Writes the settings, making the folder when missing. False on failure (the
// old file is then unchanged).
bool SaveSettings(const std::string& path, const Settings& s);

}  // namespace quillo
