#include "engine/render/Material.h"

#include <utility>

namespace engine {

Material::Material(std::string name) : name_(std::move(name)) {
    properties_.SetColor(kMainColor, Color::White());
}

}  // namespace engine
