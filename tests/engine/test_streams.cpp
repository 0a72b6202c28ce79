// Named streams through the engine calls, as game code makes them: the lookup
// order (store, resources, files), the stream table, line reading and seeking,
// the bitmap indicator, and the refusal of names that leave the working folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/streams.h"
#include "fixtures/temp_dir.h"
#include "shell/harness.h"

using namespace quillo;
using quillo::testing::TempWorkDir;

namespace {

// The first line ends in \r\n and the last line has no \n, so the line reader meets both cases.
const unsigned char kIndex[] = "INDEX PAGE\r\nsecond line\nthird";
// The third line is longer than the 12-byte buffer in ReadLineSeekAndEnd, so it comes back cut to
// fit.
const unsigned char kMouse[] = "[Resp_scr]\nN=1\nthis line is much longer than the buffer\nend\n";
// kTiny also serves as an empty resource when its end pointer equals its start.
const unsigned char kTiny[] = "x";
const unsigned char kDigits[] = "0123456789";

// Sorted by name, as the build sorts the real pack.
const ResourceEntry kEntries[] = {
    {"ABC", kTiny, kTiny + 1, ResourceKind::Bitmap},
    {"DATA\\DIGITS.BIN", kDigits, kDigits + 10, ResourceKind::Binary},
    {"DATA\\EMPTY.BIN", kTiny, kTiny, ResourceKind::Binary},
    {"DATA\\HELP\\INDEX.HVL", kIndex, kIndex + sizeof kIndex - 1, ResourceKind::Binary},
    {"MY_FILE.TXT", kTiny, kTiny + 1, ResourceKind::Binary},
    {"RSP_SCR\\MOUSE.INI", kMouse, kMouse + sizeof kMouse - 1, ResourceKind::Binary},
};
// InstallResourcePack refuses names that are not strictly ascending, so these entries must stay
// sorted.
const ResourcePack kPack{kEntries, std::size(kEntries)};

// Installs the small pack for one test and works in a temporary folder.
class Streams : public ::testing::Test {
  protected:
    // Replaces the executable's own pack for one test. Passing nullptr in TearDown brings the
    // built-in pack back, as CarriesEveryAssetFile also relies on.
    void SetUp() override { ASSERT_TRUE(InstallResourcePack(&kPack)); }
    void TearDown() override { InstallResourcePack(nullptr); }

    // Reads a whole stream inside its own session, 64 bytes at a time, until StreamRead gives 0 or
    // less. A name that fails to open yields "", the same result as an empty stream.
    std::string readAll(const char* name) {
        std::string out;
        HeadlessSession s;
        s.run([&] {
            int h = DOB_StreamOpenRead(name);
            if (h < 0)
                return;
            char buf[64];
            int n;
            while ((n = DOB_StreamRead(h, buf, sizeof buf)) > 0)
                out.append(buf, static_cast<size_t>(n));
            DOB_StreamClose(h);
        });
        return out;
    }

    // Gives each test a fresh temporary working folder; write puts files in it by relative path.
    TempWorkDir dir_;
};

}  // namespace

TEST_F(Streams, NamesFindResourcesRegardlessOfCaseAndSlashes) {
    const std::string index(reinterpret_cast<const char*>(kIndex), sizeof kIndex - 1);
    struct Case {
        const char* name;
        int size;
    } cases[] = {
        {"data/help/index.hvl", static_cast<int>(index.size())},
        {"DATA\\HELP\\INDEX.HVL", static_cast<int>(index.size())},
        {"Data/Help\\Index.Hvl", static_cast<int>(index.size())},
        {"my file.txt", 1},          // a space counts as "_"
        {"data/help/index.hv", -1},  // no prefix matches
        {"data/help/index.hvl ", -1},
        {"data/empty.bin", -1},  // an empty resource counts as missing
        {"", -1},
    };
    // All cases run in one session, since lookups leave no open handle behind.
    HeadlessSession s;
    s.run([&] {
        for (const Case& c : cases) {
            EXPECT_EQ(DOB_FileGetSize(c.name), c.size) << c.name;
            EXPECT_EQ(DOB_FileExists(c.name), c.size != -1 ? 1 : 0) << c.name;
        }
    });
    EXPECT_EQ(readAll("data/help/index.hvl"), index);
}

