/*
 * The engine's stream calls are implemented here. A name is tried in order as the score store
 * (only "users_list"), then a packed resource, then a file relative to the working directory. Open
 * streams live in a HandleTable of StreamEntry records, and closing a handle destroys its record.
 * Resources and store values are read through mem_stream_buf memory streams. Bitmap resources and
 * readable .bmp files yield the bitmap indicator text instead of their bytes. A store write
 * collects up to kStoreValueMax bytes in memory and stores them when committed or destroyed. Every
 * DOB_ call gives its failure value while the engine is not running.
 */
#include "engine/streams.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <vector>

#include "engine/core.h"
#include "engine/file_streams.h"
#include "engine/handle_table.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "platform/files/files.h"

namespace quillo {

// ---- mem_stream_buf -------------------------------------------------------

mem_stream_buf::mem_stream_buf(const char* data, size_t size) {
    char* p = const_cast<char*>(data);  // the get area is only ever read
    setg(p, p, p + size);
}

mem_stream_buf::mem_stream_buf(std::unique_ptr<char[]> block, size_t capacity, size_t readable)
    : owned_(std::move(block)) {
    char* p = owned_.get();
    // The readable part is clipped to the capacity. The put area starts at the block's start, so
    // writes fill the block from offset 0.
    setg(p, p, p + (readable < capacity ? readable : capacity));
    setp(p, p + capacity);
}

// Every seek moves the read position, whichever side it is asked for: the
// write position only ever advances, so a stored value keeps every byte
// written to it.
mem_stream_buf::pos_type mem_stream_buf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                 std::ios_base::openmode) {
    const pos_type bad(off_type(-1));
    if (eback() == nullptr && off != 0)
        return bad;
    // len counts only the readable bytes; a write-only store stream has none, so only offset 0 is
    // accepted there. Example: len 10, position 8, cur with off 3 fails since 8 > 7, and the
    // position stays at 8.
    off_type len = egptr() - eback();
    off_type base = dir == std::ios_base::beg   ? 0
                    : dir == std::ios_base::cur ? gptr() - eback()
                                                : len;
    if ((off > 0 && base > len - off) || (off < 0 && base < -off))
        return bad;
    off_type to = base + off;
    setg(eback(), eback() + to, egptr());
    return pos_type(to);
}

mem_stream_buf::pos_type mem_stream_buf::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

// ---- ires_stream / ireg_stream / oreg_stream ------------------------------

namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The bitmap indicator for a name, with its terminating NUL.
std::pair<std::unique_ptr<char[]>, size_t> indicatorFor(std::string_view name) {
    // The indicator is kBitmapIndicator, then the lowered name, then a NUL. indicatorSize computes
    // the same length without building it, so the two must change together.
    std::string text = std::string(kBitmapIndicator) + lowered(name);
    size_t n = text.size() + 1;
    auto block = std::make_unique<char[]>(n);
    std::memcpy(block.get(), text.c_str(), n);
    return {std::move(block), n};
}

size_t indicatorSize(std::string_view name) {
    return kBitmapIndicator.size() + name.size() + 1;
}

// A name has extension x when, in lower case, it ends with "." + x and is at
// least two characters longer than x.
bool hasExtension(std::string_view name, std::string_view ext) {
    // Example: "a.bmp" (5 characters, at least 3 + 2) has tail ".bmp" and matches; ".bmp" alone is
    // too short.
    if (name.size() < ext.size() + 2)
        return false;
    std::string tail = lowered(name.substr(name.size() - ext.size() - 1));
    return tail[0] == '.' && std::string_view(tail).substr(1) == ext;
}

}  // namespace

// The bytes are viewed, not copied, so they must outlive the stream.
ires_stream::ires_stream(std::string_view bytes)
    : std::istream(nullptr),
      buf_(bytes.data(), bytes.size()),
      data_(bytes.data()),
      size_(bytes.size()) {
    rdbuf(&buf_);
}

ires_stream::ires_stream(std::unique_ptr<char[]> owned, size_t size)
    : std::istream(nullptr), buf_(std::move(owned), size, size), data_(buf_.block()), size_(size) {
    rdbuf(&buf_);
}

