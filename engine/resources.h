#pragma once
// The game's resources: every asset file, packed into the executable at build
// time under its resource name (the path below assets/ in upper case, with
// backslashes: "DATA\LEVEL_0\CRAB_WALK.GIF"). The pack's index is sorted by
// name when it is built, so a lookup is a binary search, never a scan.
//
// The executable links the built-in pack (library quillo_assets), which
// installs itself before main(); tests install a small pack of their own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

enum class ResourceKind : uint8_t {
    Binary = 0,  // read byte for byte through a stream
    Bitmap = 1,  // a Windows bitmap: streams over it yield the bitmap indicator
};

struct ResourceEntry {
    const char* name;  // upper case, backslashes, no spaces
    const unsigned char* begin;
    const unsigned char* end;
    ResourceKind kind;
};

// A set of resources whose entries are sorted by name (byte order) and unique.
struct ResourcePack {
    const ResourceEntry* entries;
    size_t count;
};

// Installs a pack (nullptr: back to the built-in pack, if linked). Refuses a
// pack whose entries are unsorted, repeated or unnamed (returns false and keeps
// the pack installed before).
bool InstallResourcePack(const ResourcePack* pack);
const ResourcePack* InstalledResourcePack();

// Called by the built-in pack's own initialiser.
void SetBuiltInResourcePack(const ResourcePack* pack);

// The resource name of a stream name: upper case, every '/' turned into '\'
// and every space into '_'.
std::string ResourceName(std::string_view name);

struct ResourceView {
    const unsigned char* data;
    size_t size;
    ResourceKind kind;
};

// Looks a stream name up in the installed pack, regardless of case and slash
// direction. Empty resources count as missing.
std::optional<ResourceView> FindResource(std::string_view name);

}  // namespace quillo