TEST_F(Streams, AResourceWinsOverAFileOfTheSameName) {
    // A file on disk is used only when no resource has its name.
    dir_.write("data/help/index.hvl", "the file on disk");
    dir_.write("data/help/only_on_disk.hvl", "the file on disk");
    EXPECT_EQ(readAll("data/help/index.hvl").substr(0, 10), "INDEX PAGE");
    EXPECT_EQ(readAll("data/help/only_on_disk.hvl"), "the file on disk");
    EXPECT_EQ(readAll("DATA\\HELP\\ONLY_ON_DISK.HVL"), "the file on disk");  // lower-case retry
}

// A bitmap resource or .bmp file loads as a text indicator instead of its bytes: a 53-character
// prefix, the name in lower case, and a terminating zero. So "abc" gives 53 + 3 + 1 = 57, and
// PIC.BMP gives 61 whatever its 5000 bytes.
TEST_F(Streams, BitmapsYieldTheIndicator) {
    dir_.write("pic.bmp", std::string(5000, 'B'));
    HeadlessSession s;
    int resSize = 0, fileSize = 0;
    std::string text;
    s.run([&] {
        resSize = DOB_FileGetSize("abc");  // three characters
        fileSize = DOB_FileGetSize("PIC.BMP");
        int n = 0;
        unsigned char* p = DOB_FileLoad("Abc", &n);
        if (p != nullptr)
            text.assign(reinterpret_cast<char*>(p), static_cast<size_t>(n));
        // DOB_FileLoad returns an array allocated with new[], which the caller frees. Deleting
        // nullptr does nothing.
        delete[] p;
    });
    EXPECT_EQ(resSize, 57);
    EXPECT_EQ(fileSize, 53 + 7 + 1);
    EXPECT_EQ(text, std::string("---- ==== This is bitmap image indicator. Image name:abc") + '\0');
}

// A failed open takes no handle, and a closed handle is reused before a new one. StreamClose
// answers 1 even for a handle that is unknown or already closed.
TEST_F(Streams, AMissingNameTakesNoHandleAndHandlesAreReused) {
    HeadlessSession s;
    std::vector<int> got;
    s.run([&] {
        got.push_back(DOB_StreamOpenRead("no/such/name"));
        got.push_back(DOB_StreamOpenRead("rsp_scr/mouse.ini"));  // 1
        got.push_back(DOB_StreamOpenRead("no/such/name"));
        got.push_back(DOB_StreamOpenRead("my_file.txt"));  // 2
        got.push_back(DOB_StreamClose(1));
        got.push_back(DOB_StreamClose(1));  // unknown: ignored
        got.push_back(DOB_StreamClose(77));
        got.push_back(DOB_StreamOpenRead("my_file.txt"));  // 1 again
        got.push_back(OpenStreamCount());
    });
    EXPECT_EQ(got, (std::vector<int>{-1, 1, -1, 2, 1, 1, 1, 1, 2}));
    // Ending the session closed both streams that were left open.
    EXPECT_EQ(OpenStreamCount(), 0);  // the teardown closed them
}

// ReadLine returns 0 with a line and -1 once the stream is spent. The long line comes back cut to
// 11 characters plus the terminator, and the rest of it is dropped, so the next line is "end". The
// fifth and sixth calls give -1.
TEST_F(Streams, ReadLineSeekAndEnd) {
    HeadlessSession s;
    std::vector<std::string> lines;
    std::vector<int> results;
    s.run([&] {
        int h = DOB_StreamOpenRead("RSP_SCR\\MOUSE.INI");
        char buf[12];
        for (int i = 0; i < 6; ++i) {
            std::memset(buf, '#', sizeof buf);
            int r = DOB_StreamReadLine(h, buf, sizeof buf);
            results.push_back(r);
            if (r == 0)
                lines.emplace_back(buf);
        }
        // Back to the start, as the mouse-region reader does before each key.
        results.push_back(DOB_StreamSeek(h, 0));
        results.push_back(DOB_StreamReadLine(h, buf, sizeof buf));
        lines.emplace_back(buf);
        // Seeks out of range (100000 and -1) still return 1 and keep the position, so the
        // following read gets "N=1". Seek 999 returns 0 because no stream has that handle.
        results.push_back(DOB_StreamSeek(h, 100000));  // beyond the end: position kept, still 1
        results.push_back(DOB_StreamReadLine(h, buf, sizeof buf));
        lines.emplace_back(buf);
        results.push_back(DOB_StreamSeek(h, -1));
        results.push_back(DOB_StreamSeek(999, 0));
        int w = DOB_StreamOpenWrite("out.txt");
        // Using a stream in the wrong direction gives 0 for a read or write and -1 for a line.
        results.push_back(DOB_StreamRead(w, buf, 4));      // a write stream reads nothing
        results.push_back(DOB_StreamWrite(h, "abc", 3));   // a read stream writes nothing
        results.push_back(DOB_StreamReadLine(w, buf, 4));  // nor gives lines
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"[Resp_scr]", "N=1", "this line i", "end",
                                               "[Resp_scr]", "N=1"}));
    // The seek answers 0 only for a handle that is not open.
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, -1, -1, 1, 0, 1, 0, 1, 0, 0, 0, -1}));
}

