// The video player: preparation completes on a later frame, started, the end-of-clip event after
// the duration, looping, the sound track on its source, and what the renderer is offered.
#include <gtest/gtest.h>

#include "engine/anim/VideoClip.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"
#include "tests/engine/audio/WavBytes.h"

using namespace engine;

namespace {

// Plays a one-second clip of 10 pictures a second, with a sound track, and checks what the player
// reports as frames go by. The constructor writes the assets, wires a player to an audio source
// and a camera, and hooks counters to its three events. Its prepareCompleted handler calls Play
// itself, so a test that calls Prepare gets playback without a further call. The tests then step
// time with Frames and compare the counters, the player's state and the sound source. A frame
// advances 1/60 s, so 60 steps make up the clip's duration.
class Video : public testing_support::EngineTest {
protected:
    Video() {
        WriteAsset("Sounds/Theme.wav", testing_support::SineWav(1.0));
        WriteAsset("Videos/Opening.json",
                   R"({ "kind": "VideoClip", "duration": 1.0, "frameRate": 10, "color": "#204060",
                        "width": 4, "height": 8, "sound": "Sounds/Theme" })");
        GameObject& g = GameObject::Create("m_VideoPlayer");
        player = &g.AddComponent<VideoPlayer>();
        audio = &g.AddComponent<AudioSource>();
        // With this off, the source stays quiet until the player starts it, so audio->isPlaying()
        // tells what the player did.
        audio->playOnAwake = false;
        camera = &GameObject::Create("UICamera").AddComponent<Camera>();
        player->clip = e().resources().Load<VideoClip>("Videos/Opening");
        player->targetCamera = Ref<Camera>(camera);
        player->SetTargetAudioSource(0, audio);
        // Play is called from inside the event, so started is raised in the same frame as
        // prepareCompleted. Without that call the tests that only Prepare would never see
        // playback.
        player->prepareCompleted.AddListener([this](VideoPlayer& p) { ++prepared; p.Play(); });
        player->started.AddListener([this](VideoPlayer&) { ++startedCount; });
        player->loopPointReached.AddListener([this](VideoPlayer&) { ++ended; });
        // Takes the new components through one frame before a test body runs. Nothing has asked
        // for preparation yet, so the counters are still 0 afterwards.
        Frames(1);
    }
    VideoPlayer* player = nullptr;
    AudioSource* audio = nullptr;
    Camera* camera = nullptr;
    int prepared = 0, startedCount = 0, ended = 0;
};

TEST_F(Video, PreparationCompletesOnALaterFrameAndPlaybackStarts) {
    ASSERT_TRUE(player->clip);
    player->Prepare();
    // Prepare must return without having finished: no event, no picture, not prepared until a
    // frame has run.
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(player->texture(), nullptr);
    Frames(1);
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(startedCount, 1);
    EXPECT_TRUE(player->isPlaying());
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_EQ(player->texture()->width(), 4);
    // The first byte of the first pixel is the red part of the clip's colour #204060.
    EXPECT_EQ(player->texture()->pixels()[0], 0x20);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(audio->clip, player->clip->sound);
    EXPECT_EQ(VideoPlayer::DrawnOn(*camera), std::vector<VideoPlayer*>{player});
    // Both events belong to the single Prepare, so further frames of playback must not raise them
    // again.
    Frames(5);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(startedCount, 1);
}

TEST_F(Video, TheEndEventComesAfterTheDurationAndPlaybackStops) {
    player->Prepare();
    Frames(1);  // prepared and started; time runs from the next frame
    // 59 steps of 1/60 s give 0.983 s, just short of the end. At 10 pictures a second that is
    // 9.83, which makes frame 9, the last of the ten counted from 0.
    Frames(59);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 9);
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_NE(player->texture(), nullptr);  // the last picture stays
    // Two more seconds without a loop: the end event must not come a second time.
    Frames(120);
    EXPECT_EQ(ended, 1);
}

TEST_F(Video, ALoopingPlayerReachesTheLoopPointEveryDurationAndGoesOn) {
    player->isLooping = true;
    player->Prepare();
    // The first frame prepares and starts at time 0, and 60 steps then reach 1.0 s. The time wraps
    // there, so it reads about 0 again while playback goes on.
    Frames(1 + 60);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.0, 1e-6);
    Frames(60);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(audio->isPlaying());
    // Stop also drops the preparation, unlike reaching the end or pausing, and it silences the
    // sound track.
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(audio->isPlaying());
}

TEST_F(Video, PlayWithoutPrepareStartsOnceThePreparationCompletes) {
    // This player has no prepareCompleted listener, no camera and no audio source. Its start can
    // therefore come only from the earlier Play call, remembered until preparation is done.
    VideoPlayer& other = GameObject::Create("Other").AddComponent<VideoPlayer>();
    other.clip = player->clip;
    int started = 0;
    other.started.AddListener([&](VideoPlayer&) { ++started; });
    Frames(1);
    other.Play();
    EXPECT_FALSE(other.isPlaying());
    Frames(1);
    EXPECT_TRUE(other.isPrepared());
    EXPECT_TRUE(other.isPlaying());
    EXPECT_EQ(started, 1);
}

TEST_F(Video, PlaysOnInUnscaledTime) {
    e().time().SetTimeScale(0.0f);
    player->Prepare();
    // With the time scale at 0 scaled time would stand still, so reaching the end after 60 steps
    // shows that the player counts unscaled time.
    Frames(1 + 60);
    EXPECT_EQ(ended, 1);
}

TEST_F(Video, PauseHoldsTheTime) {
    player->Prepare();
    Frames(1 + 30);
    player->Pause();
    EXPECT_TRUE(audio->isPaused());
    // 100 frames are 1.67 s, more than the half second left, so a clock that ran on during the
    // pause would show here.
    Frames(100);
    EXPECT_NEAR(player->time(), 0.5, 1e-5);
    player->Play();
    EXPECT_EQ(startedCount, 1);  // a resume is not a new start
    // 30 steps from the held 0.5 s reach 1.0 s exactly, so the resume costs no extra frame.
    Frames(30);
    EXPECT_EQ(ended, 1);
}

TEST_F(Video, PreparingWithoutAClipReportsAnError) {
    VideoPlayer& empty = GameObject::Create("Empty").AddComponent<VideoPlayer>();
    std::string error;
    empty.errorReceived.AddListener([&](VideoPlayer&, const std::string& what) { error = what; });
    empty.Prepare();
    // The error arrives during the Prepare call itself, before any frame runs, and goes to both
    // the listener and the log.
    EXPECT_NE(error.find("no video clip"), std::string::npos);
    EXPECT_TRUE(log::Contains("no video clip"));
    Frames(2);
    EXPECT_FALSE(empty.isPrepared());
}

TEST_F(Video, ClipDocumentsWithFaultsFailNamingTheFile) {
    // The JSON is well formed; the duration of 0 is what gets refused. WriteAsset returns the
    // file's path, which the message must contain along with the quoted key.
    std::string file = WriteAsset("Videos/Bad.json", R"({ "kind": "VideoClip", "duration": 0 })");
    try {
        e().resources().Load<VideoClip>("Videos/Bad");
        FAIL() << "no error";
    } catch (const ResourceError& err) {
        EXPECT_NE(std::string(err.what()).find(file), std::string::npos);
        EXPECT_NE(std::string(err.what()).find("\"duration\""), std::string::npos);
    }
    WriteAsset("Videos/NoSound.json", R"({ "duration": 1, "sound": "Sounds/Nowhere" })");
    EXPECT_THROW(e().resources().Load<VideoClip>("Videos/NoSound"), ResourceError);
}

}  // namespace
