/*
 * Keeps one list of playing voices, each with two clocks: the position the game sees and the
 * position already rendered for the device. Update drives the frame: voices whose source is gone
 * are dropped, the rest advance, the device queue is topped up, ended voices are removed, and
 * temporary objects left without a voice are destroyed. The first step must come first, because
 * advancing dereferences the source without a null test. Mixing derives left and right gains from
 * the source and the listener, then adds each resampled clip into one shared stereo buffer.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;

// Voices are started with rising ids and only ever erased, so they stay in id order.
AudioSystem::Voice* AudioSystem::Find(uint64_t id) {
    return const_cast<Voice*>(static_cast<const AudioSystem*>(this)->Find(id));
}

// Binary search for the first id not below the wanted one: among 3, 5 and 8, a search for 6 lands
// on 8, fails the equality test and gives null. Id 0 is never found, as numbering begins at 1. The
// pointer holds only until voices_ is next added to or erased from.
const AudioSystem::Voice* AudioSystem::Find(uint64_t id) const {
    auto it = std::lower_bound(voices_.begin(), voices_.end(), id, [](const Voice& v, uint64_t want) { return v.id < want; });
    return it != voices_.end() && it->id == id ? &*it : nullptr;
}

uint64_t AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot) {
    if (!clip) return 0;
    Voice v{nextVoice_++, Ref<AudioSource>(&source), std::move(clip), volumeScale, oneShot};
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::StopVoice(uint64_t id) {
    if (const Voice* v = Find(id)) voices_.erase(voices_.begin() + (v - voices_.data()));
}

void AudioSystem::StopSource(const AudioSource& source) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&source](const Voice& v) { return v.source.get() == &source; }),
                  voices_.end());
}

void AudioSystem::PauseSource(const AudioSource& source, bool paused) {
    for (auto& v : voices_)
        if (v.source.get() == &source) v.paused = paused;
}

bool AudioSystem::VoicePlaying(uint64_t id) const {
    const Voice* v = Find(id);
    return v && !v->paused && !v->ended;
}

bool AudioSystem::VoicePaused(uint64_t id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

double AudioSystem::VoiceTime(uint64_t id) const {
    const Voice* v = Find(id);
    return v ? v->elapsed : 0.0;
}

void AudioSystem::SetVoiceTime(uint64_t id, double seconds) {
    if (Voice* v = Find(id)) {
        double len = v->clip->length();
        // Both clocks move together, so the next mix continues from the new place; sound already
        // queued still plays out first.
        v->elapsed = v->mixed = std::clamp(seconds, 0.0, len);
    }
}

void AudioSystem::RecordOneShot(OneShot shot) {
    // The count keeps growing while the list is trimmed: after 300 one-shots it reads 300 and the
    // list holds the last 256.
    ++oneShotCount_;
    recentOneShots_.push_back(std::move(shot));
    while (recentOneShots_.size() > kRecentOneShots) recentOneShots_.pop_front();
}

void AudioSystem::DestroyWhenSilent(AudioSource& source) { temporary_.emplace_back(&source); }

std::vector<AudioSystem::VoiceInfo> AudioSystem::voices() const {
    std::vector<VoiceInfo> out;
    for (auto& v : voices_)
        if (v.source && !v.ended) out.push_back(VoiceInfo{v.source.get(), v.clip, v.elapsed, v.oneShot, v.paused});
    return out;
}

size_t AudioSystem::playingVoiceCount() const {
    size_t n = 0;
    for (auto& v : voices_)
        if (v.source && !v.ended && !v.paused) ++n;
    return n;
}

float AudioSystem::EffectiveVolume(const AudioSource& s) const {
    if (s.mute) return 0.0f;
    float volume = std::clamp(s.volume, 0.0f, 1.0f);
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    AudioListener* listener = AudioListener::current(engine_);
    if (blend <= 0.0f || !listener) return volume;
    float d = glm::length(s.transform().position() - listener->transform().position());
    float lo = std::max(0.0f, s.minDistance), hi = std::max(lo, s.maxDistance);
    // With minDistance 1, maxDistance 11 and distance 6 the fade is 0.5; at volume 0.8 and blend
    // 0.5 the result is 0.8 * (0.5 + 0.25) = 0.6. When lo equals hi the first two tests catch
    // every distance, so the division by zero is not reached.
    float fade = d <= lo ? 1.0f : d >= hi ? 0.0f : 1.0f - (d - lo) / (hi - lo);
    return volume * (1.0f - blend + blend * fade);
}

void AudioSystem::Gains(const Voice& v, float& left, float& right) const {
    if (muted_) {
        left = right = 0.0f;
        return;
    }
    const AudioSource& s = *v.source.get();
    float g = EffectiveVolume(s) * v.volumeScale;
    float pan = 0.0f;
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (AudioListener* l = AudioListener::current(engine_); l && blend > 0.0f) {
        glm::vec3 dir = s.transform().position() - l->transform().position();
        float len = glm::length(dir);
        if (len > 1e-4f) pan = blend * std::clamp(glm::dot(dir / len, l->transform().right()), -1.0f, 1.0f);
    }
    // Balance law: the centre keeps full level on both sides.
    left = g * std::min(1.0f, 1.0f - pan);
    // A pan of 0.5 gives left 0.5 g and right 1.0 g: the far side drops and the near side is not
    // boosted.
    right = g * std::min(1.0f, 1.0f + pan);
}

void AudioSystem::Advance(Voice& v, double dt) {
    if (v.paused) return;
    // Tested after the pause, so a voice paused in its starting frame keeps the flag and still
    // begins at 0 when resumed.
    if (v.fresh) {
        v.fresh = false;
        return;
    }
    const AudioSource& s = *v.source.get();
    double rate = std::max(0.0f, s.pitch);
    v.elapsed += dt * rate;
    double len = v.clip->length();
    bool looping = !v.oneShot && s.loop && len > 0.0;
    if (looping) {
        if (v.elapsed >= len) {
            // Both clocks go back by the same whole cycles, which keeps the mixer's lead: for a 2
            // s clip, elapsed 2.5 and mixed 2.55 become 0.5 and 0.55.
            double cycles = std::floor(v.elapsed / len);
            v.elapsed -= cycles * len;
            v.mixed -= cycles * len;
        }
    } else if (v.elapsed + kTimeEpsilon >= len) {  // a clock reading, like a timed call's due time
        v.ended = true;
    }
}

void AudioSystem::MixVoice(Voice& v, float* out, size_t frames, int rate) {
    const AudioSource& s = *v.source.get();
    const AudioClip& clip = *v.clip;
    const size_t clipFrames = clip.frames();
    if (clipFrames == 0) return;
    const double len = clip.length();
    const bool looping = !v.oneShot && s.loop;
    // Fell behind real time (the device ran dry): skip ahead rather than lag for ever.
    if (v.mixed < v.elapsed) v.mixed = v.elapsed;
    float gl, gr;
    Gains(v, gl, gr);
    // A negative gain marks a voice not mixed before; it starts at its target level instead of
    // ramping, so the attack of the sound is kept.
    if (v.gainL < 0) { v.gainL = gl; v.gainR = gr; }
    // Clip frames per device frame: a 44100 Hz clip on a 48000 Hz device at pitch 1 steps by
    // 0.91875.
    const double step = double(clip.frequency()) / rate * std::max(0.0f, s.pitch);
    if (step <= 0.0) return;  // pitch 0 holds the voice; a held sample would only be a DC offset
    const double end = double(clipFrames);
    const double base = (looping ? std::fmod(v.mixed, len) : v.mixed) * clip.frequency();
    const float startL = v.gainL, startR = v.gainR;
    size_t i = 0;
    for (; i < frames; ++i) {
        // From the base each time, so rounding does not pile up over a long mix.
        double pos = base + double(i) * step;
        if (pos >= end - 1e-6) {  // in sample frames, not seconds: not the clock's margin
            if (!looping) break;
            pos = std::fmod(pos, end);
        }
        size_t a = std::min(size_t(pos), clipFrames - 1);
        // The neighbour for interpolation wraps to the first frame in a loop, so the seam is
        // smooth; otherwise the last frame is its own neighbour.
        size_t b = a + 1 < clipFrames ? a + 1 : (looping ? 0 : a);
        float frac = float(pos - double(a));
        float t = float(i + 1) / float(frames);
        float l = startL + (gl - startL) * t, r = startR + (gr - startR) * t;
        float sl = clip.Sample(a, 0) + (clip.Sample(b, 0) - clip.Sample(a, 0)) * frac;
        float sr = clip.Sample(a, 1) + (clip.Sample(b, 1) - clip.Sample(a, 1)) * frac;
        out[2 * i] += sl * l;
        out[2 * i + 1] += sr * r;
    }
    // Counts only the frames written, since a non-looping clip may break off early. At the step of
    // 0.91875, 800 frames are 735 clip frames, or 1/60 s.
    v.mixed += double(i) * step / clip.frequency();
    v.gainL = gl;
    v.gainR = gr;
}

void AudioSystem::Mix(double dt, AudioDevice& device) {
    const int rate = device.sampleRate();
    if (rate <= 0) return;
    const double step = dt > 0.0 ? dt : 1.0 / 60.0;
    // At 60 steps a second and 48000 Hz this is 2400 frames. The small subtraction keeps float
    // error in dt from rounding that up to 2401.
    const size_t target = size_t(std::ceil(kAheadFrames * step * rate - 1e-3));  // dt arrives as a float
    const size_t queued = device.queuedFrames();
    if (queued >= target) return;
    // At most a quarter second per call: a 0.5 s step at 48000 Hz asks for 72000 frames but
    // renders 12000.
    const size_t frames = std::min(target - queued, size_t(rate / 4));
    buffer_.assign(frames * 2, 0.0f);
    for (auto& v : voices_)
        if (v.source && !v.paused) MixVoice(v, buffer_.data(), frames, rate);
    for (float& s : buffer_) s = std::clamp(s, -1.0f, 1.0f);
    device.Submit(buffer_.data(), frames);
    framesMixed_ += frames;
}

void AudioSystem::Update(double unscaledDt, AudioDevice* device) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.source; }),
                  voices_.end());
    for (auto& v : voices_) Advance(v, unscaledDt);
    if (device) Mix(unscaledDt, *device);

    for (auto& v : voices_)
        if (v.ended && !v.oneShot) {
            // The id is compared because the source may have started another voice since; that
            // newer one must stay attached.
            if (AudioSource* s = v.source.get(); s && s->voice_ == v.id) s->voice_ = 0;
        }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }),
                  voices_.end());

    // Temporary one-shot objects go once they are silent (one pass over the voices, one over
    // the temporaries: a busy workshop keeps hundreds of each).
    if (temporary_.empty()) return;
    sounding_.clear();
    for (const Voice& v : voices_) sounding_.push_back(v.source.get());
    std::sort(sounding_.begin(), sounding_.end());
    std::vector<GameObject*> done;
    std::vector<Ref<AudioSource>> waiting;
    for (auto& ref : temporary_) {
        AudioSource* s = ref.get();
        if (!s) continue;
        if (!std::binary_search(sounding_.begin(), sounding_.end(), s)) done.push_back(&s->gameObject());
        else waiting.push_back(ref);
    }
    temporary_.swap(waiting);
    // Destroying waits until the loop is over and temporary_ holds its new contents, so whatever
    // it triggers cannot disturb the iteration.
    for (GameObject* g : done) engine_.DestroyImmediate(g);
}

}  // namespace engine
