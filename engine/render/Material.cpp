/*
 * Sets up a material's main colour and keeps texture tiling in a sparse map, where a missing entry
 * reads as (1, 1).
 */
#include "engine/render/Material.h"

#include <utility>

namespace engine {

Material::Material(std::string name) : name_(std::move(name)) {
    properties_.SetColor(kMainColor, Color::White());
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    // The map's transparent comparator looks up the view directly; a string is built only for a
    // new entry.
    auto it = textureScales_.find(property);
    if (it == textureScales_.end()) {
        textureScales_.emplace(std::string(property), scale);
    } else {
        it->second = scale;
    }
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    auto it = textureScales_.find(property);
    return it == textureScales_.end() ? Vector2::One() : it->second;
}

}  // namespace engine
