// Test helper: builds WAV file bytes in any of the encodings the decoder reads.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace testing_support {

// Turns float samples into the bytes of a whole WAV file in memory, so decoder tests need no sound
// files of their own. MakeWav writes the format fields, has EncodeSamples convert the samples, and
// joins the chunks with their sizes in front. Multi-byte values are written low byte first, as the
// format requires, whatever the host's byte order. SineWav goes the same way with the default
// format.
struct WavFormat {
    int code = 1;  // 1 PCM integers, 3 floats
    int bits = 16;
    int channels = 1;
    int rate = 22050;
    bool extensible = false;
    std::string extraChunk;  // raw bytes of a chunk placed before "data" (may have an odd size)
};

// Takes the low 16 bits and drops the rest, so a negative sample cast to unsigned keeps its two's
// complement form.
inline void PutU16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void PutU32(std::string& s, uint32_t v) {
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

// Interleaved samples in -1..1.
inline std::string EncodeSamples(const std::vector<float>& samples, const WavFormat& w) {
    std::string out;
    for (float f : samples) {
        if (w.code == 3) {
            // Copies the float's exact bits, so decoding can be compared without tolerance. The
            // bits field isn't looked at here; it must be 32 to match.
            uint32_t raw;
            std::memcpy(&raw, &f, 4);
            PutU32(out, raw);
            continue;
        }
        switch (w.bits) {
            // 8-bit samples are unsigned around 128: 0.5 becomes 192, and 1.0 would be 256, so it
            // is held at 255. The wider sizes are signed and clamp in the same way.
            case 8: out += char(uint8_t(std::lround(std::clamp(f * 128.0f + 128.0f, 0.0f, 255.0f)))); break;
            case 16: PutU16(out, uint32_t(int32_t(std::lround(std::clamp(f * 32768.0f, -32768.0f, 32767.0f))))); break;
            case 24: {
                auto v = uint32_t(int32_t(std::lround(std::clamp(f * 8388608.0f, -8388608.0f, 8388607.0f))));
                out += char(v & 0xFF);
                out += char((v >> 8) & 0xFF);
                out += char((v >> 16) & 0xFF);
                break;
            }
            // Works in double because a float can't hold 2147483647 exactly and would round it up
            // past the largest 32-bit integer.
            default: PutU32(out, uint32_t(int32_t(std::llround(std::clamp(double(f) * 2147483648.0, -2147483648.0, 2147483647.0)))));
        }
    }
    return out;
}

inline std::string MakeWav(const std::vector<float>& samples, const WavFormat& w) {
    std::string fmt;
    PutU16(fmt, w.extensible ? 0xFFFE : uint32_t(w.code));
    PutU16(fmt, uint32_t(w.channels));
    PutU32(fmt, uint32_t(w.rate));
    PutU32(fmt, uint32_t(w.rate * w.channels * w.bits / 8));
    PutU16(fmt, uint32_t(w.channels * w.bits / 8));
    PutU16(fmt, uint32_t(w.bits));
    if (w.extensible) {
        // The extension's length: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format
        // make 22.
        PutU16(fmt, 22);
        PutU16(fmt, uint32_t(w.bits));
        PutU32(fmt, w.channels == 2 ? 3u : 4u);
        PutU16(fmt, uint32_t(w.code));  // sub-format identifier: code, then the fixed tail
        // The explicit length of 14 is needed because the literal starts with a zero byte, which
        // would end it at once.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string data = EncodeSamples(samples, w);
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, uint32_t(fmt.size()));
    body += fmt;
    body += w.extraChunk;
    body += "data";
    PutU32(body, uint32_t(data.size()));
    body += data;
    std::string file = "RIFF";
    // The outer size counts from "WAVE" on, leaving out the 8 bytes of "RIFF" and the size itself.
    PutU32(file, uint32_t(body.size()));
    return file + body;
}

// A mono 16-bit clip of a sine tone.
inline std::string SineWav(double seconds, double hz = 440.0, float amplitude = 0.5f, int rate = 22050) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    return MakeWav(s, WavFormat{});
}

}  // namespace testing_support
