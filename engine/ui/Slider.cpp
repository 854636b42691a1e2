/*
 * Keeps a value inside its limits and mirrors it in the anchors of a fill and a handle rectangle.
 * Value changes from code and from the pointer meet in Set, which clamps, stores, redraws and then
 * notifies. On the pointer path OnPointerDown fixes grabOffset_, and UpdateDrag turns screen
 * positions into a normalized value using that offset, so a drag depends on the press before it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// Null when there is no rectangle or its parent is not a RectTransform. Callers take that as
// having no area to place anchors in or measure against.
RectTransform* ParentRect(const RectTransform* rect) {
    return rect ? dynamic_cast<RectTransform*>(rect->parent()) : nullptr;
}

}  // namespace

// The result indexes Vector2 components: 0 is x, 1 is y.
int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverse() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::SetMinValue(float value) {
    if (value == minValue_) return;
    minValue_ = value;
    // Set returns early when the stored value still fits, yet its place between the limits has
    // moved, hence the separate redraw. With value 5, raising the maximum from 10 to 20 moves the
    // handle from 0.5 to 0.25.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (value == maxValue_) return;
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (value == wholeNumbers_) return;
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

// NaN becomes the minimum. It would fail both range comparisons and be stored, and the equality
// test in Set could then never match it.
float Slider::ClampValue(float value) const {
    // The minimum is checked first: while the limits are crossed (one set, the other not yet) the value
    // waits at the minimum.
    float v = std::isnan(value) || value < minValue_ ? minValue_ : value > maxValue_ ? maxValue_ : value;
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = ClampValue(value);
    // Compares after clamping, so setting 12 on a slider already at its maximum of 10 notifies
    // nobody. Value and visuals are updated before the event, so listeners see the new state.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::Clamp01(Mathf::InverseLerp(minValue_, maxValue_, value_));
}

void Slider::SetNormalizedValue(float value) {
    // Goes through the clamping and rounding of SetValue: with limits 0 to 10 and wholeNumbers,
    // 0.33 gives 3.3 and is stored as 3, so the handle snaps.
    SetValue(Mathf::Lerp(minValue_, maxValue_, value));
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect_.Get(); fill && ParentRect(fill)) {
        Vector2 anchorMin = Vector2::Zero(), anchorMax = Vector2::One();
        auto* image = fill->gameObject()->GetComponent<Image>();
        // A filled image shows the value through its fill amount, so its anchors keep spanning the
        // whole parent.
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (reverse()) {
            // Reversed fills grow from the far edge: n = 0.25 spans anchors 0.75 to 1.
            anchorMin[a] = 1.0f - n;
        } else {
            anchorMax[a] = n;
        }
        fill->SetRect(anchorMin, anchorMax, fill->anchoredPosition(), fill->sizeDelta());
    }
    if (RectTransform* handle = handleRect_.Get(); handle && ParentRect(handle)) {
        Vector2 anchorMin = Vector2::Zero(), anchorMax = Vector2::One();
        // Equal anchors pin the handle to one point along the axis, while across it the anchors
        // span the parent.
        anchorMin[a] = anchorMax[a] = reverse() ? 1.0f - n : n;
        handle->SetRect(anchorMin, anchorMax, handle->anchoredPosition(), handle->sizeDelta());
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle's parent is the track, with the fill's parent as fallback. A track without length
    // is rejected below because its size is the divisor.
    RectTransform* area = ParentRect(handleRect_.Get());
    if (!area) area = ParentRect(fillRect_.Get());
    const int a = axis();
    if (!area || area->rect().size()[a] <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPoint(area, eventData.position, local)) return;
    // Measures from the area's corner instead of its pivot. On a track 200 long, 60 from the
    // corner with no grab offset gives 0.3, or 0.7 when reversed.
    local -= area->rect().position();
    const float v = Mathf::Clamp01((local - grabOffset_)[a] / area->rect().size()[a]);
    SetNormalizedValue(reverse() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // Tested before the base call, which would otherwise record a press even on a control that
    // refuses interaction.
    if (!isActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left)
        return;
    Selectable::OnPointerDown(eventData);
    // An offset left from an earlier handle grab would shift a press on the track.
    grabOffset_ = Vector2::Zero();
    RectTransform* handle = handleRect_.Get();
    if (handle && ParentRect(handle) &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition)) {
        // Grabbing the handle keeps it under the finger instead of jumping its centre there.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPoint(handle, eventData.pressPosition, local))
            grabOffset_ = local;
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets even a small movement count as a drag, so fine adjustments are not swallowed.
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left)
        return;
    UpdateDrag(eventData);
}

}  // namespace engine
