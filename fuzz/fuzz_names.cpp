// Any bytes as a stream name: resolution among the store, a small resource
// pack and files of a scratch working folder, then every read call on it. A
// name must never resolve outside the working folder or the store's folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/streams.h"

namespace {

// Path of the scratch folder made by setUp and removed at exit.
std::string gScratch;

void removeScratch() {
    std::error_code ec;
    std::filesystem::remove_all(gScratch, ec);
}

// Its last line is longer than the 8-byte line buffer used below.
const unsigned char kText[] = "[Resp_scr]\nN=1\r\nlong line long line long line\n";
const quillo::ResourceEntry kEntries[] = {
    {"ABC", kText, kText + 3, quillo::ResourceKind::Bitmap},
    {"DATA\\HELP\\INDEX.HVL", kText, kText + sizeof kText - 1, quillo::ResourceKind::Binary},
    {"RSP_SCR\\MOUSE.INI", kText, kText + sizeof kText - 1, quillo::ResourceKind::Binary},
};
// The count of 3 must match the length of kEntries.
const quillo::ResourcePack kPack{kEntries, 3};

void setUp() {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/quillo-fuzz-names-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (dir == nullptr)
        std::abort();
    gScratch = dir;
    std::atexit(removeScratch);
    fs::create_directories(fs::path(dir) / "work" / "sub");
    fs::current_path(fs::path(dir) / "work");
    std::ofstream("sub/file.txt") << "line one\nline two";
    std::ofstream("pic.bmp") << "BM";
    // Written beside the working folder, not inside it.
    std::ofstream("../outside.txt") << "must stay unread";
    ::setenv("QUILLO_DATA_DIR", (std::string(dir) + "/store").c_str(), 1);
    quillo::StoreWrite("users_list", "scores", 6);
    quillo::InstallResourcePack(&kPack);
    quillo::Engine().running.store(1);
}

// True for any non-empty path that does not start with "./" or has a ".." component. For example
// "./a/../b" gives the parts "a", "..", "b" and escapes, while "./..." does not. An empty path
// counts as unresolved.
bool escapes(const std::string& path) {
    if (path.empty())
        return false;
    if (path.compare(0, 2, "./") != 0)
        return true;
    size_t start = 2;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start == 2 && path.compare(start, 2, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        setUp();
        return true;
    }();
    (void)kReady;
    std::string name(reinterpret_cast<const char*>(data), size);
    if (escapes(quillo::SafeFilePath(name)) || escapes(quillo::ReadableFilePath(name)))
        __builtin_trap();
    std::string value = quillo::StoreValuePath(name);
    if (!value.empty() && value.find('/', value.rfind('/') + 1) != std::string::npos)
        __builtin_trap();
    // The stored value's last path part must be a real name, not empty, "." or "..".
    if (!value.empty()) {
        std::string leaf = value.substr(value.rfind('/') + 1);
        if (leaf.empty() || leaf == "." || leaf == "..")
            __builtin_trap();
    }
    (void)quillo::FindResource(name);

    const char* c = name.c_str();
    int total = DOB_FileGetSize(c);
    // DOB_FileGetSize gives -1 exactly when DOB_FileExists does not report 1.
    if ((DOB_FileExists(c) == 1) != (total != -1))
        __builtin_trap();
    int n = 0;
    unsigned char* all = DOB_FileLoad(c, &n);
    // A loaded file has between 1 and the reported size of bytes.
    if (all != nullptr && (n <= 0 || n > total))
        __builtin_trap();
    delete[] all;
    int h = DOB_StreamOpenRead(c);
    if (h > 0) {
        char line[8];
        // At most 64 lines are read, so a stream that never reports an end still stops.
        for (int i = 0; i < 64 && DOB_StreamReadLine(h, line, sizeof line) == 0; ++i) {
        }
        DOB_StreamSeek(h, 3);
        char buf[16];
        DOB_StreamRead(h, buf, sizeof buf);
        DOB_StreamClose(h);
    }
    // Every stream opened above was closed, so none may stay open.
    if (quillo::OpenStreamCount() != 0)
        __builtin_trap();
    return 0;
}