// Only \n ends a line, so the \r stays in the first line. Text after the last \n still counts as a
// line.
TEST_F(Streams, CarriageReturnsStayAndTheLastLineNeedsNoFeed) {
    HeadlessSession s;
    std::vector<std::string> lines;
    s.run([&] {
        int h = DOB_StreamOpenRead("data/help/index.hvl");
        char buf[64];
        while (DOB_StreamReadLine(h, buf, sizeof buf) == 0)
            lines.emplace_back(buf);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"INDEX PAGE\r", "second line", "third"}));
}

// Opening for writing truncates the old content, so the size after "new" and "!" is 4. FileWrite
// makes no folders, and writes bytes containing a zero in full.
TEST_F(Streams, FilesAreWrittenTruncatedAndReadBack) {
    dir_.write("save.txt", "a much longer old content");
    HeadlessSession s;
    std::vector<int> r;
    s.run([&] {
        int h = DOB_StreamOpenWrite("save.txt");
        r.push_back(DOB_StreamWrite(h, "new", 3));
        r.push_back(DOB_StreamWrite(h, "!", 1));
        r.push_back(DOB_StreamClose(h));
        r.push_back(DOB_FileGetSize("save.txt"));
        r.push_back(DOB_FileWrite("sub/deeper.txt", "x", 1));  // no folder: fails
        r.push_back(DOB_FileWrite("two.bin", "\0\1", 2));
        r.push_back(DOB_FileGetSize("two.bin"));
        int n = 0;
        unsigned char* p = DOB_FileLoad("save.txt", &n);
        // FileLoad sets n to the byte count it read, and returns nullptr for a missing name.
        r.push_back(n);
        r.push_back(p != nullptr && std::memcmp(p, "new!", 4) == 0);
        delete[] p;
        r.push_back(DOB_FileLoad("missing.txt", &n) == nullptr);
    });
    EXPECT_EQ(r, (std::vector<int>{1, 1, 1, 4, 0, 1, 2, 4, 1, 1}));
}

// Absolute names are refused with either slash, and so are names that climb above the working
// folder, even after a normal part. Every call then answers its failure value.
TEST_F(Streams, NamesLeavingTheWorkingFolderAreRefused) {
    std::filesystem::create_directories(dir_.path() + "/inner/sub");
    dir_.write("inner/secret.txt", "secret");
    dir_.write("inner/sub/ok.txt", "ok");
    // Working from inner/sub makes ../secret.txt a real file one level up.
    std::filesystem::current_path(dir_.path() + "/inner/sub");
    const char* refused[] = {"../secret.txt", "..\\secret.txt", "a/../../secret.txt",
                             "/etc/passwd",   "\\etc\\passwd",  "..",
                             "./.."};
    HeadlessSession s;
    s.run([&] {
        for (const char* name : refused) {
            EXPECT_EQ(DOB_StreamOpenRead(name), -1) << name;
            EXPECT_EQ(DOB_FileGetSize(name), -1) << name;
            EXPECT_EQ(DOB_StreamOpenWrite(name), -1) << name;
            EXPECT_EQ(DOB_FileWrite(name, "x", 1), 0) << name;
        }
        EXPECT_EQ(DOB_FileGetSize("ok.txt"), 2);
        EXPECT_EQ(DOB_FileGetSize("./ok.txt"), 2);
        EXPECT_EQ(DOB_FileGetSize("..ok"),
                  -1);  // a name merely starting with dots is fine, but missing
        EXPECT_EQ(DOB_StreamOpenRead("."), -1);  // a folder is no stream
        EXPECT_EQ(DOB_StreamOpenWrite("."), -1);
    });
    // The file above the working folder is unchanged, so no refused write reached it.
    std::ifstream secret(dir_.path() + "/inner/secret.txt");
    std::string content;
    secret >> content;
    EXPECT_EQ(content, "secret");
}

