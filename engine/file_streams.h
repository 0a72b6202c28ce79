#pragma once
// Streams over files in the working directory that seek by the same rule as
// the memory streams: a seek moves the read position only, and only within
// the bytes there are; one outside them leaves the stream where it was. A
// write stream's position only ever advances, so a seek never overwrites or
// drops bytes already written.

#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace quillo {

class file_stream_buf : public std::filebuf {
  public:
    explicit file_stream_buf(bool reading) : reading_(reading) {}

  protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

  private:
    bool reading_;
};

class ifile_stream : public std::istream {
  public:
    // nullptr when the file cannot be opened for reading.
    static std::unique_ptr<ifile_stream> open(const std::string& path);
    ifile_stream() : std::istream(nullptr) { rdbuf(&buf_); }

  private:
    file_stream_buf buf_{true};
};

class ofile_stream : public std::ostream {
  public:
    // Truncates the file; nullptr when it cannot be opened for writing.
    static std::unique_ptr<ofile_stream> open(const std::string& path);
    ofile_stream() : std::ostream(nullptr) { rdbuf(&buf_); }
    // Flushes and closes the file; false when a byte could not be written.
    bool close();

  private:
    file_stream_buf buf_{false};
};

}  // namespace quillo
