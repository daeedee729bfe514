// Material copies and texture properties (loading lives with the loaders).
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

// The fields are copied by hand, so one added to Material must be added here too. The copy has its
// own maps, but the Texture objects in them stay shared.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = color;
    m->mainTexture = mainTexture;
    m->textures = textures;
    m->floats = floats;
    m->name = name + " (Instance)";
    return m;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> t) {
    // GetTexture answers "_MainTex" from mainTexture alone, so this must be set, before t is moved
    // away.
    if (property == "_MainTex") mainTexture = t;
    textures[property] = std::move(t);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
}

}  // namespace engine
