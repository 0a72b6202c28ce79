/*
 * Seeking on file streams is kept to the bytes a read stream has, and a write stream's position is
 * never moved. file_stream_buf overrides both seek entry points, and seekpos forwards to seekoff.
 * ifile_stream and ofile_stream each own one such buffer, opened in binary mode by their open()
 * factories. A read seek asks the file for its current and end offsets, then places the position
 * or puts it back. A write seek only answers 0 for a zero offset.
 */
#include "engine/file_streams.h"

namespace quillo {

file_stream_buf::pos_type file_stream_buf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode) {
    const pos_type bad(off_type(-1));
    // The bytes there are to read: none for a write stream.
    off_type here = 0, len = 0;
    // Asking for the end offset moves the file position to the end, so every path below must seek
    // again, either to the target or back to here.
    if (reading_) {
        pos_type h = std::filebuf::seekoff(0, std::ios_base::cur, std::ios_base::in);
        pos_type e = std::filebuf::seekoff(0, std::ios_base::end, std::ios_base::in);
        if (h == bad || e == bad)
            return bad;
        here = off_type(h);
        len = off_type(e);
    }
    off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? here : len;
    off_type to = base + off;
    // The bound is tested against len - off or -off, not against the sum, so it cannot overflow.
    // Example: len 10, here 4, cur with off 7 gives 4 > 3, which is outside, and the position
    // returns to 4; off 6 reaches 10, the end itself, which is allowed.
    bool inside = !((off > 0 && base > len - off) || (off < 0 && base < -off));
    if (!reading_)
        return inside && to == 0 ? pos_type(0) : bad;
    // Back where it was when the place is outside the file.
    if (std::filebuf::seekpos(pos_type(inside ? to : here), std::ios_base::in) == bad || !inside)
        return bad;
    return pos_type(to);
}

file_stream_buf::pos_type file_stream_buf::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

std::unique_ptr<ifile_stream> ifile_stream::open(const std::string& path) {
    auto s = std::make_unique<ifile_stream>();
    if (s->buf_.open(path, std::ios::in | std::ios::binary) == nullptr)
        return nullptr;
    return s;
}

std::unique_ptr<ofile_stream> ofile_stream::open(const std::string& path) {
    auto s = std::make_unique<ofile_stream>();
    if (s->buf_.open(path, std::ios::out | std::ios::binary | std::ios::trunc) == nullptr)
        return nullptr;
    return s;
}

bool ofile_stream::close() {
    // The stream's fail state is taken before closing, because filebuf::close flushes and reports
    // a failed flush or close as nullptr.
    bool ok = !fail();
    if (buf_.close() == nullptr)
        ok = false;
    return ok;
}

}  // namespace quillo
