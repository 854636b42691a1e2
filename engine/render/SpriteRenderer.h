#pragma once

#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// A flat picture in the world: which sprite (by id) and the colour it is tinted with.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string spriteId) { sprite_ = std::move(spriteId); }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    std::string sprite_;
    Color color_ = Color::White();
};

}  // namespace engine
