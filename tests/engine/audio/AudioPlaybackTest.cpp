// Sources, listeners and voices on the headless backend: when voices end, one-shot objects,
// pause and resume, unscaled time, distance fading, and mixing into a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A clip of `seconds` at 1000 frames per second, every sample `level`.
std::shared_ptr<AudioClip> Tone(double seconds, float level = 0.5f, int channels = 1) {
    // Samples are interleaved, so the vector holds frames times channels: 0.25 s is 250 values in
    // mono and 500 in stereo. The frame count is cut to a whole number, so lengths in whole
    // milliseconds suit best.
    return std::make_shared<AudioClip>("tone", channels, 1000,
                                       std::vector<float>(size_t(seconds * 1000) * size_t(channels), level));
}

class Audio : public testing_support::EngineTest {
protected:
    // playOnAwake is cleared so that a voice begins only when a test calls Play, which gives the
    // frame counts below a known start. The clip is left for the caller to set.
    AudioSource& Source(const std::string& name = "Speaker", glm::vec3 at = {0, 0, 0}) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(at);
        auto& s = g.AddComponent<AudioSource>();
        s.playOnAwake = false;
        return s;
    }
    AudioSystem& audio() { return e().audio(); }
};

// framesUntilEnd is clipSeconds / pitch * 60, plus one for the first frame, in which the voice
// does not move yet. A 1 s clip at pitch 2 lasts half a second: 30 + 1 = 31.
struct LengthCase {
    double clipSeconds;
    float pitch;
    int framesUntilEnd;  // frames after Play (between frames) until isPlaying turns false
};

class VoiceLength : public Audio, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(VoiceLength, ANonLoopingVoiceEndsAtItsClipsEnd) {
    const LengthCase& c = GetParam();
    AudioSource& s = Source();
    s.clip = Tone(c.clipSeconds);
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // Stopping one frame short pins the end from both sides. For 0.5 s at pitch 1, 30 frames bring
    // the voice to 29/60 s, still playing; the 31st brings it to 30/60 s, the clip's end.
    Frames(c.framesUntilEnd - 1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio().playingVoiceCount(), 1u);
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio().playingVoiceCount(), 0u);
    // Once the voice has ended the source reports 0, not the length of the clip.
    EXPECT_EQ(s.time(), 0.0);
}

// The voice starts at 0 in its first frame and advances 1/60 s a frame from the next.
INSTANTIATE_TEST_SUITE_P(Clips, VoiceLength,
                         ::testing::Values(LengthCase{0.5, 1.0f, 31}, LengthCase{1.0, 1.0f, 61},
                                           LengthCase{1.0, 2.0f, 31}, LengthCase{0.25, 0.5f, 31}));

TEST_F(Audio, ALoopingVoiceWrapsAndPlaysOn) {
    AudioSource& s = Source();
    s.clip = Tone(0.5);
    s.loop = true;
    s.Play();
    // 45 steps after the starting frame make 0.75 s, which in a 0.5 s clip is one whole cycle plus
    // 0.25 s.
    Frames(1 + 45);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25, 1e-6);
    s.loop = false;  // the current cycle still finishes
    // From 0.25 s, 14 frames reach about 0.483 s and the 15th reaches 0.5 s, where the voice now
    // ends instead of wrapping.
    Frames(14);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource& s = Source();
    s.clip = Tone(1.0);
    s.Play();
    Frames(1 + 30);
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Far more frames than the clip has left, so a pause that only hid the voice while it ran on
    // would show up in time().
    Frames(200);
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    // Going on from 0.5 s takes exactly 30 frames to the end at 1.0 s. Unlike after Play, there is
    // no extra starting frame, because the voice already exists.
    Frames(29);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
}

// Voices advance by real frame time, not by scaled game time: the clip ends on frame 31, just as
// it does at normal speed.
TEST_F(Audio, TimeScaleZeroDoesNotStopSound) {
    e().time().SetTimeScale(0.0f);
    AudioSource& s = Source();
    s.clip = Tone(0.5);
    s.Play();
    Frames(30);
    EXPECT_NEAR(s.time(), 29.0 / 60.0, 1e-6);
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, PlayAgainRestartsAndStopEndsOwnClipAndOneShots) {
    AudioSource& s = Source();
    s.clip = Tone(1.0);
    s.Play();
    Frames(31);
    // A second Play replaces the source's own voice instead of adding one. That is why two voices
    // are counted below, the restarted clip and the one-shot, and not three.
    s.Play();
    EXPECT_EQ(s.time(), 0.0);
    s.PlayOneShot(Tone(1.0), 0.5f);
    EXPECT_EQ(audio().voices().size(), 2u);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio().voices().empty());
}

