/*
 * Advances animation tracks with frame time and, whenever a pose is asked for or drawn, rebuilds
 * it: setup values first, then the tracks in index order, then bone matrices chained from parent
 * to child. Drawing turns each visible slot into a quad placed by its bone's matrix. Tracks hold
 * raw pointers into the skeleton data, which the graphic's shared pointer keeps alive, so binding
 * data always empties the tracks.
 */
#include "engine/ui/SkeletonGraphic.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDraw.h"

namespace engine {

namespace {

// Scales first, then rotates, then moves: with 90 degrees, sx 2 and a translation of (10, 0), the
// point (1, 0) lands on (10, 2).
glm::mat3 Affine(float x, float y, float degrees, float sx, float sy) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    // Columns: the scaled, rotated axes, then the translation.
    return glm::mat3(glm::vec3(c * sx, s * sx, 0.0f), glm::vec3(-s * sy, c * sy, 0.0f), glm::vec3(x, y, 1.0f));
}

}  // namespace

// A time of 5 over a duration of 2 gives 1 when looping and 2 when held. Zero durations return
// early because fmod by zero would yield NaN.
float TrackEntry::animationTime() const {
    if (!animation || animation->duration <= 0.0f) return 0.0f;
    if (loop) return std::fmod(time, animation->duration);
    return std::min(time, animation->duration);
}

bool TrackEntry::isComplete() const { return animation && !loop && time >= animation->duration; }

void AnimationState::SetData(const SkeletonData* data, std::string owner) {
    data_ = data;
    owner_ = std::move(owner);
    tracks_.clear();
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) {
        log::Error(owner_ + ": track " + std::to_string(track) + " does not exist");
        return nullptr;
    }
    if (!data_) {
        log::Error(owner_ + ": no skeleton data to play \"" + name + "\" from");
        return nullptr;
    }
    const SkeletonAnimation* anim = data_->FindAnimation(name);
    if (!anim) {
        log::Error(owner_ + ": the skeleton \"" + data_->path() + "\" has no animation \"" + name + "\"");
        return nullptr;
    }
    // Reached only once the animation is found, so a failed call leaves the track as it was.
    // Growing can leave null entries below the new one, hence the null tests elsewhere.
    if (tracks_.size() <= size_t(track)) tracks_.resize(size_t(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = anim;
    entry->loop = loop;
    tracks_[size_t(track)] = std::move(entry);
    // The track owns the entry: the pointer survives growth of the vector but dies when the track
    // is replaced or cleared.
    return tracks_[size_t(track)].get();
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)].get();
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && size_t(track) < tracks_.size()) tracks_[size_t(track)].reset();
}

void AnimationState::ClearTracks() { tracks_.clear(); }

void AnimationState::Update(float dt) {
    for (auto& t : tracks_)
        if (t) t->time += dt * t->timeScale;
}

void AnimationState::Apply(SkeletonPose& pose) const {
    if (!data_) return;
    for (const auto& t : tracks_)
        if (t && t->animation) t->animation->Apply(*data_, t->animationTime(), pose);
}

void SkeletonGraphic::VisitFields(FieldVisitor& f) {
    Graphic::VisitFields(f);
    std::shared_ptr<SkeletonData> d = data_;
    f.Asset("skeletonData", d);
    // Only a real change goes through the setter, since that drops the playing tracks.
    if (d != data_) SetSkeletonData(d);
    f.String("startingAnimation", startingAnimation);
    f.Bool("startingLoop", startingLoop);
    f.Float("timeScale", timeScale);
    f.Float("scale", scale);
}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<SkeletonData> data) {
    data_ = std::move(data);
    state_.SetData(data_.get(), DebugName());
}

void SkeletonGraphic::OnCreate() {
    state_.SetData(data_.get(), DebugName());  // the name of the live object, for log lines
    if (data_ && !startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonGraphic::OnFrame(float dt) { state_.Update(dt * timeScale); }

void SkeletonGraphic::UpdatePose() {
    if (!data_) {
        pose_ = {};
        world_.clear();
        return;
    }
    // Starts from the setup pose every time, because keys add to or multiply its values; reusing
    // the last pose would accumulate them.
    pose_ = data_->SetupPose();
    state_.Apply(pose_);
    world_.resize(data_->bones.size());
    // One forward pass is enough because bones come parents first, so a parent's matrix is already
    // computed here.
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const auto& l = pose_.bones[i];
        glm::mat3 local = Affine(l.x, l.y, l.rotation, l.scaleX, l.scaleY);
        int parent = data_->bones[i].parent;
        world_[i] = parent >= 0 ? world_[size_t(parent)] * local : local;
    }
}

const SkeletonPose& SkeletonGraphic::pose() {
    UpdatePose();
    return pose_;
}

glm::mat3 SkeletonGraphic::BoneMatrix(int bone) {
    UpdatePose();
    if (bone < 0 || size_t(bone) >= world_.size()) return glm::mat3(1.0f);
    return world_[size_t(bone)];
}

void SkeletonGraphic::Populate(UIDrawContext& ctx) {
    if (!data_ || !rectTransform()) return;
    UpdatePose();
    const Color base = drawColor();
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        const SkeletonSlot& slot = data_->slots[i];
        if (!slot.spritePath.empty() && !slot.sprite) continue;  // missing picture (logged at load)
        // A negative bone index turns into a huge size_t, so one comparison rejects both ends.
        if (slot.size.x <= 0 || slot.size.y <= 0 || size_t(slot.bone) >= world_.size()) continue;
        glm::mat3 m = world_[size_t(slot.bone)] * Affine(slot.offset.x, slot.offset.y, slot.rotation, 1, 1);
        glm::vec2 h = slot.size * 0.5f;
        const glm::vec2 box[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        glm::vec2 local[4];
        // Scaling after the bone matrix enlarges bone positions and slot offsets along with the
        // picture.
        for (int k = 0; k < 4; ++k) local[k] = glm::vec2(m * glm::vec3(box[k], 1.0f)) * scale;
        glm::vec4 uv = slot.sprite ? slot.sprite->uv() : glm::vec4(0, 0, 1, 1);
        const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
        Color c = MultiplyColor(base, pose_.slotColors[i]);
        ctx.AddQuad(transform(), local, uvs, c, slot.sprite ? slot.sprite->texture().get() : nullptr);
    }
}

}  // namespace engine
