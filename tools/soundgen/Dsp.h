// Dsp: the small synthesis kit behind soundgen: buffers, a seeded noise source, oscillators,
// filters, envelopes, struck-object modes, a formant voice, a small room, loops and WAV output.
// Mono float buffers at kRate; nothing here reads any sample from outside.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace dsp {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;
using Buffer = std::vector<float>;

inline size_t Frames(double seconds) { return size_t(std::max(0.0, seconds) * kRate + 0.5); }
inline double Time(size_t i) { return double(i) / kRate; }
inline Buffer Silence(double seconds) { return Buffer(Frames(seconds), 0.0f); }

// xorshift64*: the same numbers on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    double Uniform() { return double(Next() >> 11) / 9007199254740992.0; }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    float Bipolar() { return float(Uniform() * 2.0 - 1.0); }

private:
    uint64_t s_;
};

// Adds src into dst starting at `at` seconds (growing dst when needed).
inline void Mix(Buffer& dst, const Buffer& src, double at = 0.0, float gain = 1.0f) {
    size_t start = Frames(at);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

// Adds src into a loop buffer, wrapping around its end, so events may straddle the seam.
inline void MixWrapped(Buffer& loop, const Buffer& src, double at, float gain = 1.0f) {
    size_t start = Frames(at);
    for (size_t i = 0; i < src.size(); ++i) loop[(start + i) % loop.size()] += src[i] * gain;
}

inline Buffer Noise(double seconds, Rng& rng) {
    Buffer b(Frames(seconds));
    for (float& x : b) x = rng.Bipolar();
    return b;
}

// Leaky-integrated noise: a deep rumble (brown noise), roughly unit level.
inline Buffer BrownNoise(double seconds, Rng& rng) {
    Buffer b(Frames(seconds));
    double y = 0.0;
    for (float& x : b) {
        y = y * 0.995 + rng.Bipolar() * 0.1;
        x = float(y);
    }
    return b;
}

// RBJ biquad, transposed direct form II; its frequency may move while it runs.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind k, double freq, double q = 0.707) : kind_(k) { Set(freq, q); }
    void Set(double freq, double q) {
        freq = std::clamp(freq, 10.0, 0.45 * kRate);
        double w = kTau * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(0.05, q));
        double a0 = 1.0 + alpha;
        switch (kind_) {
            case Kind::LowPass: b0_ = (1 - c) / 2; b1_ = 1 - c; b2_ = (1 - c) / 2; break;
            case Kind::HighPass: b0_ = (1 + c) / 2; b1_ = -(1 + c); b2_ = (1 + c) / 2; break;
            case Kind::BandPass: b0_ = alpha; b1_ = 0; b2_ = -alpha; break;
        }
        b0_ /= a0; b1_ /= a0; b2_ /= a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    float operator()(float x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return float(y);
    }

private:
    Kind kind_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

using Curve = std::function<double(double)>;  // a value over time (seconds)

// Runs a filter whose frequency follows a curve (updated every 16 samples).
inline Buffer Filter(const Buffer& in, Biquad::Kind kind, const Curve& freq, double q = 0.707) {
    Biquad f(kind, freq(0.0), q);
    Buffer out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (i % 16 == 0) f.Set(freq(Time(i)), q);
        out[i] = f(in[i]);
    }
    return out;
}
inline Buffer Filter(const Buffer& in, Biquad::Kind kind, double freq, double q = 0.707) {
    return Filter(in, kind, [freq](double) { return freq; }, q);
}
inline Buffer LowPass(const Buffer& in, double f) { return Filter(in, Biquad::Kind::LowPass, f); }
inline Buffer HighPass(const Buffer& in, double f) { return Filter(in, Biquad::Kind::HighPass, f); }
inline Buffer BandPass(const Buffer& in, double f, double q) { return Filter(in, Biquad::Kind::BandPass, f, q); }

// Multiplies by an envelope over time.
inline Buffer Shape(Buffer b, const Curve& env) {
    for (size_t i = 0; i < b.size(); ++i) b[i] *= float(env(Time(i)));
    return b;
}

