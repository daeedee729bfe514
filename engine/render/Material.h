// Material: how a surface is drawn: a shader kind, a colour, a main texture, named texture and
// number properties. Materials load from documents "X.mat.json" (path "Materials/.../X"):
//   { "shader": "Lit", "color": "#FFAA00", "mainTexture": "Textures/Wood", "textures": {"_ShadowTex": "..."},
//     "floats": {"_Glossiness": 0.5} }
// A renderer's own material is a copy made on first change (MeshRenderer::material()), so that
// other users of the shared one are untouched.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/core/Color.h"

namespace engine {

class Texture;

enum class ShaderKind { Lit, Unlit, Transparent, UnlitTransparent };

class Material final : public Resource {
public:
    Material() = default;
    ShaderKind shader = ShaderKind::Lit;
    Color color;
    std::shared_ptr<Texture> mainTexture;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, float> floats;
    std::string name;

    std::shared_ptr<Material> Clone() const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
};

}  // namespace engine
