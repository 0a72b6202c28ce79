// The standard MIDI file reader: what a sound file gives, and that damaged
// files are refused without reading outside their bytes.

#include "platform/audio/midi_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/midi_writer.h"

using namespace quillo;
using namespace quillo::testing;

namespace {

// Copies the bytes into a buffer of exactly their size before parsing; why, if given, receives the
// reason for a refusal.
bool readTune(const Bytes& b, MidiFile& f, std::string* why = nullptr) {
    // An exact-size heap copy, so that a read past the end is caught by the
    // address sanitizer.
    auto copy = std::make_unique<uint8_t[]>(b.size());
    std::copy(b.begin(), b.end(), copy.get());
    return ReadMidiFile(copy.get(), b.size(), f, why);
}

// Builds a format-1 file at 480 ticks a quarter with a conductor track (name and two tempos) and a
// melody using running status.
Bytes twoTrackTune() {
    TrackWriter conductor;
    conductor
        .raw(0, {0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'})  // a track name
        .tempo(0, 600000)
        .tempo(960, 300000)
        .end(0);
    TrackWriter melody;
    melody.program(0, 0, 24)
        .on(0, 0, 60)
        .raw(480, {62, 90})  // running status: another note-on
        .raw(0, {0xF0, 0x03, 0x7E, 0x09, 0xF7})
        .raw(0, {60, 0})  // running status survives the sysex
        .off(480, 0, 62)
        .end(960);
    return MidiFileOf(1, 480, {conductor, melody});
}

}  // namespace

TEST(MidiFile, ReadsTracksRunningStatusSysexAndTempos) {
    MidiFile f;
    std::string why;
    ASSERT_TRUE(readTune(twoTrackTune(), f, &why)) << why;
    EXPECT_EQ(f.format, 1);
    EXPECT_EQ(f.trackCount, 2);
    EXPECT_EQ(f.division, 480);
    // The melody's last event sits at tick 960 and its end-of-track comes 960 later, so endTick is
    // 1920.
    EXPECT_EQ(f.endTick, 1920u);
    // The name and tempo metas and the end-of-track go elsewhere or nowhere: only the program
    // change, three note-ons, the sysex and the note-off are events.
    ASSERT_EQ(f.events.size(), 6u);
    struct Want {
        uint32_t tick;
        uint8_t status, d1, d2;
    } want[] = {{0, 0xC0, 24, 0},  {0, 0x90, 60, 100}, {480, 0x90, 62, 90},
                {480, 0xF0, 0, 0}, {480, 0x90, 60, 0}, {960, 0x80, 62, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.events[i].tick, want[i].tick) << i;
        EXPECT_EQ(f.events[i].status, want[i].status) << i;
        EXPECT_EQ(f.events[i].data1, want[i].d1) << i;
        EXPECT_EQ(f.events[i].data2, want[i].d2) << i;
    }
    // The length byte 0x03 covers 0x7E 0x09 0xF7, and sysexOffset points at the first of them.
    ASSERT_EQ(f.events[3].sysexSize, 3u);
    EXPECT_EQ(f.sysex[f.events[3].sysexOffset], 0x7E);
    ASSERT_EQ(f.tempos.size(), 2u);
    // 960 ticks at 0.6 s a quarter, then 960 at 0.3 s.
    EXPECT_EQ(f.microsAt(480), 600000u);
    EXPECT_EQ(f.microsAt(960), 1200000u);
    EXPECT_EQ(f.microsAt(1920), 1800000u);
    EXPECT_EQ(f.ticksPerBeat(), 480u);
}

TEST(MidiFile, EventsOfOneTickKeepTrackOrderAndUnknownChunksAreSkipped) {
    TrackWriter a, b;
    a.on(10, 1, 40).end();
    b.on(10, 2, 50).end();
    Bytes file = MidiHeader(1, 2, 96);
    AppendTrack(file, a.body());
    // An unknown chunk, "XYZW" with a 4-byte big-endian length of 3 and three bytes, sits between
    // the tracks and must be stepped over.
    const char* junk = "XYZW";
    file.insert(file.end(), junk, junk + 4);
    PutBe(file, 3, 4);
    file.insert(file.end(), {1, 2, 3});
    AppendTrack(file, b.body());
    MidiFile f;
    ASSERT_TRUE(readTune(file, f));
    ASSERT_EQ(f.events.size(), 2u);
    // Both events fall on tick 10 and are merged in track order: channel 1 from the first track,
    // then channel 2.
    EXPECT_EQ(f.events[0].status, 0x91);
    EXPECT_EQ(f.events[1].status, 0x92);
    // Without a tempo event, 500000 µs a quarter applies, and 96 ticks is one quarter.
    EXPECT_EQ(f.microsAt(96), 500000u);  // the default tempo
}

TEST(MidiFile, SmpteDivisionCountsFramesNotQuarters) {
    // 25 frames a second, 40 ticks a frame: 1000 ticks a second.
    Bytes file = MidiFileOf(0, 0xE728, {TrackWriter().on(0, 0, 60).off(2500, 0, 60).end()});
    MidiFile f;
    ASSERT_TRUE(readTune(file, f));
    EXPECT_EQ(f.smpteFps, 25);
    EXPECT_EQ(f.microsAt(2500), 2500000u);
    // At 1000 ticks a second and the default half-second beat, a beat is 500 ticks.
    EXPECT_EQ(f.ticksPerBeat(), 500u);
}

TEST(MidiFile, DamagedFilesAreRefused) {
    auto withTrack = [](std::initializer_list<uint8_t> body) {
        Bytes file = MidiHeader(0, 1, 96);
        AppendTrack(file, Bytes(body));
        return file;
    };
    Bytes trackPastEnd = MidiHeader(0, 1, 96);
    AppendTrack(trackPastEnd, {0x00, 0xFF, 0x2F, 0x00});
    // Byte 21 is the low byte of the first track's length, so the length becomes 64 while only 4
    // bytes follow.
    trackPastEnd[21] = 0x40;  // the track's length now exceeds the file
    Bytes missingTrack = MidiHeader(1, 2, 96);
    AppendTrack(missingTrack, TrackWriter().end().body());
    // The header's own length field says 4 where six bytes are needed.
    Bytes shortHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1, 0, 96};

    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
        {"header shorter than six bytes", shortHeader},
        {"format 2", MidiFileOf(2, 96, {TrackWriter().end()})},
        {"no tracks", MidiHeader(0, 0, 96)},
        {"division zero", MidiFileOf(0, 0, {TrackWriter().end()})},
        {"unknown SMPTE rate", MidiFileOf(0, 0xE028, {TrackWriter().end()})},
        {"track length past the end", trackPastEnd},
        {"fewer tracks than counted", missingTrack},
        {"running status with no status", withTrack({0x00, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00})},
        {"meta length past the track", withTrack({0x00, 0xFF, 0x01, 0x7F, 'a'})},
        {"sysex length past the track", withTrack({0x00, 0xF0, 0x10, 0x7E})},
        {"event cut short", withTrack({0x00, 0x90, 0x3C})},
        {"delta time of five bytes", withTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00})},
        {"zero tempo", withTrack({0x00, 0xFF, 0x51, 0x03, 0, 0, 0, 0x00, 0xFF, 0x2F, 0x00})},
        {"short tempo", withTrack({0x00, 0xFF, 0x51, 0x02, 0, 1, 0x00, 0xFF, 0x2F, 0x00})},
        {"absurd delta time (days long)", withTrack({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00})},
        {"system message in a track", withTrack({0x00, 0xF1, 0x00, 0x00, 0xFF, 0x2F, 0x00})},
    };
    for (const Case& c : cases) {
        MidiFile f;
        std::string why;
        // Every refusal must give a reason and leave no events behind.
        EXPECT_FALSE(readTune(c.file, f, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_TRUE(f.events.empty()) << c.what;
    }
}

TEST(MidiFile, EveryCutOfAWholeFileIsRefused) {
    Bytes whole = twoTrackTune();
    // Every prefix of the whole file, from empty up to one byte short, must be refused.
    for (size_t n = 0; n < whole.size(); ++n) {
        MidiFile f;
        EXPECT_FALSE(readTune(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), f)) << n;
    }
}

TEST(MidiFile, EndlessRunningStatusEndsWithTheTrack) {
    // A track of nothing but data bytes after one note-on: every pair is an
    // event; the reader stops at the track's end.
    Bytes body = {0x00, 0x90, 0x3C, 0x40};
    // Each added group is a zero delta plus a running-status note-on, so the track holds 1001
    // events, all at tick 0, and no end-of-track.
    for (int i = 0; i < 1000; ++i)
        body.insert(body.end(), {0x00, 0x3C, 0x40});
    Bytes file = MidiHeader(0, 1, 96);
    AppendTrack(file, body);
    MidiFile f;
    ASSERT_TRUE(readTune(file, f));
    EXPECT_EQ(f.events.size(), 1001u);
    EXPECT_EQ(f.endTick, 0u);
}
