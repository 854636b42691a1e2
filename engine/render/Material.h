#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// Render state of a surface: a name, named colour and float properties and the tiling of named textures.
// "_Color" is the main colour (a new material has it, white); "_MainTex" is the main texture, whose
// tiling scale starts at (1, 1) like every texture's.
class Material {
public:
    explicit Material(std::string name = "Default-Material");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color color) { SetColor(kMainColor, color); }

    // Setting a property adds it. Reading one the material lacks gives clear black (colours) or 0 (floats).
    void SetColor(std::string_view property, Color color) { properties_.SetColor(property, color); }
    Color GetColor(std::string_view property) const { return properties_.GetColor(property); }
    void SetFloat(std::string_view property, float value) { properties_.SetFloat(property, value); }
    float GetFloat(std::string_view property) const { return properties_.GetFloat(property); }
    bool HasProperty(std::string_view property) const { return properties_.HasProperty(property); }

    Vector2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

private:
    std::string name_;
    ShaderProperties properties_;
    std::map<std::string, Vector2, std::less<>> textureScales_;
};

}  // namespace engine
