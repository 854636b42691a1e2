/*
 * Moves a content rectangle against a view in answer to drags, the wheel and normalized positions
 * set from code. UpdateBounds measures both rectangles in the view's local space and caches them;
 * CalculateOffset reads that cache, so the bounds must be refreshed first. Drag and wheel events
 * place the content directly, while LateUpdate runs the spring-back and the glide, measures the
 * speed of a drag and raises onValueChanged. The velocity and the dragging and scrolling flags
 * carry state from the events to that step.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool NonZero(Vector2 v) {
    return v.x != 0.0f || v.y != 0.0f;
}

bool Differs(Vector2 a, Vector2 b) {
    return a.x != b.x || a.y != b.y;
}

bool IsLeft(const PointerEventData& e) {
    return e.button == PointerEventData::InputButton::Left;
}

}  // namespace

// Turns a distance past the edge into the shorter distance shown, which approaches the view size
// as the pull grows. For 100 past the edge of a 200 view: 100 * 0.55 / 200 = 0.275, and (1 - 1 /
// 1.275) * 200 is about 43. The sign of the input is kept.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0.0f)) return 0.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}

// Without a viewport the scroll rect's own rectangle serves as the view.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return RectTransform::Ensure(gameObject());
}

// Pending layout may still change the content's size, and bounds measured before it would be out
// of date.
void ScrollRect::EnsureLayoutHasRebuilt() const {
    if (UiSystem* ui = UiSystem::Current(); ui && ui->HasPendingLayout()) ui->RebuildLayouts();
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    const Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    RectTransform* content = content_.Get();
    if (!content) {
        contentBounds_ = {};
        return;
    }
    view->ForceUpdateRectTransforms();
    Vector2 min(Mathf::Infinity, Mathf::Infinity), max(-Mathf::Infinity, -Mathf::Infinity);
    // The corners go through world space into the view's space, so content that is scaled or
    // rotated is measured by the upright box around it.
    for (const Vector3& corner : content->GetWorldCorners()) {
        Vector3 p = view->InverseTransformPoint(corner);
        min = Vector2::Min(min, {p.x, p.y});
        max = Vector2::Max(max, {p.x, p.y});
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    Vector2 size = max - min;
    Vector2 centre = (min + max) * 0.5f;
    const Vector2 pivot = content->pivot();
    const Vector2 excess = viewBounds_.size() - size;
    // Example: a view from -50 to 50 and content from -10 to 50 with pivot y 1. The excess is 40,
    // the centre moves from 20 to 0 and the bounds become -50 to 50, so content resting at its
    // pivot's side needs no correction.
    if (excess.x > 0.0f) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0.0f) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the extra move that closes a gap between content and view after the content has moved by
// delta, or zero on an axis without a gap. With a view from 0 to 100 and content from 10 to 210,
// minOffset is -10 and the content has to go back by 10. Gaps within 0.001 are ignored, so
// rounding does not start a correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta;
    Vector2 max = contentBounds_.max + delta;
    if (horizontal_) {
        const float maxOffset = viewBounds_.max.x - max.x;
        const float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        const float maxOffset = viewBounds_.max.y - max.y;
        const float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    // An axis that does not scroll keeps its present value whatever the caller asks for.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (Differs(position, current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// 0 means the left edges meet and 1 the right edges. A view from 0 to 100 over content from -50 to
// 250 gives 50 / 200 = 0.25. Content no wider than the view has no range to divide by, so the
// answer is then 0 or 1.
float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    const float contentWidth = contentBounds_.size().x, viewWidth = viewBounds_.size().x;
    if (contentWidth <= viewWidth || Mathf::Approximately(contentWidth, viewWidth))
        return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    return (viewBounds_.min.x - contentBounds_.min.x) / (contentWidth - viewWidth);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    const float contentHeight = contentBounds_.size().y, viewHeight = viewBounds_.size().y;
    if (contentHeight <= viewHeight || Mathf::Approximately(contentHeight, viewHeight))
        return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / (contentHeight - viewHeight);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

// The reverse of the normalized getters. For value 0.25, a view starting at 0 and 200 hidden
// units, the content's minimum has to be at -50. The value is not limited to 0 to 1. A real move
// also stops the glide on that axis, which would otherwise carry the content away from the place
// asked for.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    const float wantedMin = viewBounds_.min[axis] - value * hidden;
    const float move = wantedMin - contentBounds_.min[axis];
    if (std::fabs(move) > 0.01f) {
        Vector2 position = content->anchoredPosition();
        position[axis] += move;
        content->SetAnchoredPosition(position);
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

// Pressing stops a glide at once, before it is known whether a drag will follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (IsLeft(eventData)) velocity_ = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsLeft(eventData) || !isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2::Zero();
    RectTransformUtility::ScreenPointToLocalPoint(viewRect(), eventData.position, pointerStartLocalCursor_);
    // OnDrag measures from these two starting points instead of adding up steps, so corrections
    // made at an edge do not build up during the drag.
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !IsLeft(eventData) || !isActiveAndEnabled() || !content_) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPoint(viewRect(), eventData.position, localCursor)) return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (localCursor - pointerStartLocalCursor_);
    // The offset first brings the content back to the edge. Elastic movement then gives part of it
    // back: pulled 100 too far in a 200 view, the offset is -100, the rubber term about -43, and
    // the content rests about 43 past the edge.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (IsLeft(eventData)) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content_) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.0f;  // wheel up shows what is above: the content moves down
    // With one scrolling axis, the stronger of the two wheel directions drives it, so a sideways
    // wheel can also move a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may be scrolled past its edge here; LateUpdate draws it back.
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// Stores the cached bounds as they are, so UpdateBounds must have run since the last change.
void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2::Zero();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

void ScrollRect::Awake() {
    RectTransform::Ensure(gameObject());
}

// Clears the motion so that enabling the object again does not resume an old drag or glide.
void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = Vector2::Zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());
    // Speeds are divided by dt below, so a frame without elapsed time moves nothing.
    if (dt > 0.0f) {
        if (!dragging_ && (NonZero(offset) || NonZero(velocity_))) {
            Vector2 position = content->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = velocity_[axis];
                    // In a frame with wheel input the spring is three times slower, so it works
                    // less against the scrolling.
                    const float smoothTime = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                    position[axis] = Mathf::SmoothDamp(content->anchoredPosition()[axis],
                                                       content->anchoredPosition()[axis] + offset[axis],
                                                       speed, smoothTime, Mathf::Infinity, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // The rate is the share of speed left after one second, which makes the
                    // slowdown independent of the frame rate: a rate of 0.25 over half a second
                    // leaves 0.5. Below one unit per second the glide ends instead of creeping on.
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0.0f;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                offset = CalculateOffset(position - content->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        // While dragging, the speed is taken from the content's movement since the stored position
        // and blended in, 20% at a dt of 0.02. This smoothed value is what the glide starts from
        // on release.
        if (dragging_ && inertia_) {
            const Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
        }
    }
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        Differs(content->anchoredPosition(), prevPosition_)) {
        // The state is stored before the listeners run, so content moved by a listener counts as a
        // change in the next frame. The first update reports too, as nothing has been stored yet.
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
    }
    scrolling_ = false;
}

}  // namespace engine