std::unique_ptr<ires_stream> ires_stream::open(std::string_view name) {
    std::optional<ResourceView> r = FindResource(name);
    if (!r)
        return nullptr;
    if (r->kind == ResourceKind::Bitmap) {
        auto [block, n] = indicatorFor(name);
        // Bitmap resources never expose their stored bytes through a stream, only the indicator
        // for the name.
        return std::make_unique<ires_stream>(std::move(block), n);
    }
    return std::make_unique<ires_stream>(
        std::string_view(reinterpret_cast<const char*>(r->data), r->size));
}

ireg_stream::ireg_stream(std::unique_ptr<char[]> block, size_t size)
    : std::istream(nullptr), buf_(std::move(block), kStoreValueMax, size) {
    rdbuf(&buf_);
}

std::unique_ptr<ireg_stream> ireg_stream::open(std::string_view name) {
    std::optional<std::vector<uint8_t>> v = StoreRead(name);
    if (!v)
        return nullptr;
    // The block is always kStoreValueMax bytes; StoreRead reports oversized values as missing, so
    // the copy fits.
    auto block = std::make_unique<char[]>(kStoreValueMax);
    if (!v->empty())
        std::memcpy(block.get(), v->data(), v->size());
    return std::make_unique<ireg_stream>(std::move(block), v->size());
}

oreg_stream::oreg_stream(std::string name)
    : std::ostream(nullptr),
      buf_(std::make_unique<char[]>(kStoreValueMax), kStoreValueMax, 0),
      name_(std::move(name)) {
    rdbuf(&buf_);
}

oreg_stream::~oreg_stream() {
    // Closing the handle destroys the stream, and this commit is what stores the value.
    commit();
}

bool oreg_stream::commit() {
    if (committed_)
        return true;
    // The flag is set before writing, so a failed write is not retried; any later commit answers
    // true.
    committed_ = true;
    return StoreWrite(name_, buf_.block(), buf_.written());
}

// ---- names ----------------------------------------------------------------

bool IsStoreName(std::string_view name) {
    // Only "users_list", in any case, is a store name.
    return lowered(name) == "users_list";
}

std::string SafeFilePath(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return std::string();
    std::string p(name);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (p[0] == '/')
        return std::string();
    size_t start = 0;
    // The loop visits every slash-separated part, the last included. Examples: "data\..\x" becomes
    // "data/../x" and is refused; "a/b" becomes "./a/b".
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        if (p.compare(start, end - start, "..") == 0 && end - start == 2)
            return std::string();
        start = end + 1;
    }
    return "./" + p;
}

std::string ReadableFilePath(std::string_view name) {
    // The exact name is tried first, then the lowered one, so a lower-case file is still found on
    // a case-sensitive file system. The probe open confirms the file can actually be read.
    for (const std::string& candidate : {std::string(name), lowered(name)}) {
        std::string path = SafeFilePath(candidate);
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
            std::ifstream probe(path, std::ios::binary);
            if (probe.is_open())
                return path;
        }
    }
    return std::string();
}

namespace {

// ---- the stream table -----------------------------------------------------

struct StreamEntry {
    int handle = 0;
    int direction = 0;  // 1 read, 2 write
    std::unique_ptr<std::istream> in;
    std::unique_ptr<std::ostream> out;
};

HandleTable<StreamEntry>& table() {
    static HandleTable<StreamEntry> t;
    return t;
}

int enter(int direction, std::unique_ptr<std::istream> in, std::unique_ptr<std::ostream> out) {
    auto e = std::make_unique<StreamEntry>();
    e->direction = direction;
    e->in = std::move(in);
    e->out = std::move(out);
    // The raw pointer is kept because add() takes ownership; the handle is only known after add()
    // returns.
    StreamEntry* raw = e.get();
    int h = table().add(std::move(e));
    raw->handle = h;
    return h;
}

std::unique_ptr<std::istream> openForReading(const char* name) {
    std::string low = lowered(name);
    if (IsStoreName(low))
        return ireg_stream::open(low);
    if (auto r = ires_stream::open(low))
        return r;
    // The original spelling is passed on, so ReadableFilePath can try the exact case first. For a
    // .bmp file the path only proves that the file is readable, and its bytes are never read.
    std::string path = ReadableFilePath(name);
    if (path.empty())
        return nullptr;
    if (hasExtension(low, "bmp")) {
        auto [block, n] = indicatorFor(low);
        return std::make_unique<ires_stream>(std::move(block), n);
    }
    return ifile_stream::open(path);
}

std::unique_ptr<std::ostream> openForWriting(const char* name) {
    if (IsStoreName(name)) {
        // The store's folder is made when the stream opens (not when the
        // value is written at close): without it there is nowhere to keep it.
        if (StoreValuePath(name).empty() || !MakeDirs(PlayerDataDir()))
            return nullptr;
        return std::make_unique<oreg_stream>(name);
    }
    std::string path = SafeFilePath(name);
    if (path.empty())
        return nullptr;
    std::error_code ec;
    // A directory name is refused here, before the file is opened with truncation.
    if (std::filesystem::is_directory(path, ec))
        return nullptr;
    return ofile_stream::open(path);
}

StreamEntry* entryOf(int handle) {
    return table().get(handle);
}

// Reads up to n bytes; the number read.
int readSome(std::istream& in, char* buffer, int n) {
    if (n <= 0 || buffer == nullptr)
        return 0;
    in.read(buffer, n);
    auto got = static_cast<int>(in.gcount());
    // A short read at the end sets failbit and eofbit; only failbit is dropped, so the stream
    // stays usable and eofbit is kept.
    if (in.fail() && !in.bad())
        in.clear(in.rdstate() & ~std::ios::failbit);
    return got;
}

}  // namespace

