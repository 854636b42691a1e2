#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

// Sets the named colour properties of every renderer's material to its main colour with the alpha replaced:
// the fades of the hoops and the targets.
inline void SetMaterialsAlpha(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                              const std::array<std::string, 2>& names, float alpha) {
    for (const auto& ref : renderers) {
        engine::MeshRenderer* renderer = ref.Get();
        if (renderer == nullptr) continue;
        engine::Material& material = renderer->material();
        engine::Color color = material.color();
        color.a = alpha;
        for (const std::string& name : names) material.SetColor(name, color);
    }
}
