#pragma once
// Named streams: every byte the game reads or writes goes through a name. A
// name is looked up, in this order, among the store's names ("users_list"),
// the resources packed into the program, and files in the working directory.
//
// File names are taken relative to the working directory only: an absolute
// name or one with a ".." component is refused, and "\" counts as "/". A name
// is tried as given, then in lower case.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace quillo {

// A stream buffer over one memory block, used as get area and put area. The
// block never grows: reading stops at the readable length, writing fails past
// the block's end. Seeks move the read position within the readable bytes.
class mem_stream_buf : public std::streambuf {
  public:
    // Reads the borrowed bytes [data, data + size).
    mem_stream_buf(const char* data, size_t size);
    // Owns a block of `capacity` bytes of which the first `readable` are read;
    // writing starts at the block's start.
    mem_stream_buf(std::unique_ptr<char[]> block, size_t capacity, size_t readable);
    ~mem_stream_buf() override = default;

    // Bytes written so far (from the block's start to the write position).
    size_t written() const { return static_cast<size_t>(pptr() - pbase()); }
    const char* block() const { return owned_ ? owned_.get() : nullptr; }

  protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

  private:
    std::unique_ptr<char[]> owned_;
};

// A read stream over a resource's bytes (borrowed from the pack), or over an
// owned copy of the bitmap indicator for a bitmap resource.
class ires_stream : public std::istream {
  public:
    // nullptr when the name is no resource.
    static std::unique_ptr<ires_stream> open(std::string_view name);
    explicit ires_stream(std::string_view bytes);             // borrowed
    ires_stream(std::unique_ptr<char[]> owned, size_t size);  // owned
    const char* data() const { return data_; }
    size_t size() const { return size_; }

  private:
    mem_stream_buf buf_;
    const char* data_;
    size_t size_;
};

// A read stream over a stored value's bytes (at most 1024).
class ireg_stream : public std::istream {
  public:
    // nullptr when the value is missing, unreadable or too large.
    static std::unique_ptr<ireg_stream> open(std::string_view name);
    ireg_stream(std::unique_ptr<char[]> block, size_t size);

  private:
    mem_stream_buf buf_;
};

// A write stream into a 1024-byte block; destroying it stores the bytes
// written as the value of its name.
class oreg_stream : public std::ostream {
  public:
    explicit oreg_stream(std::string name);
    ~oreg_stream() override;
    oreg_stream(const oreg_stream&) = delete;
    oreg_stream& operator=(const oreg_stream&) = delete;

    // Stores the bytes now (the destructor then stores nothing); false when
    // the store could not be written.
    bool commit();

  private:
    mem_stream_buf buf_;
    std::string name_;
    bool committed_ = false;
};

// The text a stream over a bitmap yields instead of its bytes.
constexpr std::string_view kBitmapIndicator =
    "---- ==== This is bitmap image indicator. Image name:";

// True for the names kept in the store (compared case-insensitively).
bool IsStoreName(std::string_view name);

// The working-directory path for a stream name, or "" when the name is empty,
// absolute or has a ".." component.
std::string SafeFilePath(std::string_view name);

// The readable regular file in the working directory for a stream name (as
// given, else in lower case), or "" when there is none or the name is refused.
std::string ReadableFilePath(std::string_view name);

// Closes every open stream in handle order (stored values are written) and
// empties the table. Part of the engine teardown.
void CloseAllStreams();

// Number of open streams (for checks).
int OpenStreamCount();

}  // namespace quillo

int DOB_StreamOpenRead(const char* name);
int DOB_StreamOpenWrite(const char* name);
int DOB_StreamClose(int handle);
int DOB_FileRead(const char* name, void* buffer, int n);
int DOB_FileWrite(const char* name, const void* bytes, int n);
int DOB_FileGetSize(const char* name);
int DOB_FileExists(const char* name);
// A new buffer holding the whole named stream (release it with delete[]), its
// size stored in *size; nullptr when the name is missing or empty.
unsigned char* DOB_FileLoad(const char* name, int* size);
int DOB_StreamRead(int handle, void* buffer, int n);
int DOB_StreamWrite(int handle, const void* bytes, int n);
int DOB_StreamReadLine(int handle, char* buffer, int n);
int DOB_StreamSeek(int handle, int position);
