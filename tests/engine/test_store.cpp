// The score store: values as small files in the data folder, read back in a
// new process, refused when oversized, and never torn by a kill mid-write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store.h"
#include "engine/streams.h"
#include "fixtures/temp_dir.h"
#include "platform/files/files.h"
#include "shell/harness.h"

using namespace quillo;
using quillo::testing::TempWorkDir;

namespace {

// Runs this test program again as a child with `mode` in QUILLO_STORE_CHILD,
// running only the child test below. Returns the child's pid.
pid_t spawnChild(const std::string& mode) {
    pid_t pid = ::fork();
    if (pid == 0) {
        FILE* quiet = std::freopen("/dev/null", "w", stdout);
        (void)quiet;
        ::setenv("QUILLO_STORE_CHILD", mode.c_str(), 1);
        char filter[] = "--gtest_filter=StoreChild.Run";
        char* argv[] = {const_cast<char*>("test_engine"), filter, nullptr};
        ::execv("/proc/self/exe", argv);
        ::_exit(127);
    }
    return pid;
}

int waitChild(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> pattern(uint8_t fill) {
    return std::vector<uint8_t>(kStoreValueMax, fill);
}

}  // namespace

// The child side of the tests below; does nothing in a normal run.
TEST(StoreChild, Run) {
    const char* mode = std::getenv("QUILLO_STORE_CHILD");
    if (mode == nullptr)
        GTEST_SKIP() << "runs only as a child process";
    if (std::strcmp(mode, "read-users-list") == 0) {
        char buf[1024] = {};
        int ok = 0;
        HeadlessSession s;
        s.run([&] { ok = DOB_FileRead("USERS_LIST", buf, sizeof buf); });
        bool same = ok == 1;
        for (int i = 0; i < 1024 && same; ++i)
            same = buf[i] == static_cast<char>(i * 7);
        std::_Exit(same ? 0 : 3);
    }
    if (std::strcmp(mode, "write-forever") == 0) {
        // Rewrites the value with full-size patterns 1, 2, 3, ... until killed;
        // after the first write it says so with a file "writing".
        for (unsigned k = 0;; ++k) {
            std::vector<uint8_t> v = pattern(static_cast<uint8_t>(1 + k % 250));
            StoreWrite("users_list", v.data(), v.size());
            if (k == 0)
                std::ofstream("writing") << "1";
        }
    }
    std::_Exit(2);
}

TEST(Store, UsersListIsReadBackInANewProcessAndMissingBefore) {
    TempWorkDir dir;
    int before = 0, sizeBefore = 0, handleBefore = 0, wrote = 0;
    {
        HeadlessSession s;
        s.run([&] {
            char buf[1024];
            before = DOB_FileRead("users_list", buf, sizeof buf);
            sizeBefore = DOB_FileGetSize("users_list");
            handleBefore = DOB_StreamOpenRead("users_list");
            for (int i = 0; i < 1024; ++i)
                buf[i] = static_cast<char>(i * 7);
            wrote = DOB_FileWrite("users_list", buf, sizeof buf);
        });
    }
    EXPECT_EQ(before, 0);
    EXPECT_EQ(sizeBefore, -1);
    EXPECT_EQ(handleBefore, -1);
    EXPECT_EQ(wrote, 1);
    EXPECT_EQ(waitChild(spawnChild("read-users-list")), 0);
}

TEST(Store, AStreamLeftOpenIsStoredAtTeardownAndOverflowKeepsTheBlock) {
    TempWorkDir dir;
    std::vector<char> big(1500, 'z');
    int r1 = -1, r2 = -1, size = 0, overflow = -1;
    {
        HeadlessSession s;
        s.run([&] {
            int h = DOB_StreamOpenWrite("Users_List");
            r1 = DOB_StreamWrite(h, "hello ", 6);
            r2 = DOB_StreamWrite(h, "world", 5);
            // not closed: the teardown stores it
        });
    }
    {
        HeadlessSession s;
        s.run([&] {
            size = DOB_FileGetSize("users_list");
            overflow = DOB_FileWrite("users_list", big.data(), static_cast<int>(big.size()));
        });
    }
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 1);
    EXPECT_EQ(size, 11);
    EXPECT_EQ(overflow, 0);  // fails beyond the block, but what fitted is stored
    auto v = StoreRead("users_list");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->size(), kStoreValueMax);
}

TEST(Store, BadValuesReadAsMissing) {
    TempWorkDir dir;
    ASSERT_TRUE(StoreWrite("users_list", "abc", 3));
    std::string path = StoreValuePath("users_list");
    EXPECT_EQ(path, dir.store() + "/users_list");
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"oversized", [&] { std::ofstream(path, std::ios::binary) << std::string(1025, 'x'); }},
        {"a folder",
         [&] {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
        {"missing", [&] { std::filesystem::remove_all(path); }},
        {"unreadable",
         [&] {
             std::ofstream(path) << "x";
             std::filesystem::permissions(path, std::filesystem::perms::none);
         }},
    };
    for (const Case& c : cases) {
        c.spoil();
        if (std::string(c.what) == "unreadable" && ::geteuid() == 0)
            continue;  // root reads anything
        EXPECT_FALSE(StoreRead("users_list").has_value()) << c.what;
    }
    std::filesystem::remove_all(path);
    EXPECT_FALSE(StoreWrite("users_list", std::string(1025, 'x').data(), 1025));
    EXPECT_TRUE(StoreWrite("users_list", std::string(1024, 'x').data(), 1024));
    EXPECT_EQ(StoreRead("users_list")->size(), 1024u);
}