TEST_F(Audio, DisablingOrDestroyingASourceSilencesIt) {
    AudioSource& a = Source("A");
    a.clip = Tone(1.0);
    a.Play();
    a.PlayOneShot(Tone(1.0));
    a.SetEnabled(false);
    // Checked with no frame run in between: disabling must drop the source's own voice and its
    // one-shots at once.
    EXPECT_TRUE(audio().voices().empty());
    a.Play();  // refused while disabled
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(log::Contains("cannot play a disabled sound source"));

    AudioSource& b = Source("B");
    b.clip = Tone(1.0);
    b.Play();
    e().Destroy(&b.gameObject());
    // Destruction is given one frame to take effect before the voices are counted.
    Frames(1);
    EXPECT_TRUE(audio().voices().empty());
}

TEST_F(Audio, PlayOnAwakePlaysWhenEnabled) {
    GameObject& g = GameObject::Create("Ambience");
    // The object is down while the source is added, so that clip and loop are set before the
    // source first comes up. playOnAwake keeps its default here, and the test relies on that being
    // on.
    g.SetActive(false);
    auto& s = g.AddComponent<AudioSource>();
    s.clip = Tone(2.0);
    s.loop = true;
    EXPECT_FALSE(s.isPlaying());
    g.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    g.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, ClipAtPointMakesATemporaryObjectThatGoesWhenTheClipEnds) {
    auto clip = Tone(0.25);
    AudioSource* s = AudioSource::PlayClipAtPoint(clip, {3, 4, 5}, 0.8f);
    ASSERT_NE(s, nullptr);
    // The Ref is what tells whether the object still exists. The plain pointer s must not be used
    // once the object has gone.
    Ref<GameObject> object(&s->gameObject());
    EXPECT_EQ(object->name(), "One shot audio");
    EXPECT_EQ(object->transform().position(), glm::vec3(3, 4, 5));
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(s->volume, 0.8f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(GameObject::Find("One shot audio"), object.get());

    ASSERT_EQ(audio().oneShotCount(), 1u);
    const auto& shot = audio().recentOneShots().back();
    EXPECT_EQ(shot.clip, clip);
    EXPECT_TRUE(shot.atPoint);
    EXPECT_EQ(shot.position, glm::vec3(3, 4, 5));

    // 0.25 s is 15 steps plus the starting frame. After 15 frames the voice is at 14/60 s and the
    // object remains; the 16th frame ends the voice and removes the object within that same frame.
    Frames(15);
    EXPECT_TRUE(object);
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
    // Without a clip there is nothing to play: the call returns null, so callers have to check the
    // result before using it.
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
}

TEST_F(Audio, ClipAtPointObjectStillGoesWhenItsSoundIsStoppedEarly) {
    AudioSource* s = AudioSource::PlayClipAtPoint(Tone(5.0), {0, 0, 0});
    Ref<GameObject> object(&s->gameObject());
    Frames(2);
    s->Stop();
    // Removal hangs on the voice being gone, not on a timer set from the clip's length; otherwise
    // the object would linger for the rest of the 5 s.
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(Audio, OneShotsAreCountedWithTheirSourcesPositions) {
    AudioSource& s = Source("Press", {1, 2, 3});
    auto a = Tone(0.1), b = Tone(0.2);
    s.PlayOneShot(a);
    s.PlayOneShot(b, 0.5f);
    // Fatal on a mismatch, since the lines below index the list.
    ASSERT_EQ(audio().oneShotCount(), 2u);
    EXPECT_EQ(audio().recentOneShots()[0].clip, a);
    EXPECT_EQ(audio().recentOneShots()[1].clip, b);
    EXPECT_EQ(audio().recentOneShots()[1].position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(audio().recentOneShots()[1].volume, 0.5f);
    EXPECT_FALSE(s.isPlaying());  // one-shots are not the source's own clip
    EXPECT_EQ(audio().playingVoiceCount(), 2u);
    // The longer clip decides: 0.2 s is 12 steps after the starting frame. The 0.1 s one is over
    // after 7 frames.
    Frames(1 + 12);
    EXPECT_EQ(audio().playingVoiceCount(), 0u);
}

struct FadeCase {
    float distance;
    float blend;
    bool mute;
    float expected;
};

class DistanceFade : public Audio, public ::testing::WithParamInterface<FadeCase> {};

// The 3D gain falls in a straight line from 1 at minDistance to 0 at maxDistance: at 6 it is (11 -
// 6) / 10 = 0.5, times volume 0.8 gives 0.4. The blend then mixes that gain with 1, so at distance
// 20 with blend 0.5 it is halfway between 1 and 0, again 0.4. No frame is run, so the volume is
// worked out when asked for.
TEST_P(DistanceFade, EffectiveVolumeFollowsDistanceBlendAndMute) {
    const FadeCase& c = GetParam();
    GameObject& ears = GameObject::Create("Ears");
    ears.AddComponent<AudioListener>();
    AudioSource& s = Source("Voice", {c.distance, 0, 0});
    s.volume = 0.8f;
    s.spatialBlend = c.blend;
    s.mute = c.mute;
    s.minDistance = 1.0f;
    s.maxDistance = 11.0f;
    EXPECT_NEAR(s.effectiveVolume(), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistanceFade,
                         ::testing::Values(FadeCase{0.5f, 1.0f, false, 0.8f},   // inside min distance
                                           FadeCase{6.0f, 1.0f, false, 0.4f},   // half way
                                           FadeCase{20.0f, 1.0f, false, 0.0f},  // beyond max distance
                                           FadeCase{20.0f, 0.0f, false, 0.8f},  // 2D ignores distance
                                           FadeCase{20.0f, 0.5f, false, 0.4f},  // half 3D
                                           FadeCase{0.5f, 1.0f, true, 0.0f}));  // muted

// Distance means nothing without a listener, so the fade is left out. The source lies at 100,
// beyond its maxDistance of 10, and therefore jumps between 1 and 0 as the listener is switched on
// and off.
TEST_F(Audio, WithoutAnEnabledListener3DSourcesPlayAtFullVolume) {
    AudioSource& s = Source("Far", {100, 0, 0});
    s.spatialBlend = 1.0f;
    s.maxDistance = 10.0f;
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 1.0f);
    GameObject& ears = GameObject::Create("Ears");
    auto& l = ears.AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::current(), &l);
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.0f);
    l.SetEnabled(false);
    EXPECT_EQ(AudioListener::current(), nullptr);
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 1.0f);
}

