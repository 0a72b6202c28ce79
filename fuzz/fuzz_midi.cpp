// Any bytes as a standard MIDI file: the reader either refuses them or gives
// a tune whose events lie in order within its length, and the tune's layout
// in frames (what the sequencer plays) never runs away.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/audio/midi_file.h"
#include "platform/audio/sequencer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quillo::MidiFile f;
    if (!quillo::ReadMidiFile(data, size, f))
        return 0;
    uint32_t last = 0;
    for (const quillo::MidiEvent& e : f.events) {
        if (e.tick < last || e.tick > f.endTick)
            std::abort();
        if (e.status == 0xF0 && uint64_t{e.sysexOffset} + e.sysexSize > f.sysex.size())
            std::abort();
        last = e.tick;
    }
    auto tune = quillo::LayOutTune(f, 44100);
    if (tune->events.size() != f.events.size() || tune->length == 0)
        std::abort();
    for (const auto& t : tune->events)
        if (t.frame >= tune->length)
            std::abort();
    return 0;
}
