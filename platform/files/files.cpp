#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace quillo {
namespace {

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

bool writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

void syncDir(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes temporary files that writers killed before their rename left behind
// (those whose process is gone).
void removeStaleTemps(const std::string& dir, const std::string& leaf) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return;
    const std::string prefix = leaf + ".tmp.";
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string pid = name.substr(prefix.size());
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9)
            continue;
        pid_t p = static_cast<pid_t>(std::stol(pid));
        if (p != ::getpid() && ::kill(p, 0) != 0 && errno == ESRCH)
            ::unlink((dir.empty() ? name : dir + "/" + name).c_str());
    }
    ::closedir(d);
}

}  // namespace

namespace {

// $<xdgVar>/quillo, else $HOME/<homeSub>/quillo; relative XDG values are
// invalid by the XDG rules and ignored.
std::string xdgDir(const char* xdgVar, const char* homeSub) {
    std::string d = envOr(xdgVar);
    if (!d.empty() && d[0] == '/')
        return d + "/quillo";
    d = envOr("HOME");
    if (!d.empty())
        return d + "/" + homeSub + "/quillo";
    return std::string();
}

}  // namespace

std::string PlayerDataDir() {
    std::string d = envOr("QUILLO_DATA_DIR");
    if (!d.empty())
        return d;
    return xdgDir("XDG_DATA_HOME", ".local/share");
}

std::string PlayerConfigDir() {
    return xdgDir("XDG_CONFIG_HOME", ".config");
}

bool MakeDirs(const std::string& dir) {
    if (dir.empty())
        return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t cut = dir.find_last_of('/');
    if (cut != std::string::npos && cut > 0 && !MakeDirs(dir.substr(0, cut)))
        return false;
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST)
        return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return false;
}

std::optional<std::vector<uint8_t>> ReadSmallFile(const std::string& path, size_t maxBytes) {
    // Only a regular file is read. The name is looked at before it is opened,
    // and the open never waits, so a FIFO, a device or a folder put in its
    // place cannot hold the caller; the check is repeated on what was opened.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // Read one byte more than allowed to notice a file that grew meanwhile.
    std::vector<uint8_t> buf(maxBytes + 1);
    size_t got = 0;
    while (got < buf.size()) {
        ssize_t r = ::read(fd, buf.data() + got, buf.size() - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    if (got > maxBytes)
        return std::nullopt;
    buf.resize(got);
    return buf;
}

bool ReplaceFileAtomically(const std::string& path, const void* bytes, size_t n) {
    size_t cut = path.find_last_of('/');
    std::string dir = cut == std::string::npos ? std::string() : path.substr(0, cut == 0 ? 1 : cut);
    removeStaleTemps(dir, cut == std::string::npos ? path : path.substr(cut + 1));
    // A name of this process's own: two writers never share a temporary file.
    std::string tmp = path + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, static_cast<const uint8_t*>(bytes), n) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncDir(dir);
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MoveFileAside(const std::string& from, const std::string& to) {
    if (!IsRegularFile(from) || ::rename(from.c_str(), to.c_str()) != 0)
        return false;
    size_t cut = to.find_last_of('/');
    syncDir(cut == std::string::npos ? std::string() : to.substr(0, cut == 0 ? 1 : cut));
    return true;
}

}  // namespace quillo
