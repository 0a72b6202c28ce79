// Sound resources decoded whole with the real Ogg Vorbis decoder: sound
// data, and damaged data that gives the sound's texts or silence, never a
// crash.

#include "audio/sound_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core.h"
#include "fixtures/audio_pack.h"

using namespace quillo;
using quillo::testing::AudioFixture;
using quillo::testing::ScopedPack;

namespace {

std::string textOf(const std::vector<uint8_t>& bytes) {
    ScopedPack pack({{"s.ogg", bytes}});
    try {
        DecodeSoundResource("s.ogg");
    } catch (const TextException& e) {
        return e.text;
    }
    return "";
}

}  // namespace

TEST(SoundData, DecodesTheWholeSoundAtItsLevel) {
    ScopedPack pack({{"DATA/SOUNDS/TONE.OGG", AudioFixture("tone.ogg")}});
    auto pcm = DecodeSoundResource("data/sounds/tone.ogg");
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->size(), 11025u);  // half a second
    int peak = 0;
    for (int16_t s : *pcm)
        peak = std::max(peak, std::abs(int{s}));
    EXPECT_NEAR(peak, 16384, 1200);
    EXPECT_FALSE(DecodeSoundResource("data/sounds/missing.ogg"));
}

TEST(SoundData, DataThatIsNoVorbisRaisesTheOpenText) {
    const std::string open = "Error in open Vorbis File: ov_open_callbacks function.";
    std::vector<uint8_t> tone = AudioFixture("tone.ogg");
    EXPECT_EQ(textOf({'n', 'o', 't', ' ', 'o', 'g', 'g'}), open);
    EXPECT_EQ(textOf(std::vector<uint8_t>(tone.begin(), tone.begin() + 40)), open);
}

// Where each Ogg page of a stream starts.
std::vector<size_t> PageStarts(const std::vector<uint8_t>& b) {
    std::vector<size_t> at;
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (b[i] == 'O' && b[i + 1] == 'g' && b[i + 2] == 'g' && b[i + 3] == 'S')
            at.push_back(i);
    return at;
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& bytes) {
    ScopedPack pack({{"s.ogg", bytes}});
    auto pcm = DecodeSoundResource("s.ogg");
    return pcm ? *pcm : std::vector<int16_t>{};
}

TEST(SoundData, DamageInsideTheStreamKeepsWhatWasDecoded) {
    // phrase.ogg: two header pages, then two audio pages. A spoilt last page
    // is dropped by the decoder: the first page's sound is kept as it was,
    // the rest of the declared length is silence.
    std::vector<uint8_t> phrase = AudioFixture("phrase.ogg");
    std::vector<size_t> pages = PageStarts(phrase);
    ASSERT_EQ(pages.size(), 4u);
    std::vector<int16_t> clean = Decode(phrase);
    ASSERT_EQ(clean.size(), 88192u);  // 16 notes of 5512 samples

    auto decodedLength = [](const std::vector<int16_t>& pcm) {
        auto last = std::find_if(pcm.rbegin(), pcm.rend(), [](int16_t v) { return v != 0; });
        return static_cast<size_t>(pcm.rend() - last);
    };

    // A spoilt first audio page: the stream now starts with the next one,
    // which cannot be decoded without it; the sound is the length the stream
    // declares, silent.
    std::vector<uint8_t> spoilt = phrase;
    spoilt[pages[2] + 200] ^= 0xFF;
    std::vector<int16_t> pcm = Decode(spoilt);
    EXPECT_EQ(pcm.size(), 88192u - 55296u - 128u);
    EXPECT_EQ(decodedLength(pcm), 0u);

    // A spoilt last page: the stream now ends with the page before it; what
    // was decoded is the clean sound's start.
    spoilt = phrase;
    spoilt[pages[3] + 100] ^= 0xFF;
    pcm = Decode(spoilt);
    ASSERT_EQ(pcm.size(), 55296u);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), clean.begin()));
}

TEST(SoundData, DamageAnywhereGivesASoundOrOneOfTheTexts) {
    std::vector<uint8_t> tone = AudioFixture("tone.ogg");
    for (size_t at = 0; at + 16 < tone.size(); at += 97) {
        std::vector<uint8_t> bad = tone;
        for (size_t i = at; i < at + 16; ++i)
            bad[i] = static_cast<uint8_t>(bad[i] * 31 + 7);
        std::string text = textOf(bad);
        EXPECT_TRUE(text.empty() || text == "Error in decoding OGG FILE" ||
                    text == "Error in open Vorbis File: ov_open_callbacks function.")
            << at << ": " << text;
        text = textOf(std::vector<uint8_t>(tone.begin(), tone.begin() + static_cast<long>(at)));
        EXPECT_TRUE(text.empty() || text == "Error in decoding OGG FILE" ||
                    text == "Error in open Vorbis File: ov_open_callbacks function.")
            << "cut at " << at << ": " << text;
    }
}
