// The remembered settings: the file's text, damaged files, and real files in a
// temporary folder found through the XDG variables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures/temp_dir.h"
#include "shell/settings.h"

using namespace quillo;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// What LoadSettings writes on its error stream.
struct Captured {
    std::FILE* f = std::tmpfile();
    ~Captured() { std::fclose(f); }
    std::string text() const {
        std::fflush(f);
        std::rewind(f);
        std::string out;
        char buf[256];
        while (size_t n = std::fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        return out;
    }
};

TEST(SettingsText, ReadsWhatItWrites) {
    Settings s{true, 3, 40, 0};
    std::string why;
    auto back = ParseSettings(FormatSettings(s), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, s);
}

TEST(SettingsText, SkipsCommentsSectionsAndKeysItDoesNotKnow) {
    auto s = ParseSettings(
        "; hand edited\r\n[quillo]\r\n  scale = 2 \r\n\n# x\nlanguage=fr\nfullscreen=true\n",
        nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->scale, 2);
    EXPECT_TRUE(s->fullscreen);
    EXPECT_EQ(s->soundVolume, 100);
}

TEST(SettingsText, DamagedTextIsRefusedWithTheLine) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"scale=9\n", "line 1"},
        {"scale=0\n", "line 1"},
        {"scale=2x\n", "line 1"},
        {"scale=\n", "line 1"},
        {"[quillo]\nfullscreen=maybe\n", "line 2"},
        {"sound_volume=101\n", "line 1"},
        {"music_volume=-1\n", "line 1"},
        {"scale=2\nscale=3\n", "line 2"},
        {"just words\n", "line 1"},
        {"[quillo\n", "line 1"},
        {"scale=99999999999999999999\n", "line 1"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseSettings(c.text, &why)) << c.text;
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.text << " -> " << why;
    }
}

TEST(SettingsFile, FoundThroughXdgConfigHomeElseHome) {
    {
        EnvVar xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(SettingsPath(), "/tmp/cfg/quillo/settings.ini");
    }
    {
        EnvVar xdg("XDG_CONFIG_HOME", "relative/ignored");
        EnvVar home("HOME", "/home/player");
        EXPECT_EQ(SettingsPath(), "/home/player/.config/quillo/settings.ini");
    }
    {
        EnvVar xdg("XDG_CONFIG_HOME", nullptr);
        EnvVar home("HOME", nullptr);
        EXPECT_EQ(SettingsPath(), "");
        Captured err;
        EXPECT_EQ(LoadSettings(SettingsPath(), err.f), Settings{});
        EXPECT_FALSE(SaveSettings(SettingsPath(), Settings{}));
    }
}

TEST(SettingsFile, SavedInAFreshFolderAndReadBack) {
    quillo::testing::TempWorkDir dir;
    EnvVar xdg("XDG_CONFIG_HOME", (dir.path() + "/config").c_str());
    std::string path = SettingsPath();
    Captured err;
    EXPECT_EQ(LoadSettings(path, err.f), Settings{});  // none yet: quietly the defaults
    Settings s{true, 2, 70, 30};
    ASSERT_TRUE(SaveSettings(path, s));
    EXPECT_EQ(LoadSettings(path, err.f), s);
    EXPECT_EQ(err.text(), "");
    // Nothing but the file is left beside it (no temporary files).
    int files = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(dir.path() + "/config/quillo"))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(SettingsFile, DamagedFileGivesTheDefaultsAndOneLine) {
    quillo::testing::TempWorkDir dir;
    const std::string cases[] = {"scale=12\n", std::string("scale=2\0\n", 9),
                                 std::string(70 * 1024, '#')};
    for (const std::string& bytes : cases) {
        dir.write("settings.ini", bytes);
        Captured err;
        EXPECT_EQ(LoadSettings(dir.path() + "/settings.ini", err.f), Settings{});
        std::string said = err.text();
        EXPECT_NE(said.find("settings.ini"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(SettingsFile, AFolderInTheWayIsReportedAndNotOverwritten) {
    quillo::testing::TempWorkDir dir;
    std::filesystem::create_directories(dir.path() + "/settings.ini");
    Captured err;
    EXPECT_EQ(LoadSettings(dir.path() + "/settings.ini", err.f), Settings{});
    EXPECT_NE(err.text(), "");
    EXPECT_FALSE(SaveSettings(dir.path() + "/settings.ini", Settings{}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/settings.ini"));
}

}  // namespace
