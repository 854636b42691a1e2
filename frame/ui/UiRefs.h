#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Label.h"

// Changes to the scene objects a screen refers to that skip a reference left unset in its scene.
namespace ui_refs {

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

inline void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.Get()) l->SetText(text);
}

// Hidden and at scale 0, ready to pop in.
inline void HideAtScaleZero(engine::GameObject* object) {
    if (object == nullptr) return;
    object->SetActive(false);
    object->transform()->SetLocalScale(engine::Vector3::Zero());
}

}  // namespace ui_refs