void CloseAllStreams() {
    // Records are destroyed in slot order, so open store write streams commit their values here.
    table().clear();
}

int OpenStreamCount() {
    int n = 0;
    table().forEach([&](int, const StreamEntry&) { ++n; });
    return n;
}

}  // namespace quillo

using namespace quillo;

int DOB_StreamOpenRead(const char* name) {
    if (!EngineRunning() || name == nullptr)
        return -1;
    std::unique_ptr<std::istream> in = openForReading(name);
    if (!in)
        return -1;
    // Direction 1 marks a read-only entry. Handles follow the table's hand-out order, starting at
    // 1.
    return enter(1, std::move(in), nullptr);
}

int DOB_StreamOpenWrite(const char* name) {
    if (!EngineRunning() || name == nullptr)
        return -1;
    std::unique_ptr<std::ostream> out = openForWriting(name);
    if (!out)
        return -1;
    return enter(2, nullptr, std::move(out));
}

int DOB_StreamClose(int handle) {
    if (!EngineRunning())
        return 0;
    // A bad handle is ignored and the call still answers 1. The result of a store write made
    // during destruction is not reported here.
    table().remove(handle);  // the record's destruction closes (and stores)
    return 1;
}

int DOB_FileRead(const char* name, void* buffer, int n) {
    if (!EngineRunning() || name == nullptr || buffer == nullptr || n <= 0)
        return 0;
    std::unique_ptr<std::istream> in = openForReading(name);
    if (!in)
        return 0;
    // The answer is 1 when any byte was read, even if fewer than n arrived.
    return readSome(*in, static_cast<char*>(buffer), n) > 0 ? 1 : 0;
}

int DOB_FileWrite(const char* name, const void* bytes, int n) {
    if (!EngineRunning() || name == nullptr || n < 0 || (bytes == nullptr && n > 0))
        return 0;
    std::unique_ptr<std::ostream> out = openForWriting(name);
    if (!out)
        return 0;
    out->write(static_cast<const char*>(bytes), n);
    bool ok = !out->fail();
    if (auto* f = dynamic_cast<ofile_stream*>(out.get())) {
        // close() and commit() are called first in these expressions, so they run even when the
        // write already failed, and their results join the answer.
        ok = f->close() && ok;
    } else if (auto* r = dynamic_cast<oreg_stream*>(out.get())) {
        ok = r->commit() && ok;
    }
    return ok ? 1 : 0;
}

