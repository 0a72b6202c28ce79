#pragma once
// Standard MIDI files (formats 0 and 1): every track read into one list of
// timed events, with the tempo map that turns ticks into time.
//
// The reader trusts nothing in the file: a chunk or an event that runs past
// its end, a data byte with no status to run on, a zero tempo, a division of
// zero, a delta time longer than four bytes or a tune longer than an hour
// make the whole file unreadable. It never reads outside the bytes given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillo {

// One event that reaches the synthesiser: a channel message (status 0x80 to
// 0xEF with its one or two data bytes) or a system-exclusive message (status
// 0xF0, its bytes after the status in MidiFile::sysex).
struct MidiEvent {
    uint32_t tick = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t sysexOffset = 0;  // 0xF0 only
    uint32_t sysexSize = 0;
};

struct MidiTempo {
    uint32_t tick = 0;
    uint32_t microsPerQuarter = 500000;
};

struct MidiFile {
    int format = 0;
    int trackCount = 0;
    // Ticks per quarter note; or, when smpteFps is not 0, ticks per SMPTE frame.
    int division = 0;
    int smpteFps = 0;
    // The tune's length: the latest end of track.
    uint32_t endTick = 0;
    // Every track's events in tick order; events of the same tick keep the
    // order of their tracks, then their order within the track.
    std::vector<MidiEvent> events;
    // Tempo changes in tick order, the first at tick 0.
    std::vector<MidiTempo> tempos;
    std::vector<uint8_t> sysex;

    // Time from the tune's start to the tick, in microseconds.
    uint64_t microsAt(uint64_t tick) const;
    // Ticks of one beat: a quarter note, or half a second of SMPTE time.
    uint32_t ticksPerBeat() const;
};

// Reads a standard MIDI file. False (and the reason in *why when given) for
// anything that is not a whole, sound file of format 0 or 1.
bool ReadMidiFile(const uint8_t* data, size_t size, MidiFile& out, std::string* why = nullptr);

// Longest tune accepted, in microseconds.
constexpr uint64_t kMidiLongestTuneMicros = 3600ull * 1000000ull;

}  // namespace quillo
