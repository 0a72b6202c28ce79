/*
 * Value names are mapped to one file each in the player data folder. Read, atomic write, existence
 * check and set-aside are thin wrappers over the platform file calls. Every call goes through
 * StoreValuePath, so an empty name or an unknown folder fails before any file is touched.
 */
#include "engine/store.h"

#include "platform/files/files.h"

namespace quillo {

std::string StoreValuePath(std::string_view valueName) {
    if (valueName.empty())
        return std::string();
    std::string dir = PlayerDataDir();
    if (dir.empty())
        return std::string();
    static const char kHex[] = "0123456789ABCDEF";
    std::string leaf;
    for (char ch : valueName) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ')
            c = '_';
        else if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        // Example: "Users List" becomes "users_list". "a.b" becomes "a%2Eb", and "/" turns into
        // "\" and is then written as "%5C". Bytes at 0x80 and above are encoded too, because c is
        // unsigned.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            leaf += static_cast<char>(c);
        } else {
            leaf += '%';
            leaf += kHex[c >> 4];
            leaf += kHex[c & 15];
        }
    }
    return dir + "/" + leaf;
}

std::optional<std::vector<uint8_t>> StoreRead(std::string_view valueName) {
    std::string path = StoreValuePath(valueName);
    if (path.empty())
        return std::nullopt;
    return ReadSmallFile(path, kStoreValueMax);
}

bool StoreWrite(std::string_view valueName, const void* bytes, size_t n) {
    // n of zero is allowed and writes an empty file; kNothing then stands in so the platform call
    // never gets a null pointer.
    if (n > kStoreValueMax || (n > 0 && bytes == nullptr))
        return false;
    std::string path = StoreValuePath(valueName);
    // The folder is created on every write, because StoreValuePath only names the file.
    if (path.empty() || !MakeDirs(PlayerDataDir()))
        return false;
    static const uint8_t kNothing = 0;
    return ReplaceFileAtomically(path, n > 0 ? bytes : &kNothing, n);
}

bool StoreHas(std::string_view valueName) {
    std::string path = StoreValuePath(valueName);
    return !path.empty() && IsRegularFile(path);
}

std::string StoreSetAside(std::string_view valueName) {
    std::string path = StoreValuePath(valueName);
    if (path.empty())
        return std::string();
    // The damaged copy sits beside the value, so StoreHas and StoreRead stop seeing the value once
    // it is moved.
    std::string aside = path + ".damaged";
    return MoveFileAside(path, aside) ? aside : std::string();
}

}  // namespace quillo