// The lookup order is the same as openForReading's. An empty store value counts as missing here,
// but an empty file answers 0.
int DOB_FileGetSize(const char* name) {
    if (!EngineRunning() || name == nullptr)
        return -1;
    std::string low = lowered(name);
    if (IsStoreName(low)) {
        std::optional<std::vector<uint8_t>> v = StoreRead(low);
        return v && !v->empty() ? static_cast<int>(v->size()) : -1;
    }
    if (std::optional<ResourceView> r = FindResource(low)) {
        if (r->kind == ResourceKind::Bitmap)
            return static_cast<int>(indicatorSize(low));
        // Sizes above INT_MAX report -1 instead of a truncated number.
        return r->size > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(r->size);
    }
    std::string path = ReadableFilePath(name);
    if (path.empty())
        return -1;
    if (hasExtension(low, "bmp"))
        return static_cast<int>(indicatorSize(low));
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > static_cast<uintmax_t>(INT_MAX))
        return -1;
    return static_cast<int>(size);
}

int DOB_FileExists(const char* name) {
    if (!EngineRunning())
        return 0;
    // An empty file therefore exists (size 0), while an empty store value does not.
    return DOB_FileGetSize(name) != -1 ? 1 : 0;
}

unsigned char* DOB_FileLoad(const char* name, int* size) {
    if (!EngineRunning())
        return nullptr;
    int n = DOB_FileGetSize(name);
    // A size of 0 or less gives nullptr, so empty files are never loaded.
    if (n <= 0)
        return nullptr;
    std::unique_ptr<std::istream> in = openForReading(name);
    if (!in)
        return nullptr;
    // The caller owns the buffer and must free it with delete[]. *size receives the bytes actually
    // read, which may be fewer than n.
    auto* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(n)];
    if (buffer == nullptr)
        return nullptr;
    int got = readSome(*in, reinterpret_cast<char*>(buffer), n);
    if (got <= 0) {
        delete[] buffer;
        return nullptr;
    }
    if (size != nullptr)
        *size = got;
    return buffer;
}

int DOB_StreamRead(int handle, void* buffer, int n) {
    if (!EngineRunning())
        return 0;
    StreamEntry* e = entryOf(handle);
    // A write handle has no input stream, so reading from it gives 0.
    if (e == nullptr || !e->in)
        return 0;
    return readSome(*e->in, static_cast<char*>(buffer), n);
}

int DOB_StreamWrite(int handle, const void* bytes, int n) {
    if (!EngineRunning())
        return 0;
    StreamEntry* e = entryOf(handle);
    if (e == nullptr || !e->out || n < 0 || (bytes == nullptr && n > 0))
        return 0;
    e->out->write(static_cast<const char*>(bytes), n);
    if (e->out->fail()) {
        // The error state is cleared so that later writes on the handle are still attempted.
        e->out->clear();
        return 0;
    }
    return 1;
}

int DOB_StreamReadLine(int handle, char* buffer, int n) {
    if (!EngineRunning())
        return -1;
    StreamEntry* e = entryOf(handle);
    if (e == nullptr || !e->in)
        return -1;
    std::istream& in = *e->in;
    if (in.bad())
        return -1;
    // A stale eof state from an earlier read is cleared before peeking, so only a real end of data
    // answers -1.
    in.clear();
    if (in.peek() == std::char_traits<char>::eof()) {
        in.clear();
        return -1;
    }
    // At most n - 1 characters are kept; the rest of a longer line is skipped,
    // so the next call starts on the next line.
    int kept = 0;
    for (;;) {
        // The '\n' is consumed but not stored; a '\r' before it is kept. Example: n 4 and the line
        // "hello" give "hel", and the rest of the line is skipped.
        int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '\n')
            break;
        if (buffer != nullptr && kept < n - 1)
            buffer[kept++] = static_cast<char>(c);
    }
    if (buffer != nullptr && n > 0)
        buffer[kept] = '\0';
    // Clearing eof lets a final line without a newline answer 0; the next call then finds the end
    // and answers -1.
    in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
    return 0;
}

int DOB_StreamSeek(int handle, int position) {
    if (!EngineRunning())
        return 0;
    StreamEntry* e = entryOf(handle);
    if (e == nullptr)
        return 0;
    // A position outside the stream leaves it where it was; the call still
    // answers 1, as for every open handle.
    if (e->in) {
        e->in->clear();
        e->in->seekg(position, std::ios::beg);
        // The second clear drops the failbit left by a refused seek, so the stream stays usable.
        e->in->clear();
        return 1;
    }
    e->out->clear();
    // Neither write buffer ever moves its write position, so a seek on a write handle never
    // changes where the next byte goes.
    e->out->seekp(position, std::ios::beg);
    e->out->clear();
    return 1;
}
