// Reading animation documents (engine-internal; pulls in the JSON library: .cpp files only).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class AnimationClip;

namespace anim_detail {
// Throws ResourceError "where: what".
[[noreturn]] void Fail(const std::string& where, const std::string& what);
// Checks the optional "kind" member of a document.
void CheckKind(const nlohmann::json& j, const char* kind, const std::string& where);
std::shared_ptr<AnimationClip> ClipFromJson(const nlohmann::json& j, const std::string& where,
                                            const std::string& defaultName);
}  // namespace anim_detail

}  // namespace engine
