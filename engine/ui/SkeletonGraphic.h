// SkeletonGraphic: a Graphic that plays 2D skeletal animations (SkeletonData) and draws their
// attachments as quads; the skeleton's origin is the rectangle's pivot, one skeleton unit is
// `scale` canvas units.
//
// The animation state holds tracks; each plays one animation (looping or holding its last
// pose) and advances with scaled game time x timeScale in OnFrame. Later tracks override the
// bones they animate. startingAnimation starts on track 0 when the graphic is created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/SkeletonData.h"

namespace engine {

struct TrackEntry {
    const SkeletonAnimation* animation = nullptr;
    bool loop = false;
    float time = 0;       // seconds played
    float timeScale = 1;
    // The time the pose is taken at (wrapped when looping, held at the end otherwise).
    float animationTime() const;
    // A non-looping animation that has played its full duration.
    bool isComplete() const;
};

class AnimationState {
public:
    // Starts the named animation on a track (replacing what played there); null and an error
    // logged when the skeleton has no such animation.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track);
    void ClearTracks();
    void Update(float dt);
    void Apply(SkeletonPose& pose) const;
    void SetData(const SkeletonData* data, std::string owner);

private:
    const SkeletonData* data_ = nullptr;
    std::string owner_;  // for log lines
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
};

class SkeletonGraphic : public Graphic {
public:
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1.0f;
    float scale = 1.0f;

    // Document fields: Graphic's, "skeletonData", "startingAnimation", "startingLoop",
    // "timeScale", "scale".
    void VisitFields(FieldVisitor& f) override;

    SkeletonData* skeletonData() const { return data_.get(); }
    void SetSkeletonData(std::shared_ptr<SkeletonData> data);
    AnimationState& animationState() { return state_; }
    // The animated pose now (bone locals and slot colours).
    const SkeletonPose& pose();
    // World matrix (skeleton space) of a bone in the current pose.
    glm::mat3 BoneMatrix(int bone);

    void Populate(UIDrawContext& ctx) override;

protected:
    void OnCreate() override;
    void OnFrame(float dt) override;

private:
    void UpdatePose();
    std::shared_ptr<SkeletonData> data_;
    AnimationState state_;
    SkeletonPose pose_;
    std::vector<glm::mat3> world_;
    bool poseDirty_ = true;
};

}  // namespace engine
