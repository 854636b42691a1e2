#include "engine/render/Material.h"

#include <utility>

namespace engine {

Material::Material(std::string name) : name_(std::move(name)) {
    colors_.emplace(std::string(kMainColor), Color::White());
}

namespace {

// Setting a property adds it or replaces its value.
template <class Map, class Value>
void Put(Map& map, std::string_view property, const Value& value) {
    auto it = map.find(property);
    if (it == map.end()) {
        map.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

template <class Map, class Value>
Value Get(const Map& map, std::string_view property, const Value& missing) {
    auto it = map.find(property);
    return it == map.end() ? missing : it->second;
}

}  // namespace

void Material::SetColor(std::string_view property, Color color) {
    Put(colors_, property, color);
}

Color Material::GetColor(std::string_view property) const {
    return Get(colors_, property, Color::Clear());
}

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}

float Material::GetFloat(std::string_view property) const {
    return Get(floats_, property, 0.0f);
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Put(textureScales_, property, scale);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    return Get(textureScales_, property, Vector2::One());
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end() || floats_.find(property) != floats_.end();
}

}  // namespace engine
