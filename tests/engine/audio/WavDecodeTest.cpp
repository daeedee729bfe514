// Reading WAV files: every encoding the decoder supports, and damaged files that must fail with
// a message naming the file and the fault.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"
#include "tests/engine/audio/WavBytes.h"

using namespace engine;
using testing_support::MakeWav;
using testing_support::WavFormat;

namespace {

// tolerance depends on the encoding. Eight bits give steps of 1/128, about 0.0078, so 1/100 allows
// for one step; sixteen bits give steps of about 0.00003, well inside 1e-4.
struct FormatCase {
    const char* name;
    WavFormat format;
    float tolerance;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodesToFloatFramesWithRateChannelsAndLength) {
    const FormatCase& c = GetParam();
    // A frame per value; stereo files get the negated value on the right.
    const std::vector<float> values = {0.0f, 0.5f, -0.5f, 0.25f, -0.75f, 0.99f};
    std::vector<float> interleaved;
    for (float v : values) {
        interleaved.push_back(v);
        if (c.format.channels == 2) interleaved.push_back(-v);
    }
    // Decoded straight from memory; the path serves here to give the clip its name, which is the
    // file name without folder and extension.
    auto clip = AudioClip::DecodeWav(MakeWav(interleaved, c.format), "Sounds/Case.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.format.channels);
    EXPECT_EQ(clip->frequency(), c.format.rate);
    // Fatal on a mismatch, because the loop below reads a frame for each value.
    ASSERT_EQ(clip->frames(), values.size());
    EXPECT_DOUBLE_EQ(clip->length(), double(values.size()) / c.format.rate);
    EXPECT_EQ(clip->name(), "Case");
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(clip->Sample(i, 0), values[i], c.tolerance) << "frame " << i;
        // Asking a mono clip for channel 1 gives the same sample as channel 0, so callers can read
        // any clip as stereo.
        EXPECT_NEAR(clip->Sample(i, 1), c.format.channels == 2 ? -values[i] : values[i], c.tolerance) << "frame " << i;
    }
}

// An odd-sized chunk before the data, with its pad byte, as some editors write.
const std::string kOddChunk = std::string("LIST\x03\x00\x00\x00" "abc\x00", 12);

// The odd chunk states a size of 3 but takes up 4 bytes with its pad. A reader that skipped just
// the stated size would look for the next chunk one byte early and miss the data. Case names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Encodings, WavFormats,
    ::testing::Values(FormatCase{"pcm8_mono", {1, 8, 1, 8000}, 1.0f / 100},
                      FormatCase{"pcm8_stereo", {1, 8, 2, 11025}, 1.0f / 100},
                      FormatCase{"pcm16_mono", {1, 16, 1, 22050}, 1e-4f},
                      FormatCase{"pcm16_stereo", {1, 16, 2, 44100}, 1e-4f},
                      // Finer formats are kept at 16 bits: within half a step of it.
                      FormatCase{"pcm24_mono", {1, 24, 1, 48000}, AudioClip::kStep / 2},
                      FormatCase{"pcm24_stereo", {1, 24, 2, 96000}, AudioClip::kStep / 2},
                      FormatCase{"pcm32_mono", {1, 32, 1, 44100}, AudioClip::kStep / 2},
                      FormatCase{"pcm32_stereo", {1, 32, 2, 32000}, AudioClip::kStep / 2},
                      FormatCase{"float32_mono", {3, 32, 1, 44100}, AudioClip::kStep / 2},
                      FormatCase{"float32_stereo", {3, 32, 2, 48000}, AudioClip::kStep / 2},
                      FormatCase{"extensible_pcm16_stereo", {1, 16, 2, 44100, true}, 1e-4f},
                      FormatCase{"extensible_float_mono", {3, 32, 1, 22050, true}, AudioClip::kStep / 2},
                      FormatCase{"odd_chunk_before_data", {1, 16, 1, 22050, false, kOddChunk}, 1e-4f}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

struct DamageCase {
    const char* name;
    std::string bytes;
    const char* fault;  // a fragment of the message
};

// The base for most of the damaged files: a valid file with 100 equal samples, 200 bytes of sound,
// so that each case differs from a good one in a single respect.
std::string Good() { return MakeWav(std::vector<float>(100, 0.25f), WavFormat{}); }
// Overwrites bytes in place and keeps the length. Numbers are stored low byte first, so "\x0c\x00"
// is 12; the strings are built with explicit lengths because they contain zero bytes.
// cut_inside_a_frame drops the last byte and also writes 0xC7, 199, as the data size: size and
// file then agree, and only the half frame is left to complain about. truncated_data leaves the
// size alone, so it promises more than the file holds.
std::string Patched(std::string s, size_t at, std::string with) { return s.replace(at, with.size(), with); }

// Needs a running engine, unlike the format tests, because the error has to come through the
// resource loader, which knows the file's full path.
class WavDamage : public testing_support::EngineTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(WavDamage, LoadingRaisesAnErrorNamingTheFileAndTheFault) {
    const DamageCase& c = GetParam();
    std::string file = WriteAsset("Sounds/Broken.wav", c.bytes);
    try {
        e().resources().Load<AudioClip>("Sounds/Broken");
        // Reached only if Load returns. It records the failure and leaves the test, so the checks
        // in the handler run for a real error only.
        FAIL() << "no error for " << c.name;
    } catch (const ResourceError& err) {
        std::string msg = err.what();
        EXPECT_NE(msg.find(file), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.fault), std::string::npos) << msg;
    }
}

// Offsets in a plain file: 20 encoding, 22 channels, 24 rate, 32 frame size, 34 bits, 40 data size.
INSTANTIATE_TEST_SUITE_P(
    Faults, WavDamage,
    ::testing::Values(
        DamageCase{"empty", "", "not a WAV file"},
        DamageCase{"garbage", "this is plainly not a sound file at all", "not a WAV file"},
        DamageCase{"truncated_data", Good().substr(0, Good().size() - 51), "truncated"},
        DamageCase{"cut_inside_a_frame", Patched(Good().substr(0, Good().size() - 1), 40, std::string("\xC7\x00\x00\x00", 4)),
                   "ends inside a frame"},
        DamageCase{"no_format_chunk", std::string("RIFF\x0c\x00\x00\x00WAVEdata\x00\x00\x00\x00", 20), "format chunk"},
        DamageCase{"no_data_chunk", Good().substr(0, 36), "no sample data"},
        DamageCase{"three_channels", Patched(Good(), 22, std::string("\x03\x00", 2)), "3 channels"},
        DamageCase{"twelve_bits", Patched(Good(), 34, std::string("\x0c\x00", 2)), "12 bits"},
        DamageCase{"compressed", Patched(Good(), 20, std::string("\x02\x00", 2)), "unsupported sample encoding"},
        DamageCase{"zero_rate", Patched(Good(), 24, std::string("\x00\x00\x00\x00", 4)), "sample rate"},
        DamageCase{"frame_size_mismatch", Patched(Good(), 32, std::string("\x04\x00", 2)), "frame size"}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

TEST(WavClip, PeakAndRmsDescribeTheSignal) {
    std::vector<float> square;
    // The signs alternate so that the plain mean is 0, while the root of the mean square is 0.5.
    // The tolerance of one step allows for the rounding of stored samples.
    for (int i = 0; i < 1000; ++i) square.push_back(i % 2 ? 0.5f : -0.5f);
    AudioClip clip("square", 1, 1000, square);
    EXPECT_NEAR(clip.Peak(), 0.5f, AudioClip::kStep);
    EXPECT_NEAR(clip.Rms(), 0.5f, AudioClip::kStep);
    EXPECT_DOUBLE_EQ(clip.length(), 1.0);
}

}  // namespace