// Without a running session every call gives its neutral value, ReadLine's being -1 as at the end
// of a stream, and nothing is created on disk.
TEST_F(Streams, CallsOutsideARunningEngineAreNeutral) {
    dir_.write("f.txt", "abc");
    char buf[4];
    int n = 0;
    EXPECT_EQ(DOB_StreamOpenRead("f.txt"), -1);
    EXPECT_EQ(DOB_StreamOpenWrite("g.txt"), -1);
    EXPECT_EQ(DOB_StreamClose(1), 0);
    EXPECT_EQ(DOB_FileRead("f.txt", buf, 3), 0);
    EXPECT_EQ(DOB_FileWrite("g.txt", "x", 1), 0);
    EXPECT_EQ(DOB_FileGetSize("f.txt"), -1);
    EXPECT_EQ(DOB_FileExists("f.txt"), 0);
    EXPECT_EQ(DOB_FileLoad("f.txt", &n), nullptr);
    EXPECT_EQ(DOB_StreamRead(1, buf, 3), 0);
    EXPECT_EQ(DOB_StreamWrite(1, buf, 3), 0);
    EXPECT_EQ(DOB_StreamReadLine(1, buf, 3), -1);
    EXPECT_EQ(DOB_StreamSeek(1, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/g.txt"));
}

// A descending pair and a repeated name are both refused. After a refusal, the pack from SetUp
// stays installed.
TEST_F(Streams, AnUnsortedPackIsRefused) {
    const ResourceEntry bad[] = {
        {"B", kTiny, kTiny + 1, ResourceKind::Binary},
        {"A", kTiny, kTiny + 1, ResourceKind::Binary},
    };
    const ResourcePack badPack{bad, 2};
    const ResourceEntry twice[] = {
        {"A", kTiny, kTiny + 1, ResourceKind::Binary},
        {"A", kTiny, kTiny + 1, ResourceKind::Binary},
    };
    const ResourcePack twicePack{twice, 2};
    EXPECT_FALSE(InstallResourcePack(&badPack));
    EXPECT_FALSE(InstallResourcePack(&twicePack));
    EXPECT_EQ(InstalledResourcePack(), &kPack);
}

// The executable's own pack: every file below assets/ under its resource name,
// byte for byte, sorted for the binary search.
TEST(ResourcePack, CarriesEveryAssetFile) {
    // Passing nullptr brings back the executable's built-in pack, whose contents are checked here.
    InstallResourcePack(nullptr);
    const ResourcePack* pack = InstalledResourcePack();
    ASSERT_NE(pack, nullptr);
    // The assets folder is found three levels above this source file. Hidden files are skipped.
    std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
    ASSERT_TRUE(std::filesystem::is_directory(root));
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().filename().string()[0] == '.')
            continue;
        ++files;
        std::string rel = std::filesystem::relative(e.path(), root).generic_string();
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::optional<ResourceView> r = FindResource(rel);
        ASSERT_TRUE(r.has_value()) << rel;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data), r->size), ss.str()) << rel;
        // The upper-case backslash name is found too.
        EXPECT_TRUE(FindResource(ResourceName(rel)).has_value()) << rel;
    }
    EXPECT_GE(pack->count, files);  // extra files (fonts) may be packed besides
    EXPECT_TRUE(FindResource("rsp_scr/mouse.ini").has_value());
    // Strictly ascending under strcmp also means that no name appears twice.
    for (size_t i = 1; i < pack->count; ++i)
        EXPECT_LT(std::strcmp(pack->entries[i - 1].name, pack->entries[i].name), 0);
}

