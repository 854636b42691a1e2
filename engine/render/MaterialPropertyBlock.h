#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// Per-renderer overrides of material properties that leave the material itself (and every other renderer
// sharing it) untouched. A renderer copies the block when it is set; change a copy and set it again.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, Color color) { properties_.SetColor(property, color); }
    Color GetColor(std::string_view property) const { return properties_.GetColor(property); }
    void SetFloat(std::string_view property, float value) { properties_.SetFloat(property, value); }
    float GetFloat(std::string_view property) const { return properties_.GetFloat(property); }
    bool HasProperty(std::string_view property) const { return properties_.HasProperty(property); }
    bool isEmpty() const { return properties_.empty(); }
    void Clear() { properties_.Clear(); }
    friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

private:
    ShaderProperties properties_;
};

}  // namespace engine
