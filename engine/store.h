#pragma once
// The score store: small named binary values kept between runs, one file per
// value in the player's data folder (platform/files/files.h: $QUILLO_DATA_DIR,
// else $XDG_DATA_HOME/quillo, else ~/.local/share/quillo).
//
// Value names compare case-insensitively; spaces count as "_" and "/" as "\".
// A value holds at most 1024 bytes. A missing, unreadable or oversized value
// reads as missing. Writes replace the value atomically: a crash at any moment
// leaves the old value or the new one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

constexpr size_t kStoreValueMax = 1024;

// The file that holds a value ("" when the name is empty or no data folder is
// known). Letters are lowered; characters other than letters, digits, "_" and
// "-" are written as %XX, so a value name never reaches outside the folder.
std::string StoreValuePath(std::string_view valueName);

std::optional<std::vector<uint8_t>> StoreRead(std::string_view valueName);

// False when the name is empty, n exceeds kStoreValueMax, or the folder or
// the file cannot be written.
bool StoreWrite(std::string_view valueName, const void* bytes, size_t n);

// True when a regular file is kept under the value's name, of any size
// (one StoreRead refuses as oversized counts).
bool StoreHas(std::string_view valueName);

// Keeps a value that cannot be used beside it: its file is moved, whole and
// atomically, to "<its file>.damaged" (replacing an older one). The new path,
// or "" when nothing was moved.
std::string StoreSetAside(std::string_view valueName);

}  // namespace quillo
