/*
 * Fits a root screen-space canvas to the screen and finds the root of nested ones. Enabling the
 * canvas, or changing its render mode or scale factor, leads to UpdateRootRect, which settles the
 * factor first and then derives size, scale, rotation and position from it. scaleFactor_ holds the
 * requested factor, while appliedScaleFactor_ holds the one last put to use, which nested canvases
 * read from their root.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool Usable(float factor) {
    return std::isfinite(factor) && factor > 0.0f;
}

bool Differs(Vector3 a, Vector3 b) {
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

bool Differs(Vector2 a, Vector2 b) {
    return a.x != b.x || a.y != b.y;
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdateRootRect();
}

float Canvas::scaleFactor() const {
    if (isRootCanvas()) return appliedScaleFactor_;
    Canvas* root = rootCanvas();
    return root ? root->appliedScaleFactor_ : appliedScaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    if (!Usable(factor)) return;
    scaleFactor_ = factor;
    UpdateRootRect();
}

// Only enabled canvases above count, so disabling the last enabled one above makes a nested canvas
// a root.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // There is no early exit: each enabled canvas found higher up replaces the one before, so the
    // topmost wins. With none above, the canvas itself is the result.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Ensure(gameObject());
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Current()) ui->UpdateCanvases();
}

void Canvas::UpdateRootRect() {
    if (!gameObject() || IsDestroying()) return;
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    const Vector2 screen(static_cast<float>(Device::ScreenWidth()),
                         static_cast<float>(Device::ScreenHeight()));
    float factor = scaleFactor_;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        factor = scaler->ComputeScaleFactor(screen);
    // Keeps the division below away from zero and non-finite factors.
    if (!Usable(factor)) factor = 1.0f;
    appliedScaleFactor_ = factor;

    RectTransform* rt = rectTransform();
    // A 1920x1080 screen at factor 2 gives a 960x540 rectangle, which the scale of 2 set below
    // brings back to 1920x1080 pixels.
    const Vector2 size = screen / factor;
    // The setters run only on a difference, so the call made each frame leaves a rectangle that
    // already fits untouched.
    if (Differs(rt->anchorMin(), Vector2::Zero()) || Differs(rt->anchorMax(), Vector2::Zero()) ||
        Differs(rt->pivot(), Vector2(0.5f, 0.5f)) || Differs(rt->sizeDelta(), size)) {
        rt->SetPivot({0.5f, 0.5f});
        rt->SetRect(Vector2::Zero(), Vector2::Zero(), rt->anchoredPosition(), size);
    }
    const Vector3 scale(factor, factor, factor);
    if (Differs(rt->localScale(), scale)) rt->SetLocalScale(scale);
    if (!(rt->localRotation() == Quaternion::Identity())) rt->SetLocalRotation(Quaternion::Identity());
    const Vector3 centre(screen.x / 2.0f, screen.y / 2.0f, 0.0f);
    // The pivot, size and scale may just have changed, so the rectangle is brought up to date
    // before its position is compared.
    rt->ForceUpdateRectTransforms();
    if (Differs(rt->position(), centre)) rt->SetPosition(centre);
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
}

void Canvas::OnEnable() {
    UiSystem::Require().RegisterCanvas(this);
    EventSystem::current();  // a canvas is all it takes for the UI to receive pointer events
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->UnregisterCanvas(this);
}

}  // namespace engine