// --- mixing ------------------------------------------------------------------------------------

// A device that keeps what it was given; the test plays it back (drains it) by hand.
class FakeDevice final : public AudioDevice {
public:
    int sampleRate() const override { return 48000; }
    // frames counts stereo pairs, hence twice as many floats. all gathers everything since the
    // start, while last holds the latest block only and keeps its old contents when a frame
    // submits nothing.
    void Submit(const float* interleaved, size_t frames) override {
        all.insert(all.end(), interleaved, interleaved + frames * 2);
        last.assign(interleaved, interleaved + frames * 2);
        queued += frames;
        ++submits;
    }
    size_t queuedFrames() const override { return queued; }
    // Draining more than is queued stops at 0; a plain subtraction would wrap the unsigned count
    // round to a huge number.
    void Drain(size_t frames) { queued -= std::min(queued, frames); }
    std::vector<float> all, last;
    size_t queued = 0;
    int submits = 0;
};

// Holds a reference to the device without owning it, so the device has to outlive every use the
// engine makes of this backend.
class FakeBackend final : public Backend {
public:
    explicit FakeBackend(FakeDevice& d) : device_(d) {}
    const char* name() const override { return "fake"; }
    void PollEvents(Engine&) override {}
    double NextFrameStep(Engine&) override { return 1.0 / 60.0; }
    AudioDevice* audioDevice() override { return &device_; }

private:
    FakeDevice& device_;
};

class Mixing : public Audio {
protected:
    // Members are built before the constructor's body runs, so device already exists when the
    // backend takes its reference.
    Mixing() { e().SetBackend(std::make_unique<FakeBackend>(device)); }
    // One frame, with the device playing one frame's worth of sound (800 frames at 48 kHz) first.
    void PlayedFrames(int n) {
        // Draining comes first to make room: the mixer only tops the queue up, so with a full
        // queue the frame would submit nothing. On the very first round the queue is empty and the
        // drain does nothing.
        for (int i = 0; i < n; ++i) {
            device.Drain(800);
            Frames(1);
        }
    }
    FakeDevice device;
};

TEST_F(Mixing, KeepsTheQueueAboutThreeFramesAheadOfRealTime) {
    Frames(1);
    EXPECT_EQ(device.queued, 2400u);  // 3 frame steps of 1/60 s at 48 kHz
    PlayedFrames(10);
    EXPECT_EQ(device.queued, 2400u);
    EXPECT_EQ(audio().framesMixed(), 2400u + 10 * 800u);
    int before = device.submits;
    Frames(1);  // nothing was played since: the queue is full, nothing is added
    EXPECT_EQ(device.submits, before);
}

TEST_F(Mixing, SumsVoicesWithinMinusOneToOne) {
    for (int i = 0; i < 5; ++i) {
        AudioSource& s = Source("Loud" + std::to_string(i));
        s.clip = Tone(0.5, 0.9f);
        s.Play();
    }
    // The rounds submit 2400, 800 and 800 frames, 4000 in all. The clips last 24000 frames at the
    // device's rate, so the final block is still at full loudness.
    PlayedFrames(3);
    ASSERT_FALSE(device.all.empty());
    for (float v : device.all) ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << v;
    EXPECT_FLOAT_EQ(device.last[0], 1.0f);  // 5 x 0.9, held at full scale
}

