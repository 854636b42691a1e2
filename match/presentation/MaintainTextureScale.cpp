/*
 * Sets the main texture's x tiling from the object's current local x scale, with y fixed at 1.
 */
#include "match/presentation/MaintainTextureScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

void MaintainTextureScale::Start() {
    _rend.Reset();
    // The base is one, not the object's own scale, so an object that starts 3 wide tiles 3 times.
    initialScale = engine::Vector3::One();
}

void MaintainTextureScale::Update() {
    if (!_rend) _rend = GetComponent<engine::Renderer>();
    engine::Renderer* renderer = _rend.Get();
    // A zero base width would divide by zero below.
    if (renderer == nullptr || initialScale.x == 0.0f) return;
    renderer->sharedMaterial()->SetMainTextureScale({transform()->localScale().x / initialScale.x, 1.0f});
}