// Every kind of stream seeks by one rule: a seek moves the read position only,
// within the bytes there are; a place outside them leaves the stream where it
// was. A write stream keeps every byte written before a seek.
TEST_F(Streams, EveryStreamSeeksByTheSameRule) {
    dir_.write("digits.txt", "0123456789");
    struct Step {
        // Traced: "01"; seek 100 is out of range, so the next read gives "23"; seek 10 lands at
        // the end and reads nothing; seek -1 keeps the end position; seek 4 gives "45"; seek 11
        // keeps position 6 and gives "67"; seek 0 gives "01".
        int seekTo;  // -100: no seek, just read
        const char* read;
    } steps[] = {
        {-100, "01"}, {100, "23"}, {10, ""}, {-1, ""}, {4, "45"}, {11, "67"}, {0, "01"},
    };
    // A resource, a file on disk, and a store value written at the start of the run.
    const char* readers[] = {"data/digits.bin", "digits.txt", "users_list"};
    const char* writers[] = {"users_list", "written.txt"};
    std::vector<std::string> got[3];
    std::string stored[2];
    HeadlessSession s;
    s.run([&] {
        DOB_FileWrite("users_list", "0123456789", 10);
        for (int k = 0; k < 3; ++k) {
            int h = DOB_StreamOpenRead(readers[k]);
            for (const Step& st : steps) {
                if (st.seekTo != -100)
                    DOB_StreamSeek(h, st.seekTo);
                char buf[2] = {};
                int n = DOB_StreamRead(h, buf, 2);
                got[k].emplace_back(buf, static_cast<size_t>(n));
            }
            DOB_StreamClose(h);
        }
        // After "abcdef", the writes "X" and "Y" land at the end despite the seeks to 0 and 3, so
        // the stream reads back as "abcdefXY".
        for (int k = 0; k < 2; ++k) {
            int h = DOB_StreamOpenWrite(writers[k]);
            DOB_StreamWrite(h, "abcdef", 6);
            DOB_StreamSeek(h, 0);
            DOB_StreamWrite(h, "X", 1);
            DOB_StreamSeek(h, 3);
            DOB_StreamWrite(h, "Y", 1);
            DOB_StreamClose(h);
            char buf[16] = {};
            int r = DOB_StreamOpenRead(writers[k]);
            int n = DOB_StreamRead(r, buf, sizeof buf);
            // n may be 0 or less when the open failed, so the string is then left empty.
            stored[k].assign(buf, static_cast<size_t>(n > 0 ? n : 0));
            DOB_StreamClose(r);
        }
    });
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(got[k].size(), std::size(steps)) << readers[k];
        for (size_t i = 0; i < std::size(steps); ++i)
            EXPECT_EQ(got[k][i], steps[i].read) << readers[k] << ", step " << i;
    }
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(stored[k], "abcdefXY") << writers[k];
}

// Opening a store name for writing makes the store's folder at once; when
// it cannot be made the open fails and takes no handle.
TEST_F(Streams, AStoreWriteStreamNeedsItsFolder) {
    // A plain file at "blocker" means the store folder under it cannot be created.
    dir_.write("blocker", "a file where the store's folder would be");
    // The old data folder setting is kept so it can be put back after the test.
    const char* old = std::getenv("QUILLO_DATA_DIR");
    std::string saved = old != nullptr ? old : "";
    ::setenv("QUILLO_DATA_DIR", (dir_.path() + "/blocker/store").c_str(), 1);
    std::vector<int> got;
    {
        HeadlessSession s;
        s.run([&] {
            got.push_back(DOB_StreamOpenWrite("users_list"));
            got.push_back(DOB_FileWrite("users_list", "x", 1));
            got.push_back(OpenStreamCount());
        });
    }
    ::setenv("QUILLO_DATA_DIR", (dir_.path() + "/fresh/store").c_str(), 1);
    {
        HeadlessSession s;
        s.run([&] { got.push_back(DOB_StreamOpenWrite("users_list")); });
    }
    bool made = std::filesystem::is_directory(dir_.path() + "/fresh/store");
    ::setenv("QUILLO_DATA_DIR", saved.c_str(), 1);
    // Under the blocked folder the open gives -1, FileWrite gives 0, and no stream is open. With a
    // folder that can be made, the open returns handle 1.
    EXPECT_EQ(got, (std::vector<int>{-1, 0, 0, 1}));
    EXPECT_TRUE(made);
}
