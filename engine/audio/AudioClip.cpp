/*
 * Turns WAV bytes into a clip held in memory as 16-bit samples, and measures its loudness. LoadWav
 * reads the file and passes the bytes to DecodeWav, which walks the chunks, checks the format and
 * converts each sample to a float through Decode. The constructor then packs those floats into 16
 * bits, so finer sources lose precision here. The readers scale the stored integers back by kStep.
 * Input that cannot be decoded ends in a ResourceError naming the file, before a clip is made.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine {

// Any channel count but 2 is taken as mono, and a frequency below 1 becomes 1. The division drops
// a trailing partial frame: 5 stereo samples give 2 frames, so 4 are kept.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frequency_(std::max(1, frequency)),
      frames_(samples.size() / size_t(channels == 2 ? 2 : 1)) {
    samples_.resize(frames_ * size_t(channels_));
    // Clamping comes first so that the rounded value fits 16 bits: 1.5 is stored as 32767, -1 as
    // -32767.
    for (size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(samples_.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(samples_[i]) * kStep;
    return out;
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples_) peak = std::max(peak, std::abs(int(s)));
    return float(peak) * kStep;
}

float AudioClip::Rms() const {
    // Without this, an empty clip would divide zero by zero and return NaN.
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (int16_t s : samples_) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples_.size())) * kStep);
}

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Bytes are joined low byte first, whatever the host's byte order or the pointer's alignment. Each
// is widened to unsigned before shifting, so a high top byte cannot overflow a signed int.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Format {
    uint16_t code = 0;
    int channels = 0;
    uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

float Decode(const unsigned char* p, const Format& f) {
    switch (f.bits) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
        case 8: return (float(p[0]) - 128.0f) / 128.0f;
        case 16: return float(int16_t(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word, so shifting down by 8 carries the sign: FF
            // FF FF becomes -1, not 16777215.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default: {
            uint32_t raw = U32(p);
            if (f.code == kFormatFloat) {
                float v;
                std::memcpy(&v, &raw, sizeof v);
                // NaN would pass through the constructor's clamp and has no integer to round to,
                // so it becomes silence, as do infinities.
                return std::isfinite(v) ? v : 0.0f;
            }
            return float(double(int32_t(raw)) / 2147483648.0);
        }
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::string_view bytes, const std::string& file) {
    auto fail = [&file](const std::string& what) -> ResourceError { return ResourceError(file + ": " + what); };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        throw fail("not a WAV file (no RIFF/WAVE header)");

    Format fmt;
    bool haveFormat = false;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        const size_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        // Comparing with the bytes left avoids adding an untested size to the position; the loop
        // condition keeps size - body from wrapping.
        if (chunkSize > size - body) {
            std::string id(reinterpret_cast<const char*>(chunk), 4);
            throw fail("truncated: the \"" + id + "\" chunk says " + std::to_string(chunkSize) +
                       " bytes but only " + std::to_string(size - body) + " remain");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) throw fail("the format chunk is too short (" + std::to_string(chunkSize) + " bytes)");
            const unsigned char* f = data + body;
            fmt.code = U16(f);
            fmt.channels = U16(f + 2);
            fmt.rate = U32(f + 4);
            fmt.blockAlign = U16(f + 12);
            fmt.bits = U16(f + 14);
            if (fmt.code == kFormatExtensible) {
                if (chunkSize < 40) throw fail("the extensible format chunk is too short");
                fmt.code = U16(f + 24);  // the first two bytes of the sub-format identifier
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw fail("the sample data comes before the format chunk");
            samples = data + body;
            sampleBytes = chunkSize;
            // Chunks after the samples are not read. An empty data chunk still sets the pointer,
            // and gives a clip without frames.
            break;
        }
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
    }
    if (!haveFormat) throw fail("no format chunk");
    if (!samples) throw fail("no sample data chunk");

    if (fmt.code != kFormatPcm && fmt.code != kFormatFloat)
        throw fail("unsupported sample encoding " + std::to_string(fmt.code) + " (PCM integers or 32-bit floats only)");
    const bool bitsOk = fmt.code == kFormatFloat ? fmt.bits == 32
                                                 : (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    if (!bitsOk) throw fail("unsupported sample size of " + std::to_string(fmt.bits) + " bits");
    if (fmt.channels != 1 && fmt.channels != 2)
        throw fail("has " + std::to_string(fmt.channels) + " channels; only mono and stereo are supported");
    if (fmt.rate == 0 || fmt.rate > 384000) throw fail("impossible sample rate " + std::to_string(fmt.rate));
    const int bytesPerSample = fmt.bits / 8;
    // For 16-bit stereo this must be 4. Passing also proves the frame size is not zero, which the
    // remainder below relies on.
    if (fmt.blockAlign != bytesPerSample * fmt.channels)
        throw fail("frame size " + std::to_string(fmt.blockAlign) + " does not match " + std::to_string(fmt.channels) +
                   " channels of " + std::to_string(fmt.bits) + " bits");
    if (sampleBytes % size_t(fmt.blockAlign) != 0)
        throw fail("truncated: the sample data ends inside a frame");

    const size_t count = sampleBytes / size_t(bytesPerSample);
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = Decode(samples + i * size_t(bytesPerSample), fmt);
    std::string name = std::filesystem::path(file).stem().string();
    return std::make_shared<AudioClip>(std::move(name), fmt.channels, int(fmt.rate), std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file) {
    return DecodeWav(Resources::ReadFile(file), file);
}

}  // namespace engine
