// VideoPlayer: plays a VideoClip in unscaled time; whoever draws (the renderer, a raw image)
// takes texture() and the render mode.
//
// Prepare() completes on a later frame (prepareCompleted); Play() on a prepared player starts at
// once (started), on an unprepared one it prepares first and starts when that completes. Time
// stays 0 in the frame playback starts (a start between frames counts for the next frame). At the
// clip's end loopPointReached fires; a looping player goes on from the start, otherwise it stops
// on the last picture. The sound track plays on the source given by SetTargetAudioSource when the
// audio output mode is AudioSource and track 0 is controlled. Errors (no clip) fire errorReceived
// and are logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class VideoClip;
class Texture;
class RenderTexture;
class Camera;
class AudioSource;

enum class VideoSource { VideoClip, Url };
enum class VideoRenderMode { CameraFarPlane, CameraNearPlane, RenderTexture, None };
enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer final : public Behaviour {
public:
    VideoSource source = VideoSource::VideoClip;  // Url is not supported (an error on Prepare)
    std::shared_ptr<engine::VideoClip> clip;
    bool playOnAwake = false;
    bool isLooping = false;
    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    Ref<engine::Camera> targetCamera;
    std::shared_ptr<engine::RenderTexture> targetTexture;
    float targetCameraAlpha = 1.0f;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
    int controlledAudioTrackCount = 1;

    void VisitFields(FieldVisitor& f) override;

    void SetTargetAudioSource(int track, engine::AudioSource* audioSource);
    engine::AudioSource* GetTargetAudioSource(int track) const;

    void Prepare();
    void Play();
    void Pause();
    void Stop();  // back to the start; the prepared state is dropped
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isPrepared() const { return prepared_; }
    double time() const { return time_; }      // seconds into the clip
    double length() const;
    long frame() const;                        // index of the picture shown, -1 before any
    // The picture to show now (null until prepared).
    std::shared_ptr<Texture> texture() const;

    Event<VideoPlayer&> prepareCompleted;
    Event<VideoPlayer&> started;
    Event<VideoPlayer&> loopPointReached;
    Event<VideoPlayer&, const std::string&> errorReceived;

    // Players drawn on the far (or near) plane of this camera, that have a picture now.
    static std::vector<VideoPlayer*> DrawnOn(const engine::Camera& camera, VideoRenderMode mode = VideoRenderMode::CameraFarPlane);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame(float dt) override;

private:
    void Fail(const std::string& what);
    void Begin();
    void StartSound();
    void StopSound();

    bool preparing_ = false;
    bool prepared_ = false;
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    uint64_t startFrame_ = 0;  // the frame playback began in: no time passes until the next
    uint64_t prepareFrame_ = 0;
    double time_ = 0.0;
    std::vector<Ref<engine::AudioSource>> audioTargets_;
};

}  // namespace engine