// Envelope pieces.
inline double Decay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }
inline double Attack(double t, double a) { return t <= 0 ? 0.0 : t >= a ? 1.0 : std::sin(0.5 * std::numbers::pi * t / a); }
inline double Smooth(double u) { u = std::clamp(u, 0.0, 1.0); return u * u * (3 - 2 * u); }
inline double Lerp(double a, double b, double u) { return a + (b - a) * u; }
// Smoothly from a (before t0) to b (after t1).
inline double Glide(double t, double t0, double t1, double a, double b) { return Lerp(a, b, Smooth((t - t0) / (t1 - t0))); }
// Attack, hold, then a release that ends at `end`.
inline double AttackRelease(double t, double a, double releaseStart, double end) {
    if (t < 0 || t >= end) return 0.0;
    double r = t < releaseStart ? 1.0 : 1.0 - Smooth((t - releaseStart) / (end - releaseStart));
    return Attack(t, a) * r;
}

// A sine whose frequency follows a curve; amplitude follows env.
inline Buffer Tone(double seconds, const Curve& freq, const Curve& env, double phase = 0.0) {
    Buffer b(Frames(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Time(i);
        b[i] = float(std::sin(phase) * env(t));
        phase += kTau * freq(t) / kRate;
    }
    return b;
}

// A struck object: damped sine modes (frequency, amplitude, decay time constant).
struct Mode {
    double freq, amp, tau;
};
// The last 30 ms fade out, so that a buffer cut while modes still ring does not click.
inline Buffer Strike(const std::vector<Mode>& modes, double seconds) {
    Buffer b(Frames(seconds));
    for (const Mode& m : modes) {
        if (m.freq >= 0.48 * kRate) continue;
        for (size_t i = 0; i < b.size(); ++i) {
            double t = Time(i);
            b[i] += float(m.amp * std::sin(kTau * m.freq * t) * std::exp(-t / m.tau));
        }
    }
    size_t fade = std::min(b.size() / 5, Frames(0.03));
    for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade)));
    return b;
}

// A short noise click: the contact of a strike.
inline Buffer Click(double tau, double lowCut, Rng& rng, double highCut = 0.0) {
    Buffer n = HighPass(Noise(tau * 8, rng), lowCut);
    if (highCut > 0) n = LowPass(n, highCut);
    return Shape(n, [tau](double t) { return Decay(t, tau); });
}

// A thump: a sine dropping in pitch with a fast decay.
inline Buffer Thump(double from, double to, double tau, double seconds = 0.0) {
    if (seconds <= 0) seconds = tau * 7;
    return Tone(seconds, [=](double t) { return to + (from - to) * std::exp(-t / (tau * 0.8)); },
                [=](double t) { return Attack(t, 0.002) * Decay(t, tau) * std::min(1.0, (seconds - t) / 0.02); });
}

// Vowels as three formants (Hz), for the voice below.
struct Vowel {
    double f1, f2, f3;
};
inline Vowel Blend(const Vowel& a, const Vowel& b, double u) {
    u = std::clamp(u, 0.0, 1.0);
    return {Lerp(a.f1, b.f1, u), Lerp(a.f2, b.f2, u), Lerp(a.f3, b.f3, u)};
}
constexpr Vowel kA{750, 1200, 2500}, kO{500, 850, 2450}, kU{350, 700, 2350}, kE{550, 1800, 2550},
    kW{300, 620, 2300};

// A voice: harmonics of a pitch curve shaped by formant peaks, with vibrato, a little pitch
// jitter and breath.
inline Buffer Voice(double seconds, const Curve& pitch, const std::function<Vowel(double)>& vowel,
                    const Curve& env, Rng& rng, double vibratoHz = 5.5, double vibratoDepth = 0.015,
                    double breath = 0.04) {
    Buffer b(Frames(seconds));
    double phase = 0.0, jitter = 0.0, vibPhase = rng.Uniform() * kTau;
    Biquad n1(Biquad::Kind::BandPass, 700, 4), n2(Biquad::Kind::BandPass, 1200, 5);
    Vowel v = vowel(0.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Time(i);
        if (i % 32 == 0) {
            v = vowel(t);
            n1.Set(v.f1, 4);
            n2.Set(v.f2, 5);
        }
        jitter = jitter * 0.999 + rng.Bipolar() * 0.0005;
        double f0 = pitch(t) * (1.0 + vibratoDepth * std::sin(vibPhase) + jitter);
        vibPhase += kTau * vibratoHz / kRate;
        phase = std::fmod(phase + kTau * f0 / kRate, kTau * 64);
        double s = 0.0;
        for (int k = 1; k * f0 < 5000.0; ++k) {
            double f = k * f0;
            auto peak = [f](double centre, double width) {
                double u = (f - centre) / (width * 0.5);
                return 1.0 / (1.0 + u * u);
            };
            double gain = peak(v.f1, 110) + 0.55 * peak(v.f2, 140) + 0.22 * peak(v.f3, 220) + 0.015;
            s += gain * std::sin(k * phase) / std::pow(double(k), 0.6);
        }
        float air = rng.Bipolar();
        double noise = breath * (n1(air) + 0.7 * n2(air)) * 6.0;
        b[i] = float((s * 0.35 + noise) * env(t));
    }
    return b;
}

