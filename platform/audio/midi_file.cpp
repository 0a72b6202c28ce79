/*
 * Parses a standard MIDI file: readHeader checks MThd and the division, and readTracks hands each
 * MTrk body to a TrackReader that appends channel, sysex and tempo events and raises the end tick.
 * Cursor bounds every read, and any problem throws Failure, which only ReadMidiFile catches,
 * returning false with a reason and an emptied MidiFile.
 */
#include "platform/audio/midi_file.h"

#include <algorithm>
#include <cstring>

namespace quillo {
namespace {

struct Failure {
    const char* why;
};

[[noreturn]] void fail(const char* why) {
    throw Failure{why};
}

// Reads forward through [pos, end) and fails instead of reading past end.
class Cursor {
  public:
    Cursor(const uint8_t* begin, const uint8_t* end) : pos_(begin), end_(end) {}
    size_t left() const { return static_cast<size_t>(end_ - pos_); }
    bool done() const { return pos_ >= end_; }
    const uint8_t* here() const { return pos_; }
    uint8_t byte() {
        need(1);
        return *pos_++;
    }
    uint8_t peek() {
        need(1);
        return *pos_;
    }
    uint32_t be(int n) {
        need(static_cast<size_t>(n));
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | *pos_++;
        return v;
    }
    // A variable-length quantity of at most four bytes.
    uint32_t vlq() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = byte();
            // Seven bits per byte, most significant first, and a clear top bit ends the number:
            // 0x81 0x00 gives 128.
            v = (v << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0)
                return v;
        }
        fail("a variable-length number longer than four bytes");
    }
    void skip(size_t n) {
        need(n);
        pos_ += n;
    }

  private:
    void need(size_t n) const {
        if (left() < n)
            fail("the file ends inside a chunk or an event");
    }
    const uint8_t* pos_;
    const uint8_t* end_;
};

int channelDataBytes(uint8_t status) {
    uint8_t kind = status & 0xF0u;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

class TrackReader {
  public:
    TrackReader(MidiFile& file, uint32_t& trackEnd) : file_(file), trackEnd_(trackEnd) {}

    void read(Cursor c) {
        // The running tick is 64-bit, so a sum past 32 bits is caught before it is truncated.
        uint64_t tick = 0;
        uint8_t running = 0;
        while (!c.done()) {
            tick += c.vlq();
            if (tick > 0xFFFFFFFFull)
                fail("a track longer than 2^32 ticks");
            // A byte below 0x80 is the first data byte of a message that reuses the last channel
            // status; only channel messages set that running status.
            uint8_t status = c.peek();
            if (status >= 0x80)
                c.byte();
            else if (running == 0)
                fail("a data byte with no status to run on");
            else
                status = running;
            auto t = static_cast<uint32_t>(tick);
            if (status < 0xF0) {
                running = status;
                channel(c, t, status);
            } else if (status == 0xF0 || status == 0xF7) {
                sysex(c, t, status);
            } else if (status == 0xFF) {
                // The end-of-track meta event stops the track; any bytes after it in the chunk are
                // ignored.
                if (meta(c, t))
                    return;
            } else {
                fail("a system message that has no place in a file");
            }
            trackEnd_ = std::max(trackEnd_, t);
        }
    }

  private:
    void channel(Cursor& c, uint32_t tick, uint8_t status) {
        MidiEvent e;
        e.tick = tick;
        e.status = status;
        e.data1 = c.byte() & 0x7Fu;
        if (channelDataBytes(status) == 2)
            e.data2 = c.byte() & 0x7Fu;
        file_.events.push_back(e);
    }

    void sysex(Cursor& c, uint32_t tick, uint8_t status) {
        uint32_t len = c.vlq();
        const uint8_t* p = c.here();
        c.skip(len);
        // Escaped bytes (0xF7) are sent as they stand only when they form a
        // whole message; continuation packets are dropped.
        if (status == 0xF7 && (len == 0 || p[0] != 0xF0))
            return;
        // A whole message sent as an F7 escape starts with F0; that byte is stepped over so it is
        // stored like an F0 event, whose bytes follow the status.
        if (status == 0xF7) {
            ++p;
            --len;
        }
        MidiEvent e;
        e.tick = tick;
        e.status = 0xF0;
        e.sysexOffset = static_cast<uint32_t>(file_.sysex.size());
        e.sysexSize = len;
        file_.sysex.insert(file_.sysex.end(), p, p + len);
        file_.events.push_back(e);
    }

    // True at the end of the track.
    bool meta(Cursor& c, uint32_t tick) {
        uint8_t type = c.byte();
        uint32_t len = c.vlq();
        const uint8_t* p = c.here();
        c.skip(len);
        if (type == 0x2F) {
            trackEnd_ = std::max(trackEnd_, tick);
            return true;
        }
        if (type == 0x51) {
            if (len < 3)
                fail("a tempo change shorter than three bytes");
            // Three big-endian bytes of microseconds per quarter note: 0x07 0xA1 0x20 is 500000,
            // 120 quarters a minute. Bytes past the third are ignored.
            uint32_t us = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            if (us == 0)
                fail("a tempo of zero");
            file_.tempos.push_back({tick, us});
        }
        return false;
    }

    MidiFile& file_;
    uint32_t& trackEnd_;
};

void readHeader(Cursor& c, MidiFile& out) {
    if (c.left() < 14 || std::memcmp(c.here(), "MThd", 4) != 0)
        fail("no MThd header");
    c.skip(4);
    uint32_t len = c.be(4);
    if (len < 6)
        fail("a header shorter than six bytes");
    // The fields are read from a cursor limited to the declared header, so a header longer than
    // six bytes has its extra bytes skipped.
    Cursor h(c.here(), c.here() + std::min<size_t>(len, c.left()));
    c.skip(len);
    out.format = static_cast<int>(h.be(2));
    out.trackCount = static_cast<int>(h.be(2));
    uint32_t division = h.be(2);
    if (out.format > 1)
        fail("a format other than 0 and 1");
    if (out.trackCount == 0)
        fail("no tracks");
    if (division & 0x8000u) {
        // With the top bit set, the high byte is the negative frame rate and the low byte the
        // ticks per frame: 0xE7 0x28 gives 25 fps and 40 ticks a frame.
        int fps = -static_cast<int8_t>(division >> 8);
        if (fps != 24 && fps != 25 && fps != 29 && fps != 30)
            fail("an unknown SMPTE frame rate");
        out.smpteFps = fps;
        out.division = static_cast<int>(division & 0xFFu);
    } else {
        out.division = static_cast<int>(division);
    }
    if (out.division == 0)
        fail("a division of zero");
}

void readTracks(Cursor& c, MidiFile& out) {
    int found = 0;
    // Only MTrk chunks count toward the header's track count; chunks of other types are skipped
    // and the loop reads on.
    while (found < out.trackCount) {
        if (c.left() < 8)
            fail("fewer tracks than the header counts");
        bool isTrack = std::memcmp(c.here(), "MTrk", 4) == 0;
        c.skip(4);
        uint32_t len = c.be(4);
        if (len > c.left())
            fail("a chunk longer than the file");
        Cursor body(c.here(), c.here() + len);
        c.skip(len);
        if (!isTrack)
            continue;  // chunks of unknown types are skipped
        uint32_t trackEnd = 0;
        TrackReader(out, trackEnd).read(body);
        out.endTick = std::max(out.endTick, trackEnd);
        ++found;
    }
}

}  // namespace

