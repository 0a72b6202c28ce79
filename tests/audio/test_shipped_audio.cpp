// The sound effects and tunes the game ships, read by the game's own
// decoders from the built-in resource pack, under the names the game asks
// for: every sound decodes to samples that start and end in silence and stay
// below full scale; every tune reads, keeps one tempo, loops on a bar line
// with every note released, and has drums and at least three other parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_data.h"
#include "engine/resources.h"
#include "platform/audio/midi_file.h"

using namespace quillo;

namespace {

const char* const kSounds[] = {
    "DATA/SOUNDS/appear.ogg",
    "DATA/SOUNDS/chest.ogg",
    "DATA/SOUNDS/coin.ogg",
    "DATA/SOUNDS/cry.ogg",
    "DATA/SOUNDS/eat.ogg",
    "DATA/SOUNDS/hole.ogg",
    "DATA/SOUNDS/jump.ogg",
    "DATA/SOUNDS/prep.ogg",
    "DATA/SOUNDS/danger.ogg",
    "data/sounds/MenuButtons.ogg",
    "data/sounds/PushMenuButton.ogg",
};

const char* const kTunes[] = {
    "data/music/start.mid",     "data/music/loading.mid",   "data/music/pause.mid",
    "data/music/game_over.mid", "data/music/win_level.mid", "data/music/win_game.mid",
};

constexpr int kRate = 22050;
constexpr int kSilence = 330;  // 1 % of full scale

class ShippedAudio : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(InstallResourcePack(nullptr)); }
};

}  // namespace

TEST_F(ShippedAudio, EverySoundDecodesCleanly) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        auto pcm = DecodeSoundResource(name);
        ASSERT_TRUE(pcm);
        ASSERT_GT(pcm->size(), size_t{kRate / 20});
        EXPECT_LT(pcm->size(), size_t{kRate * 3});
        int peak = 0;
        for (int16_t s : *pcm)
            peak = std::max(peak, std::abs(int{s}));
        EXPECT_GT(peak, 1600);
        EXPECT_LT(peak, 32000);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_LT(std::abs(int{(*pcm)[i]}), kSilence) << "sample " << i;
            EXPECT_LT(std::abs(int{(*pcm)[pcm->size() - 1 - i]}), kSilence)
                << "sample from the end " << i;
        }
    }
}

TEST_F(ShippedAudio, EveryTuneLoopsOnABarLine) {
    for (const char* name : kTunes) {
        SCOPED_TRACE(name);
        auto r = FindResource(name);
        ASSERT_TRUE(r);
        MidiFile f;
        std::string why;
        ASSERT_TRUE(ReadMidiFile(r->data, r->size, f, &why)) << why;
        ASSERT_EQ(f.smpteFps, 0);
        ASSERT_EQ(f.tempos.size(), 1u);
        const uint32_t bar = 4 * f.ticksPerBeat();  // every tune is in 4/4
        EXPECT_EQ(f.endTick % bar, 0u);
        EXPECT_GE(f.endTick / bar, 8u);
        EXPECT_LE(f.endTick / bar, 32u);

        std::map<std::pair<int, int>, int> sounding;  // (channel, key) -> notes on
        std::set<int> channels;
        for (const MidiEvent& e : f.events) {
            const int kind = e.status & 0xF0, channel = e.status & 0x0F;
            if (kind == 0x90 && e.data2 > 0) {
                ++sounding[{channel, e.data1}];
                channels.insert(channel);
            } else if (kind == 0x80 || kind == 0x90) {
                --sounding[{channel, e.data1}];
            }
        }
        for (const auto& [note, count] : sounding)
            EXPECT_EQ(count, 0) << "channel " << note.first + 1 << " key " << note.second;
        EXPECT_TRUE(channels.count(9)) << "no drums";
        EXPECT_GE(channels.size(), 4u);
    }
}