// A small room: four damped combs and two all-passes; returns dry + wet.
inline Buffer Room(const Buffer& in, double wet, double tail = 0.4, double size = 1.0) {
    Buffer out(in.size() + Frames(tail), 0.0f);
    Buffer x = in;
    x.resize(out.size(), 0.0f);
    const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
    Buffer sum(out.size(), 0.0f);
    for (double ms : combMs) {
        size_t d = std::max<size_t>(1, size_t(ms * size * kRate / 1000.0));
        std::vector<float> line(d, 0.0f);
        size_t p = 0;
        float damp = 0.0f;
        for (size_t i = 0; i < x.size(); ++i) {
            float y = line[p];
            damp = damp * 0.35f + y * 0.65f;
            line[p] = x[i] + damp * 0.78f;
            p = (p + 1) % d;
            sum[i] += y * 0.25f;
        }
    }
    for (double ms : {5.0, 1.7}) {
        size_t d = std::max<size_t>(1, size_t(ms * kRate / 1000.0));
        std::vector<float> line(d, 0.0f);
        size_t p = 0;
        for (float& s : sum) {
            float buf = line[p];
            float y = -0.7f * s + buf;
            line[p] = s + 0.7f * y;
            p = (p + 1) % d;
            s = y;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = x[i] + float(wet) * sum[i];
    return out;
}

// A short feedback comb: the hollow ring of a tube or a box.
inline Buffer Hollow(const Buffer& in, double hz, double feedback) {
    size_t d = std::max<size_t>(1, size_t(kRate / hz));
    Buffer out(in.size() + d * 8, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float x = i < in.size() ? in[i] : 0.0f;
        out[i] = x + (i >= d ? float(feedback) * out[i - d] : 0.0f);
    }
    return out;
}

inline Buffer Drive(Buffer b, double amount) {
    double norm = std::tanh(amount);
    for (float& x : b) x = float(std::tanh(amount * x) / norm);
    return b;
}

inline float Peak(const Buffer& b) {
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

inline Buffer Normalize(Buffer b, float peak) {
    float p = Peak(b);
    if (p > 0.0f)
        for (float& x : b) x *= peak / p;
    return b;
}

// The finishing steps of a one-shot sound: no DC, no clicks at either end, a given peak.
inline Buffer Finish(Buffer b, float peak, double fadeIn = 0.001, double fadeOut = 0.015) {
    b = HighPass(b, 30.0);
    size_t in = Frames(fadeIn), out = Frames(fadeOut);
    for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= float(i) / float(in);
    for (size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= float(i) / float(out);
    return Normalize(std::move(b), peak);
}

// Makes a seamless loop of `seconds` from a longer buffer: its extra tail is cross-faded (equal
// power, for uncorrelated noise) into the start, so the end runs on into the beginning.
inline Buffer Loopify(const Buffer& b, double seconds) {
    size_t n = Frames(seconds), x = b.size() - n;
    Buffer out(b.begin(), b.begin() + long(n));
    for (size_t i = 0; i < x; ++i) {
        double u = double(i) / double(x);
        out[i] = float(b[i] * std::sin(0.5 * std::numbers::pi * u) + b[n + i] * std::cos(0.5 * std::numbers::pi * u));
    }
    return out;
}

// Writes 16-bit mono PCM.
inline bool WriteWav(const std::string& path, const Buffer& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [f](uint32_t v) { for (int i = 0; i < 4; ++i) std::fputc(int((v >> (8 * i)) & 0xFF), f); };
    auto u16 = [f](uint32_t v) { std::fputc(int(v & 0xFF), f); std::fputc(int((v >> 8) & 0xFF), f); };
    uint32_t data = uint32_t(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (float x : b) u16(uint32_t(int32_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)) & 0xFFFF));
    return std::fclose(f) == 0;
}

}  // namespace dsp