uint64_t MidiFile::microsAt(uint64_t tick) const {
    if (division <= 0)
        return 0;
    // SMPTE time is fixed: tick * 1000000 / (division * fps). At 29 (29.97 fps), division 80 and
    // tick 8000 give 800000000000 / 239760, about 3336670 microseconds, a hundred frames.
    if (smpteFps != 0) {
        // 29 stands for 29.97 frames a second (drop-frame time).
        uint64_t num = 1000000;
        uint64_t den = static_cast<uint64_t>(division) * static_cast<uint64_t>(smpteFps);
        if (smpteFps == 29) {
            num = 100000000;
            den = static_cast<uint64_t>(division) * 2997u;
        }
        return tick * num / den;
    }
    // Tempo time sums each span at the tempo in force: with division 480 and tempo 500000 until
    // tick 480, then 250000, tick 960 gives 500000 + 250000 = 750000 microseconds.
    uint64_t us = 0;
    uint64_t at = 0;
    uint64_t rate = 500000;
    for (const MidiTempo& t : tempos) {
        if (t.tick >= tick)
            break;
        us += (t.tick - at) * rate / static_cast<uint64_t>(division);
        at = t.tick;
        rate = t.microsPerQuarter;
    }
    return us + (tick - at) * rate / static_cast<uint64_t>(division);
}

uint32_t MidiFile::ticksPerBeat() const {
    if (smpteFps == 0)
        return static_cast<uint32_t>(division);
    // Half a second of SMPTE time: division 40 at 25 fps gives 40 * 25 / 2 = 500 ticks, and never
    // less than 1.
    return std::max<uint32_t>(1, static_cast<uint32_t>(division * smpteFps / 2));
}

bool ReadMidiFile(const uint8_t* data, size_t size, MidiFile& out, std::string* why) {
    out = MidiFile{};
    try {
        if (data == nullptr)
            fail("no data");
        Cursor c(data, data + size);
        readHeader(c, out);
        readTracks(c, out);
        // Stable sorts keep same-tick events in track order, then in their order within the track.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
        std::stable_sort(out.tempos.begin(), out.tempos.end(),
                         [](const MidiTempo& a, const MidiTempo& b) { return a.tick < b.tick; });
        // Without a tempo at tick 0, a default one (500000 microseconds a quarter) is put in
        // front.
        if (out.tempos.empty() || out.tempos.front().tick != 0)
            out.tempos.insert(out.tempos.begin(), MidiTempo{});
        // The length check runs after the tempo map is complete, since microsAt needs it.
        if (out.microsAt(out.endTick) > kMidiLongestTuneMicros)
            fail("a tune longer than an hour");
        return true;
    } catch (const Failure& f) {
        if (why)
            *why = f.why;
        out = MidiFile{};
        return false;
    }
}

}  // namespace quillo
