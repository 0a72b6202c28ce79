#pragma once
// Small files on disk, the way the score store needs them: read whole with a
// size cap, replaced atomically and durably, and the player's data folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

// The player's data folder for Quillo: $QUILLO_DATA_DIR when set and not
// empty, else $XDG_DATA_HOME/quillo, else $HOME/.local/share/quillo. Empty when
// none of them is known. Not created here.
std::string PlayerDataDir();

// The player's settings folder for Quillo: $XDG_CONFIG_HOME/quillo, else
// $HOME/.config/quillo. Empty when neither is known. Not created here.
std::string PlayerConfigDir();

// Creates the folder and its missing parents (mode 0700). True when it exists
// afterwards.
bool MakeDirs(const std::string& dir);

// Reads a regular file whole. Missing, unreadable, not a regular file or
// longer than maxBytes: nullopt.
std::optional<std::vector<uint8_t>> ReadSmallFile(const std::string& path, size_t maxBytes);

// Replaces the file at `path` with the bytes so that a crash or a kill at any
// moment leaves either the old contents or the new, never a torn or empty
// file: a temporary file beside it is written and flushed to disk, renamed
// over the old one, and the folder is flushed too. False on any failure (the
// old file is then unchanged).
bool ReplaceFileAtomically(const std::string& path, const void* bytes, size_t n);

// True when the path names a regular file (a link is not followed).
bool IsRegularFile(const std::string& path);

// Renames a regular file to `to` (replacing what was there) and flushes the
// folder, so the move survives a crash. False when `from` is not a regular
// file or the rename fails.
bool MoveFileAside(const std::string& from, const std::string& to);

}  // namespace quillo