TEST_F(Mixing, RendersTheClipAtTheSourceVolumeThenSilence) {
    AudioSource& s = Source();
    s.clip = Tone(0.1, 0.5f);
    s.volume = 0.5f;
    s.Play();
    Frames(1);
    // 0.1 s of sound at 48 kHz is 4800 frames; the first 2400 are queued now.
    ASSERT_EQ(device.all.size(), 2u * 2400u);
    // Clip level 0.5 times volume 0.5. The second check reads the right-hand sample of the last
    // queued frame, index 2 * 2399 + 1.
    EXPECT_NEAR(device.all[0], 0.25f, AudioClip::kStep);
    EXPECT_NEAR(device.all[2 * 2399 + 1], 0.25f, AudioClip::kStep);
    // Brings the total to 2400 + 12 * 800 = 12000 frames, well past the 4800 that carry sound, so
    // the last block must be pure silence.
    PlayedFrames(12);
    EXPECT_FALSE(s.isPlaying());
    size_t nonSilent = size_t(std::count_if(device.all.begin(), device.all.end(), [](float v) { return v != 0.0f; }));
    EXPECT_NEAR(double(nonSilent), 2.0 * 4800, 2.0);  // resampling may round by a frame
    for (float v : device.last) EXPECT_EQ(v, 0.0f);
}

TEST_F(Mixing, PansA3DSourceTowardsTheListenersSide) {
    GameObject& ears = GameObject::Create("Ears");
    ears.AddComponent<AudioListener>();
    AudioSource& right = Source("Right", {2, 0, 0});
    right.spatialBlend = 1.0f;
    right.clip = Tone(1.0, 0.5f);
    right.Play();
    PlayedFrames(2);
    // Even indexes are left and odd ones right. Only the order of the two levels is checked, so
    // the exact panning curve may change.
    float l = device.last[0], r = device.last[1];
    EXPECT_GT(r, l);
    EXPECT_GT(r, 0.0f);
}

// The game's window left: everything goes quiet, fading over one mix, while the voices play on
// unheard; back again the music is heard where it has got to, again without a jump in level.
TEST_F(Mixing, MutedEverythingIsSilentAfterOneFadeAndTheVoicesGoOn) {
    AudioSource& music = Source("Music");
    music.clip = Tone(10.0, 0.5f);
    music.loop = true;
    music.Play();
    AudioSource& effect = Source("Effect");
    effect.clip = Tone(0.1, 0.4f);
    PlayedFrames(2);
    audio().SetMuted(true);
    EXPECT_TRUE(audio().muted());
    // PlayedFrames rather than Frames: the fade happens while mixing, and a full queue would mix
    // nothing and leave the old block in last.
    PlayedFrames(1);
    ASSERT_FALSE(device.last.empty());
    EXPECT_NEAR(device.last.front(), 0.5f, 0.01f) << "the fade starts from where the sound was";
    EXPECT_NEAR(device.last.back(), 0.0f, 1e-6f);
    effect.Play();
    // The effect needs 6 steps and a starting frame, so 12 frames see it out. The music has had 15
    // frames by now and stands at 14/60 s, about 0.233, which is why 0.2 is a fitting bound below.
    PlayedFrames(12);
    for (float v : device.last) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(effect.isPlaying()) << "an effect started meanwhile ends on time, unheard";
    const double at = music.time();
    EXPECT_GT(at, 0.2);

    audio().SetMuted(false);
    PlayedFrames(1);
    EXPECT_NEAR(device.last.front(), 0.0f, 0.01f);
    EXPECT_NEAR(device.last.back(), 0.5f, AudioClip::kStep);
    EXPECT_GT(music.time(), at) << "the music goes on from where it had got to";
}

TEST_F(Mixing, StereoClipsKeepTheirSides) {
    // Different sizes and opposite signs on the two sides, so that swapped channels or a mix down
    // to mono (-0.15 on both) would fail the checks.
    std::vector<float> lr;
    for (int i = 0; i < 1000; ++i) {
        lr.push_back(0.3f);
        lr.push_back(-0.6f);
    }
    AudioSource& s = Source();
    s.clip = std::make_shared<AudioClip>("lr", 2, 1000, lr);
    s.Play();
    Frames(1);
    EXPECT_NEAR(device.all[0], 0.3f, AudioClip::kStep);
    EXPECT_NEAR(device.all[1], -0.6f, AudioClip::kStep);
}

}  // namespace