// Anything but a regular file in the value's place reads as missing, at once:
// a FIFO with no writer would otherwise hold the reader in open() for good.
TEST(Store, NonRegularValuesReadAsMissingWithoutWaiting) {
    TempWorkDir dir;
    ASSERT_TRUE(MakeDirs(dir.store()));
    const std::string path = StoreValuePath("users_list");
    const std::string fifo = dir.path() + "/a-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [&] { std::filesystem::create_directory(path); }},
        {"a symlink loop", [&] { std::filesystem::create_symlink(path, path); }},
        {"a symlink to a FIFO", [&] { std::filesystem::create_symlink(fifo, path); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(path);
        c.make();
        int fileRead = -1;
        auto reading = std::async(std::launch::async, [&] {
            bool missing = !StoreRead("users_list").has_value();
            HeadlessSession s;
            char buf[16];
            s.run([&] { fileRead = DOB_FileRead("users_list", buf, sizeof buf); });
            return missing;
        });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": the read waited";
            // Let the stuck reader go: a writer opens the FIFO, as often as
            // the reader comes back to it.
            while (reading.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                for (const std::string& f : {path, fifo}) {
                    int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        }
        EXPECT_TRUE(reading.get()) << c.what;
        EXPECT_EQ(fileRead, 0) << c.what;
    }
    std::filesystem::remove_all(path);
}

TEST(Store, ValueNamesStayInsideTheFolder) {
    TempWorkDir dir;
    struct Case {
        const char* name;
        const char* leaf;
    } cases[] = {
        {"users_list", "users_list"}, {"USERS LIST", "users_list"},
        {"../evil", "%2E%2E%5Cevil"}, {"a/b", "a%5Cb"},
        {".hidden", "%2Ehidden"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoreValuePath(c.name), dir.store() + "/" + c.leaf) << c.name;
        EXPECT_TRUE(StoreWrite(c.name, "v", 1)) << c.name;
        EXPECT_TRUE(std::filesystem::exists(dir.store() + "/" + c.leaf)) << c.name;
    }
    EXPECT_EQ(StoreValuePath(""), "");
    EXPECT_FALSE(StoreWrite("", "v", 1));
}

TEST(Store, DataFolderFollowsTheEnvironment) {
    TempWorkDir dir;
    const char* oldHome = std::getenv("HOME");
    std::string home = oldHome != nullptr ? oldHome : "";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string xdg = oldXdg != nullptr ? oldXdg : "";

    EXPECT_EQ(PlayerDataDir(), dir.store());
    ::unsetenv("QUILLO_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(PlayerDataDir(), "/x/data/quillo");
    ::setenv("XDG_DATA_HOME", "relative/data", 1);  // invalid by the XDG rules
    ::setenv("HOME", "/home/crab", 1);
    EXPECT_EQ(PlayerDataDir(), "/home/crab/.local/share/quillo");

    ::setenv("HOME", home.c_str(), 1);
    if (oldXdg != nullptr)
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ::setenv("QUILLO_DATA_DIR", dir.store().c_str(), 1);
}

// A writer killed at random moments, many times: the value read afterwards is
// always one whole pattern (the old table or the new one), never torn or empty.
TEST(Store, AKillDuringAWriteNeverTearsTheValue) {
    TempWorkDir dir;
    ASSERT_TRUE(StoreWrite("users_list", pattern(251).data(), kStoreValueMax));
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 5000);
    std::vector<uint8_t> seen;
    for (int round = 0; round < 60; ++round) {
        std::filesystem::remove("writing");
        pid_t pid = spawnChild("write-forever");
        ASSERT_GT(pid, 0);
        // Wait until the writer is in its loop, then kill it at a random moment.
        for (int i = 0; i < 20000 && !std::filesystem::exists("writing"); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        auto v = StoreRead("users_list");
        ASSERT_TRUE(v.has_value()) << "round " << round;
        ASSERT_EQ(v->size(), kStoreValueMax) << "round " << round;
        for (uint8_t b : *v)
            ASSERT_EQ(b, (*v)[0]) << "torn value in round " << round;
        seen.push_back((*v)[0]);
    }
    // The writer did get through: some rounds saw a value of its own.
    EXPECT_NE(std::count_if(seen.begin(), seen.end(), [](uint8_t b) { return b != 251; }), 0);
    // Killed writers leave at most their own temporary files, which the next
    // write clears away.
    ASSERT_TRUE(StoreWrite("users_list", "x", 1));
    std::filesystem::remove("writing");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.store())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}
