/*
 * Two atomic pointers hold the built-in pack and an installed one, and any installed pack hides
 * the built-in one. Installing checks the index first. A lookup normalises the name the same way
 * the pack names were built, then binary-searches the sorted entries.
 */
#include "engine/resources.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace quillo {
namespace {

std::atomic<const ResourcePack*> gBuiltIn{nullptr};
std::atomic<const ResourcePack*> gInstalled{nullptr};

bool wellFormed(const ResourcePack& p) {
    // A pack with zero entries may have a null entries pointer.
    if (p.count > 0 && p.entries == nullptr)
        return false;
    for (size_t i = 0; i < p.count; ++i) {
        const ResourceEntry& e = p.entries[i];
        if (e.name == nullptr || e.name[0] == '\0' || e.begin > e.end)
            return false;
        // Requiring strictly rising strcmp order rejects duplicates as well as unsorted entries.
        if (i > 0 && std::strcmp(p.entries[i - 1].name, e.name) >= 0)
            return false;
    }
    return true;
}

}  // namespace

bool InstallResourcePack(const ResourcePack* pack) {
    // nullptr skips the check and clears the installed pack, so lookups fall back to the built-in
    // one.
    if (pack != nullptr && !wellFormed(*pack))
        return false;
    gInstalled.store(pack, std::memory_order_release);
    return true;
}

const ResourcePack* InstalledResourcePack() {
    const ResourcePack* p = gInstalled.load(std::memory_order_acquire);
    return p != nullptr ? p : gBuiltIn.load(std::memory_order_acquire);
}

void SetBuiltInResourcePack(const ResourcePack* pack) {
    gBuiltIn.store(pack, std::memory_order_release);
}

// Only ASCII letters are raised. Example: "data/level 0/crab.gif" becomes "DATA\LEVEL_0\CRAB.GIF".
std::string ResourceName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '/')
            c = '\\';
        else if (c == ' ')
            c = '_';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::optional<ResourceView> FindResource(std::string_view name) {
    const ResourcePack* p = InstalledResourcePack();
    if (p == nullptr || p->count == 0 || name.empty())
        return std::nullopt;
    std::string key = ResourceName(name);
    const ResourceEntry* first = p->entries;
    const ResourceEntry* last = p->entries + p->count;
    const ResourceEntry* it =
        std::lower_bound(first, last, key, [](const ResourceEntry& e, const std::string& k) {
            return std::strcmp(e.name, k.c_str()) < 0;
        });
    // A name with an embedded NUL byte never matches.
    if (it == last || key.find('\0') != std::string::npos || key != it->name)
        return std::nullopt;
    // An entry with begin equal to end reads as missing, just like an absent name.
    if (it->end == it->begin)
        return std::nullopt;
    return ResourceView{it->begin, static_cast<size_t>(it->end - it->begin), it->kind};
}

}  // namespace quillo
