// soundgen: writes the game's sound clips (16-bit mono WAV, 22050 Hz) by plain synthesis.
//   soundgen OUT_DIR        writes every clip into OUT_DIR (assets/Sounds), and the list of them
//                           (soundgen.manifest.json, which the content tests read)
//   soundgen --list         prints the clip names
// Every clip is made from oscillators, seeded noise, filters and envelopes (Dsp.h); the same
// program writes the same files on every machine. README.md lists which game clip is which file.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Dsp.h"
#include "common/Manifest.h"

using namespace dsp;
using Kind = Biquad::Kind;

namespace {

// --- press --------------------------------------------------------------------------------------

// The press head going down: a hydraulic whoosh that gathers speed, stopped by a heavy thud.
Buffer PressDown() {
    Rng rng(101);
    const double hit = 0.55;
    Buffer out = Silence(1.0);
    Buffer whoosh = Filter(Noise(hit + 0.05, rng), Kind::BandPass,
                           [](double t) { return 300 + 1700 * std::exp(-t * 2.4); }, 1.1);
    Mix(out, Shape(whoosh, [hit](double t) { return std::pow(std::min(t / hit, 1.0), 1.6) * (t < hit ? 1.0 : Decay(t - hit, 0.01)); }), 0, 0.55f);
    Buffer body = LowPass(Noise(hit + 0.05, rng), 320);
    Mix(out, Shape(body, [hit](double t) {
            return (0.3 + 0.7 * t / hit) * (1 + 0.25 * std::sin(kTau * 18 * t)) * (t < hit ? 1.0 : Decay(t - hit, 0.01));
        }), 0, 0.9f);
    Mix(out, Tone(hit, [](double t) { return 430 - 170 * t / 0.55 + 4 * std::sin(kTau * 7 * t); },
                  [hit](double t) { return 0.06 * Attack(t, 0.1) * (t < hit - 0.02 ? 1.0 : Decay(t - hit + 0.02, 0.01)); }));
    Mix(out, Thump(95, 45, 0.09, 0.45), hit, 1.0f);
    Mix(out, Click(0.008, 60, rng, 1500), hit, 0.7f);
    Mix(out, Strike({{540, 0.12, 0.12}, {1210, 0.08, 0.08}, {1980, 0.05, 0.05}}, 0.4), hit, 1.0f);
    return Finish(Drive(out, 1.3), 0.9f);
}

// The press head going up: a release puff, then a rising pneumatic hiss, then a soft stop tick.
Buffer PressUp() {
    Rng rng(102);
    Buffer out = Silence(0.72);
    Buffer puff = HighPass(Noise(0.2, rng), 4000);
    Mix(out, Shape(puff, [](double t) { return Attack(t, 0.004) * Decay(t, 0.045); }), 0, 0.6f);
    Buffer hiss = Filter(HighPass(Noise(0.62, rng), 700), Kind::BandPass,
                         [](double t) { return 900 + 2300 * Smooth(t / 0.45); }, 0.9);
    Mix(out, Shape(hiss, [](double t) { return AttackRelease(t, 0.05, 0.38, 0.62); }), 0.01, 0.9f);
    Mix(out, Tone(0.5, [](double t) { return 240 + 180 * Smooth(t / 0.45); },
                  [](double t) { return 0.05 * AttackRelease(t, 0.08, 0.35, 0.5); }), 0.02);
    Mix(out, Strike({{1400, 0.12, 0.03}, {2630, 0.07, 0.02}}, 0.15), 0.52);
    return Finish(out, 0.8f);
}

// The press machine running: a 50 Hz motor hum with a chugging beat and a gear whine (2 s loop).
Buffer MachineHumLoop() {
    Rng rng(103);
    const double len = 2.0;
    Buffer loop = Silence(len);
    const double harmonics[][2] = {{50, 0.5}, {100, 0.35}, {150, 0.25}, {200, 0.12}, {250, 0.08}, {300, 0.05}};
    for (auto& h : harmonics) {
        double ph = rng.Uniform() * kTau;
        Mix(loop, Tone(len, [&](double) { return h[0]; },
                       [&](double t) { return h[1] * (1 + 0.15 * std::sin(kTau * 4 * t)); }, ph));
    }
    Mix(loop, Tone(len, [](double) { return 600; }, [](double t) { return 0.03 * (1 + 0.5 * std::sin(kTau * 2 * t)); }));
    for (int k = 0; k < 8; ++k) MixWrapped(loop, Strike({{2000, 0.05, 0.01}, {3100, 0.03, 0.008}}, 0.08), 0.25 * k + 0.1);
    Mix(loop, Loopify(LowPass(Noise(len + 0.3, rng), 180), len), 0, 0.6f);
    return Normalize(loop, 0.6f);
}

// A clean punch through metal: a bright ringing clank over a short thump.
Buffer PunchSuccess() {
    Rng rng(104);
    Buffer out = Silence(0.8);
    Mix(out, Click(0.005, 3000, rng), 0, 0.6f);
    Mix(out, Strike({{932, 0.6, 0.35}, {937, 0.3, 0.33}, {1764, 0.5, 0.28}, {2610, 0.45, 0.22},
                     {3515, 0.35, 0.16}, {4470, 0.25, 0.12}, {5890, 0.18, 0.08}},
                    0.8));
    Mix(out, Thump(140, 80, 0.05, 0.3), 0, 0.5f);
    return Finish(out, 0.9f, 0.0005);
}

// A punch that does not go through: a dull, low thunk.
Buffer PunchFail() {
    Rng rng(105);
    Buffer out = Silence(0.4);
    Mix(out, Thump(110, 55, 0.07, 0.4));
    Mix(out, Click(0.025, 40, rng, 500), 0, 0.6f);
    Mix(out, Strike({{240, 0.3, 0.04}, {410, 0.15, 0.025}}, 0.3));
    return Finish(out, 0.85f, 0.0005);
}

// A punch on a spot already punched: a hollow wooden clack.
Buffer PunchHollowClack() {
    Rng rng(106);
    Buffer out = Strike({{780, 1.0, 0.09}, {1190, 0.35, 0.05}, {2030, 0.2, 0.03}}, 0.3);
    Mix(out, BandPass(Click(0.003, 500, rng), 2500, 2.0), 0, 0.5f);
    out = Hollow(out, 400, 0.45);
    return Finish(out, 0.85f, 0.0005);
}

// The press hitting an obstacle: a harsh, beating metal clang with a crash at the start.
Buffer ObstacleClang() {
    Rng rng(107);
    Buffer out = Silence(1.3);
    Mix(out, Click(0.05, 1500, rng), 0, 0.8f);
    Mix(out, Strike({{317, 0.7, 0.9}, {323, 0.5, 0.85}, {529, 0.5, 0.7}, {781, 0.55, 0.6}, {1143, 0.45, 0.45},
                     {1150, 0.3, 0.42}, {1622, 0.35, 0.32}, {2251, 0.3, 0.25}, {3127, 0.22, 0.18}, {4303, 0.15, 0.12}},
                    1.3));
    Mix(out, Thump(90, 60, 0.08, 0.5), 0, 0.6f);
    return Finish(Drive(out, 2.0), 0.9f, 0.0005, 0.05);
}

// --- hands ---------------------------------------------------------------------------------------

// A short cartoon "ouch": "ow" rising then falling, closed by a "ch".
Buffer HandOuch() {
    Rng rng(108);
    Buffer voice = Voice(
        0.42,
        [](double t) { return t < 0.08 ? Glide(t, 0, 0.08, 260, 340) : Glide(t, 0.08, 0.4, 340, 200); },
        [](double t) { return Blend(kA, kU, (t - 0.1) / 0.25); },
        [](double t) { return AttackRelease(t, 0.02, 0.3, 0.42); }, rng, 6.0, 0.02, 0.05);
    Buffer out = Silence(0.52);
    Mix(out, voice);
    Buffer ch = BandPass(HighPass(Noise(0.1, rng), 2500), 4000, 1.2);
    Mix(out, Shape(ch, [](double t) { return Attack(t, 0.01) * Decay(t, 0.03); }), 0.38, 0.35f);
    return Finish(Room(out, 0.12, 0.2), 0.85f, 0.002);
}

// A wet squish: a wobbling band of noise, bubbly pops and a low splat.
Buffer HandSquish() {
    Rng rng(109);
    Buffer out = Silence(0.45);
    Buffer wet = Filter(Noise(0.45, rng), Kind::BandPass,
                        [](double t) { return 700 + 500 * std::sin(kTau * 14 * t) * std::exp(-t * 4); }, 3.0);
    Mix(out, Shape(wet, [](double t) { return Attack(t, 0.01) * Decay(t, 0.15); }), 0, 1.4f);
    for (int k = 0; k < 5; ++k) {
        double at = rng.Range(0.02, 0.3);
        Mix(out, Tone(0.05, [](double t) { return 300 + 600 * std::min(t / 0.015, 1.0); },
                      [](double t) { return Attack(t, 0.002) * Decay(t, 0.02); }),
            at, float(rng.Range(0.15, 0.3)));
    }
    Mix(out, Click(0.04, 30, rng, 250), 0, 0.9f);
    Mix(out, Thump(80, 60, 0.05, 0.3), 0, 0.5f);
    return Finish(out, 0.85f);
}

// --- falling pieces -------------------------------------------------------------------------------

// Small metal pieces falling on a hard floor: bounces closing up, each a tiny bright clink.
Buffer PieceFall(uint64_t seed, int bounces, double base, double firstGap, double ratio, bool second) {
    Rng rng(seed);
    Buffer out = Silence(0.75);
    auto sequence = [&](double start, double pitch, double gain, int n) {
        double at = start, gap = firstGap, amp = gain;
        const double ratios[] = {1.0, 1.59, 2.14, 2.65, 3.3};
        for (int k = 0; k < n; ++k) {
            std::vector<Mode> modes;
            for (double r : ratios)
                modes.push_back({pitch * r * rng.Range(0.98, 1.02), rng.Range(0.2, 1.0), rng.Range(0.015, 0.045)});
            Mix(out, Strike(modes, 0.2), at, float(amp * rng.Range(0.85, 1.15)));
            Mix(out, Click(0.002, 4000, rng), at, float(amp * 0.4));
            at += gap;
            gap *= ratio;
            amp *= 0.6;
        }
    };
    sequence(0.01, base, 1.0, bounces);
    if (second) sequence(0.06, base * 1.27, 0.6, bounces - 1);
    return Finish(out, 0.8f, 0.0005);
}

// --- level complete -------------------------------------------------------------------------------

// A bell-like tone with a few partials.
Buffer Bell(double freq, double seconds, double tau) {
    return Strike({{freq, 1.0, tau}, {2 * freq, 0.4, tau * 0.5}, {3 * freq, 0.2, tau * 0.35}, {4.2 * freq, 0.1, tau * 0.2}},
                  seconds);
}

// The settlement jingle: a rising arpeggio into a ringing chord.
Buffer SettlementJingle() {
    Buffer out = Silence(2.6);
    const double c5 = 523.25, e5 = 659.25, g5 = 783.99, c6 = 1046.5;
    const double notes[] = {c5, e5, g5, c6};
    for (int i = 0; i < 4; ++i) Mix(out, Bell(notes[i], 1.2, 0.3), 0.12 * i, 0.7f);
    for (double f : notes) Mix(out, Bell(f, 2.0, 0.6), 0.55, 0.45f);
    Mix(out, Tone(1.0, [](double) { return 2093.0; },
                  [](double t) { return 0.08 * Attack(t, 0.02) * Decay(t, 0.4) * (0.6 + 0.4 * std::sin(kTau * 9 * t)); }),
        0.55);
    return Finish(Room(out, 0.2, 0.3), 0.8f, 0.0005, 0.05);
}

// A cardboard knock: a low thump of the box with a papery noise.
Buffer Cardboard(Rng& rng, double gain) {
    Buffer out = Silence(0.3);
    Mix(out, Click(0.05, 30, rng, 380), 0, float(0.8 * gain));
    Mix(out, Thump(90, 70, 0.055, 0.3), 0, float(0.6 * gain));
    Mix(out, Click(0.02, 2000, rng), 0, float(0.15 * gain));
    return out;
}

// Boards dropped into a box: two wooden knocks, the box's thump, a short rattle.
Buffer BoardsIntoBox() {
    Rng rng(111);
    Buffer out = Silence(0.55);
    for (double at : {0.0, 0.07}) {
        Mix(out, Strike({{190, 0.8, 0.06}, {430, 0.5, 0.04}, {910, 0.3, 0.025}, {1650, 0.15, 0.015}}, 0.3), at,
            at == 0.0 ? 1.0f : 0.7f);
        Mix(out, Click(0.003, 200, rng, 3000), at, 0.4f);
    }
    Mix(out, Cardboard(rng, 1.0), 0.02);
    Buffer rattle = BandPass(Noise(0.2, rng), 1500, 1.5);
    Mix(out, Shape(rattle, [](double t) { return Attack(t, 0.01) * Decay(t, 0.05) * (0.6 + 0.4 * std::sin(kTau * 40 * t)); }),
        0.1, 0.3f);
    return Finish(out, 0.85f, 0.0005);
}

// The box closing: the flap's swish, then two flaps thumping shut.
Buffer BoxClose() {
    Rng rng(112);
    Buffer out = Silence(0.7);
    Buffer swish = Filter(Noise(0.16, rng), Kind::BandPass, [](double t) { return 600 + 800 * t / 0.15; }, 1.0);
    Mix(out, Shape(swish, [](double t) { return std::pow(std::min(t / 0.14, 1.0), 2.0) * (t < 0.14 ? 1 : Decay(t - 0.14, 0.005)); }),
        0, 0.4f);
    Mix(out, Cardboard(rng, 0.8), 0.15);
    Mix(out, Cardboard(rng, 1.2), 0.32);
    return Finish(out, 0.85f);
}

// --- minibus ---------------------------------------------------------------------------------------

// A van's sliding door shutting: a body thump, the latch, a rattle of the panel.
Buffer DoorSlam(Rng& rng) {
    Buffer out = Silence(0.5);
    Mix(out, Thump(70, 55, 0.08, 0.5));
    Mix(out, Click(0.05, 30, rng, 600), 0, 0.7f);
    Mix(out, Strike({{2400, 0.35, 0.015}, {3700, 0.2, 0.012}}, 0.1), 0.01);
    Mix(out, Strike({{900, 0.12, 0.1}, {1400, 0.08, 0.08}}, 0.4), 0.01);
    return out;
}

// One footstep on the pavement: a soft heel thud and the scuff of a sole.
Buffer Footstep(Rng& rng, double pitch) {
    Buffer out = Silence(0.22);
    Mix(out, Thump(140 * pitch, 90 * pitch, 0.025, 0.12), 0, 0.55f);
    Mix(out, Shape(BandPass(Noise(0.12, rng), 2600 * pitch, 1.2), [](double t) { return 0.5 * Decay(t, 0.03); }), 0.01);
    return out;
}

// A van's sliding door running in its rail: a rolling rumble with a rattle.
Buffer DoorRoll(Rng& rng, double seconds) {
    Buffer roll = Shape(BandPass(BrownNoise(seconds, rng), 420, 0.9),
                        [seconds](double t) { return 0.9 * AttackRelease(t, 0.05, seconds - 0.1, seconds); });
    Mix(roll, Shape(BandPass(Noise(seconds, rng), 3100, 3.0), [](double t) { return 0.12 * (0.6 + 0.4 * std::sin(kTau * 23 * t)); }));
    return roll;
}

// The customer gets out of the minibus: the sliding door rolls open and three steps reach the
// pavement.
Buffer CustomerGetsOut() {
    Rng rng(113);
    Buffer out = Silence(1.3);
    Mix(out, Click(0.01, 400, rng, 5000), 0.0, 0.5f);  // the handle
    Mix(out, DoorRoll(rng, 0.45), 0.04);
    Mix(out, Strike({{1900, 0.2, 0.02}, {3100, 0.1, 0.015}}, 0.08), 0.48);  // the door's stop
    const double steps[] = {0.62, 0.86, 1.08};
    for (size_t i = 0; i < 3; ++i) Mix(out, Footstep(rng, i == 0 ? 0.9 : 1.0), steps[i], i == 0 ? 1.0f : 0.8f);
    return Finish(out, 0.8f, 0.001, 0.05);
}

// The customer gets into the minibus: three steps up, and the sliding door rolls shut and latches.
Buffer CustomerGetsIn() {
    Rng rng(114);
    Buffer out = Silence(1.4);
    const double steps[] = {0.0, 0.22, 0.44};
    for (size_t i = 0; i < 3; ++i) Mix(out, Footstep(rng, i == 2 ? 0.85 : 1.0), steps[i], 0.8f);
    Mix(out, DoorRoll(rng, 0.4), 0.62);
    Mix(out, DoorSlam(rng), 1.0);
    return Finish(out, 0.8f, 0.001, 0.05);
}

// --- interface and people --------------------------------------------------------------------------

// A button click: a short bright blip.
Buffer UiClick() {
    Rng rng(115);
    Buffer out = Tone(0.07, [](double) { return 1800; }, [](double t) { return Decay(t, 0.012); });
    Mix(out, Tone(0.07, [](double) { return 3600; }, [](double t) { return 0.3 * Decay(t, 0.006); }));
    Mix(out, Click(0.0015, 5000, rng), 0, 0.3f);
    return Finish(out, 0.6f, 0.0002, 0.01);
}

// A surprised "whoa": the pitch rises from "w" through "o" to an open "a".
Buffer Whoa() {
    Rng rng(116);
    Buffer voice = Voice(
        0.74, [](double t) { return t < 0.5 ? Glide(t, 0.05, 0.5, 170, 300) : Glide(t, 0.5, 0.72, 300, 280); },
        [](double t) { return t < 0.15 ? Blend(kW, kO, t / 0.15) : Blend(kO, kA, (t - 0.15) / 0.4); },
        [](double t) { return AttackRelease(t, 0.06, 0.55, 0.74); }, rng, 5.5, 0.015, 0.05);
    return Finish(Room(voice, 0.1, 0.25), 0.85f, 0.002, 0.05);
}

// A cheer: a small crowd's voices rising together over a swell of noise and claps.
Buffer Cheer() {
    Rng rng(117);
    Buffer out = Silence(1.8);
    for (int v = 0; v < 12; ++v) {
        double f = rng.Range(180, 420), start = rng.Range(0.0, 0.15), end = rng.Range(1.0, 1.35);
        double vib = rng.Range(5.0, 7.0);
        Vowel a = Blend(kE, kA, rng.Uniform());
        Vowel b = Blend(kA, kO, rng.Uniform() * 0.5);
        Buffer voice = Voice(
            end, [f](double t) { return f * Glide(t, 0.0, 0.6, 1.0, 1.3); },
            [a, b](double t) { return Blend(a, b, t / 1.2); },
            [end](double t) { return AttackRelease(t, 0.1, end - 0.4, end); }, rng, vib, 0.03, 0.08);
        Mix(out, voice, start, float(rng.Range(0.35, 0.7)));
    }
    Buffer crowd = Filter(Noise(1.8, rng), Kind::BandPass, [](double t) { return 800 + 800 * Smooth(t / 0.6); }, 0.7);
    Mix(out, Shape(crowd, [](double t) { return Smooth(t / 0.3) * (t < 0.4 ? 1.0 : std::exp(-(t - 0.4) / 0.6)); }), 0, 0.5f);
    for (int c = 0; c < 25; ++c) {
        // One draw per statement: argument order is up to the compiler.
        Buffer clap = BandPass(Click(0.008, 300, rng), 1500, 1.5);
        double at = rng.Range(0.1, 1.5);
        float gain = float(rng.Range(0.5, 1.0));
        Mix(out, clap, at, gain);
    }
    return Finish(Room(out, 0.25, 0.35), 0.85f, 0.005, 0.1);
}

// A disappointed "aww": a few voices falling together from "a" to "o".
Buffer Groan() {
    Rng rng(118);
    Buffer out = Silence(1.2);
    for (int v = 0; v < 5; ++v) {
        double f = rng.Range(230, 300), start = rng.Range(0.0, 0.06);
        Buffer voice = Voice(
            1.0, [f](double t) { return f * std::pow(0.6, Smooth(t / 1.0)); },
            [](double t) { return Blend(kA, Blend(kO, kU, 0.3), t / 0.9); },
            [](double t) { return AttackRelease(t, 0.08, 0.75, 1.0); }, rng, rng.Range(4.5, 6.0), 0.02, 0.06);
        Mix(out, voice, start, float(rng.Range(0.6, 1.0)));
    }
    return Finish(Room(out, 0.15, 0.3), 0.85f, 0.005, 0.08);
}

// --- ambience loops ---------------------------------------------------------------------------------

// The street by the level-enter scene: traffic rumble, two cars passing, a few birds (5 s loop).
Buffer StreetAmbienceLoop() {
    Rng rng(119);
    const double len = 5.0;
    Buffer loop = Loopify(LowPass(HighPass(BrownNoise(len + 0.5, rng), 25), 300), len);
    loop = Shape(loop, [len](double t) { return 0.8 + 0.2 * std::sin(kTau * t / len); });
    auto car = [&](double centre, double width, double hum, double band) {
        double dur = width * 2.4;
        Buffer pass = BandPass(Noise(dur, rng), band, 0.8);
        Mix(pass, LowPass(Tone(dur, [=](double t) { return hum * (t < dur / 2 ? 1.04 : 0.96); }, [](double) { return 1.0; }), 200), 0,
            0.4f);
        auto bell = [=](double t) { double u = (t - dur / 2) / (width / 2); return std::exp(-u * u); };
        MixWrapped(loop, Shape(pass, bell), centre - dur / 2 + len, 0.5f);
    };
    car(2.0, 1.2, 34, 500);
    car(4.3, 0.9, 41, 650);
    for (double at : {0.7, 2.9, 3.6}) {
        for (int chirp = 0; chirp < 3; ++chirp) {
            double lo = rng.Range(3000, 3400), hi = lo + rng.Range(700, 1100);
            MixWrapped(loop, Tone(0.06, [=](double t) { return lo + (hi - lo) * t / 0.06; },
                                  [](double t) { return std::sin(std::numbers::pi * t / 0.06); }),
                       at + chirp * 0.1, 0.06f);
        }
    }
    return Normalize(loop, 0.5f);
}

// The workshop: a mains hum, air handling, a machine clunking every second, pneumatic hisses and
// distant hammer taps (4 s loop).
Buffer WorkshopAmbienceLoop() {
    Rng rng(120);
    const double len = 4.0;
    Buffer loop = Loopify(BandPass(Noise(len + 0.4, rng), 900, 0.4), len);
    for (float& x : loop) x *= 0.15f;
    const double hum[][2] = {{60, 0.2}, {120, 0.12}, {180, 0.07}, {240, 0.04}};
    for (auto& h : hum) {
        double ph = rng.Uniform() * kTau;
        Mix(loop, Tone(len, [&](double) { return h[0]; }, [&](double) { return h[1]; }, ph));
    }
    for (int k = 0; k < 4; ++k) {
        Buffer clunk = Silence(0.4);
        Mix(clunk, Thump(100, 70, 0.05, 0.4), 0, 0.5f);
        Mix(clunk, Click(0.03, 40, rng, 800), 0, 0.3f);
        Mix(clunk, Strike({{700, 0.1, 0.08}, {1300, 0.06, 0.06}}, 0.4));
        MixWrapped(loop, clunk, 0.3 + k, 1.0f);
    }
    for (double at : {0.8, 2.8}) {
        Buffer hiss = HighPass(Noise(0.3, rng), 3000);
        MixWrapped(loop, Shape(hiss, [](double t) { return AttackRelease(t, 0.03, 0.15, 0.28); }), at, 0.15f);
    }
    for (double at : {1.55, 1.75, 3.4})
        MixWrapped(loop, Strike({{1800, 0.12, 0.05}, {2900, 0.08, 0.04}, {4100, 0.05, 0.03}}, 0.3), at);
    return Normalize(loop, 0.55f);
}

// --- the goal, the result and the board change ------------------------------------------------

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A star of the goal or of the result lighting: a glassy bell with a sparkle above it. The three
// stars rise in pitch (E6, G6, C7), so that the third sounds like the end of a little tune.
Buffer StarChime(int semitones, uint32_t seed) {
    Rng rng(seed);
    const double f = Note(semitones);
    Buffer out = Silence(1.1);
    Mix(out, Bell(f, 1.1, 0.35), 0, 0.8f);
    Mix(out, Bell(2 * f, 0.6, 0.12), 0.03, 0.25f);
    for (int k = 0; k < 5; ++k) {
        const double at = 0.04 + 0.05 * k, hi = f * rng.Range(2.9, 3.3);
        Mix(out, Tone(0.08, [hi](double) { return hi; }, [](double t) { return Decay(t, 0.02); }), at, 0.08f);
    }
    return Finish(Room(out, 0.18, 0.3), 0.7f, 0.0005, 0.05);
}
Buffer StarChime1() { return StarChime(19, 301); }  // E6
Buffer StarChime2() { return StarChime(22, 302); }  // G6
Buffer StarChime3() { return StarChime(27, 303); }  // C7

// One step of the result's count-up: a tiny wooden tick.
Buffer CountTick() {
    Rng rng(304);
    Buffer out = Strike({{1760, 0.5, 0.012}, {3950, 0.25, 0.006}}, 0.06);
    Mix(out, Click(0.001, 3000, rng), 0, 0.3f);
    return Finish(out, 0.45f, 0.0002, 0.01);
}

// The unlock progress filling: a shimmer that rises an octave over a second, ending on a ding.
Buffer UnlockFill() {
    Rng rng(305);
    Buffer out = Silence(1.4);
    Mix(out, Tone(1.0, [](double t) { return 660.0 * std::pow(2.0, Smooth(t)); },
                  [](double t) { return 0.25 * Attack(t, 0.05) * (0.7 + 0.3 * std::sin(kTau * 14 * t)) * (t < 0.9 ? 1.0 : Decay(t - 0.9, 0.04)); }));
    Buffer sparkle = HighPass(Noise(1.0, rng), 5000);
    Mix(out, Shape(sparkle, [](double t) { return 0.12 * Smooth(t) * (t < 0.9 ? 1.0 : Decay(t - 0.9, 0.03)); }));
    Mix(out, Bell(Note(27), 0.5, 0.18), 0.95, 0.6f);
    return Finish(Room(out, 0.15, 0.25), 0.65f, 0.002, 0.05);
}

// A board thrown out and the next one sliding in: a short airy swish with a soft knock.
Buffer BoardChange() {
    Rng rng(306);
    Buffer out = Silence(0.5);
    Buffer swish = Filter(Noise(0.35, rng), Kind::BandPass, [](double t) { return 2400 - 1800 * Smooth(t / 0.35); }, 1.2);
    Mix(out, Shape(swish, [](double t) { return AttackRelease(t, 0.05, 0.2, 0.35); }), 0, 0.7f);
    Mix(out, Thump(180, 110, 0.03, 0.12), 0.33, 0.35f);
    return Finish(out, 0.55f, 0.001, 0.03);
}

// --- music ------------------------------------------------------------------------------------------

// A mallet note: a bright attack that rings down, as a marimba's bar does.
Buffer Mallet(double f, double seconds, double tau) {
    return Strike({{f, 1.0, tau}, {3.9 * f, 0.25, tau * 0.2}, {9.2 * f, 0.06, tau * 0.08}}, seconds);
}

// A soft bass note: a round sine with a little second harmonic, fading over its length.
Buffer BassNote(double f, double seconds) {
    Buffer out = Tone(seconds, [f](double) { return f; }, [seconds](double t) { return Attack(t, 0.01) * std::exp(-t / (seconds * 0.9)); });
    Mix(out, Tone(seconds, [f](double) { return 2 * f; }, [seconds](double t) { return 0.2 * Attack(t, 0.01) * std::exp(-t / (seconds * 0.5)); }));
    return out;
}

// Notes are semitones from A4; a melody is (beat, note, beats long).
struct MelodyNote {
    double beat;
    int note;
    double length;
};

// Four bars at `bpm` over a chord progression (one root a bar), with a melody on top, a walking
// bass and light percussion; the tail wraps round, so the loop has no seam.
Buffer MusicLoop(double bpm, const int (&roots)[4], const std::vector<MelodyNote>& melody, bool driving, uint32_t seed) {
    Rng rng(seed);
    const double beat = 60.0 / bpm, len = 16 * beat;
    Buffer loop = Silence(len);
    for (int bar = 0; bar < 4; ++bar) {
        const int root = roots[bar];
        // The chord: root, third and fifth held softly as mallet rolls on the off-beats.
        const int third = (bar == 2) ? 3 : 4;  // the third bar is minor
        for (int b = 0; b < 4; ++b) {
            const double at = (bar * 4 + b + 0.5) * beat;
            for (int n : {root + 12, root + 12 + third, root + 19}) MixWrapped(loop, Mallet(Note(n), 0.6, 0.18), at, 0.08f);
        }
        // The bass: root on 1 and 3, the fifth on 2 and 4 (on every eighth when driving).
        const int steps = driving ? 8 : 4;
        for (int k = 0; k < steps; ++k) {
            const int n = root - 12 + ((k % 2 == 1 && !driving) || (driving && k % 4 == 2) ? 7 : 0);
            MixWrapped(loop, BassNote(Note(n), beat * (driving ? 0.45 : 0.9)), (bar * 4 + k * 4.0 / steps) * beat, 0.32f);
        }
    }
    for (const MelodyNote& m : melody) MixWrapped(loop, Mallet(Note(m.note), m.length * beat + 0.3, 0.25 + 0.1 * m.length), m.beat * beat, 0.26f);
    // Percussion: a shaker on the eighths; when driving, a soft knock on every beat as well.
    for (int k = 0; k < 32; ++k) {
        Buffer shake = HighPass(Noise(0.05, rng), 6000);
        MixWrapped(loop, Shape(shake, [](double t) { return Decay(t, 0.012); }), k * beat / 2, k % 2 ? 0.05f : 0.08f);
        if (driving && k % 2 == 0) MixWrapped(loop, Thump(120, 60, 0.03, 0.15), k * beat / 2, 0.28f);
    }
    // The room's tail goes round to the loop's start, as the notes' own tails do.
    return Normalize(Loopify(Room(loop, 0.12, 0.3), len), 0.5f);
}

// The street: an easy-going tune in C at 112 beats a minute (C, G, A minor, F), 8.6 s.
Buffer StreetMusicLoop() {
    const int roots[4] = {3, -2, 0, -4};  // C4, G3, A3, F3 as semitones from A4
    const std::vector<MelodyNote> melody = {
        {0, 15, 1},  {1, 19, 1},  {2, 22, 1.5}, {3.5, 19, 0.5}, {4, 17, 1},  {5, 14, 1},  {6, 17, 2},
        {8, 12, 1},  {9, 15, 1},  {10, 19, 1},  {11, 17, 1},    {12, 15, 1}, {13, 12, 1}, {14, 10, 2}};
    return MusicLoop(112, roots, melody, false, 307);
}

// The workshop: a busier tune in G at 128 beats a minute (G, D, E minor, C), 7.5 s.
Buffer WorkshopMusicLoop() {
    const int roots[4] = {-2, -7, -5, 3};  // G3, D3, E3, C4
    const std::vector<MelodyNote> melody = {
        {0, 22, 0.5},  {0.5, 26, 0.5}, {1, 29, 1},    {2, 26, 0.5},  {2.5, 22, 0.5}, {3, 24, 1},
        {4, 21, 0.5},  {4.5, 24, 0.5}, {5, 28, 1},    {6, 24, 1},    {7, 21, 1},
        {8, 19, 0.5},  {8.5, 22, 0.5}, {9, 26, 1},    {10, 22, 1},   {11, 19, 1},
        {12, 15, 0.5}, {12.5, 19, 0.5}, {13, 22, 0.5}, {13.5, 26, 0.5}, {14, 24, 2}};
    return MusicLoop(128, roots, melody, true, 308);
}

struct Clip {
    const char* file;
    Buffer (*make)();
};

Buffer PieceFall01() { return PieceFall(201, 5, 2100, 0.14, 0.66, false); }
Buffer PieceFall02() { return PieceFall(202, 6, 2600, 0.12, 0.62, true); }
Buffer PieceFall03() { return PieceFall(203, 4, 1800, 0.16, 0.7, false); }

const Clip kClips[] = {
    {"PressDown", PressDown},
    {"PressUp", PressUp},
    {"MachineHumLoop", MachineHumLoop},
    {"PunchSuccess", PunchSuccess},
    {"PunchFail", PunchFail},
    {"HandOuch", HandOuch},
    {"HandSquish", HandSquish},
    {"PieceFall01", PieceFall01},
    {"PieceFall02", PieceFall02},
    {"PieceFall03", PieceFall03},
    {"SettlementJingle", SettlementJingle},
    {"BoardsIntoBox", BoardsIntoBox},
    {"BoxClose", BoxClose},
    {"PunchHollowClack", PunchHollowClack},
    {"ObstacleClang", ObstacleClang},
    {"CustomerGetsOut", CustomerGetsOut},
    {"CustomerGetsIn", CustomerGetsIn},
    {"UiClick", UiClick},
    {"Whoa", Whoa},
    {"Cheer", Cheer},
    {"Groan", Groan},
    {"StreetAmbienceLoop", StreetAmbienceLoop},
    {"WorkshopAmbienceLoop", WorkshopAmbienceLoop},
    {"StarChime1", StarChime1},
    {"StarChime2", StarChime2},
    {"StarChime3", StarChime3},
    {"CountTick", CountTick},
    {"UnlockFill", UnlockFill},
    {"BoardChange", BoardChange},
    {"StreetMusicLoop", StreetMusicLoop},
    {"WorkshopMusicLoop", WorkshopMusicLoop},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Clip& c : kClips) std::printf("%s.wav\n", c.file);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR | --list\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    std::set<std::string> files;
    std::vector<nlohmann::json> entries;
    for (const Clip& c : kClips) {
        files.insert(std::string(c.file) + ".wav");
        entries.push_back({{"path", std::string(c.file) + ".wav"}});
    }
    manifest::RemoveNoLongerWritten(outDir, "soundgen", files);
    int failures = 0;
    for (const Clip& c : kClips) {
        Buffer b = c.make();
        const std::string path = (outDir / (std::string(c.file) + ".wav")).string();
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-24s %5.2f s  peak %.2f\n", c.file, double(b.size()) / kRate, double(Peak(b)));
    }
    if (!manifest::Write(outDir, "soundgen", entries)) {
        std::fprintf(stderr, "soundgen: cannot write the manifest into %s\n", outDir.string().c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
