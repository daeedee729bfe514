/*
 * Registers one loader per media type, each turning a file into its object; three of them share
 * the ending .json, so the template type is what sets them apart.
 */
#include "engine/audio/MediaLoaders.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/VideoClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

namespace engine {

void RegisterMediaLoaders(Engine&, Resources& resources) {
    resources.RegisterLoader<AudioClip>({".wav"}, [](const std::string& file, const std::string&) {
        return AudioClip::LoadWav(file);
    });
    resources.RegisterLoader<AnimationClip>({".json"}, [](const std::string& file, const std::string&) {
        return AnimationClip::FromText(Resources::ReadFile(file), file);
    });
    // resources is captured by reference and handed on to FromText, so it must still exist
    // whenever this loader runs.
    resources.RegisterLoader<AnimatorController>({".json"}, [&resources](const std::string& file, const std::string&) {
        return AnimatorController::FromText(Resources::ReadFile(file), file, resources);
    });
    resources.RegisterLoader<VideoClip>({".json"}, [&resources](const std::string& file, const std::string&) {
        return VideoClip::FromText(Resources::ReadFile(file), file, resources);
    });
}

}  // namespace engine
