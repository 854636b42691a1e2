/*
 * Derives one visual state from interaction flags and paints it on a target graphic. Pointer and
 * selection handlers, setters and lifecycle hooks change a field and then call RefreshTransition,
 * which works the state out afresh through currentSelectionState and applies a tint or an override
 * sprite. The state itself is not stored, so code that changes one of its inputs has to refresh
 * for the change to show. Selecting goes through the event system; hasSelection_ follows in
 * OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Resets both things a transition can write, the renderer colour and the override sprite,
// whichever was in use. Null is accepted, and a graphic that is not an Image gets only its colour
// reset.
void ClearLook(Graphic* g) {
    if (!g) return;
    g->SetRendererColor(Color::White());
    if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite(Sprite{});
}

}  // namespace

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Gives up the selection only if the event system still points at this object, so another
    // object's selection is left alone. interactable_ is already false here, so a refresh from
    // OnDeselect yields Disabled.
    if (!value && hasSelection_)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    RefreshTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTransition(Transition transition) {
    if (transition_ == transition) return;
    // Has to come before RefreshTransition, or it would wipe the new look. Without it a tint would
    // remain after switching to SpriteSwap, which writes only the sprite.
    ClearLook(targetGraphic());
    transition_ = transition;
    RefreshTransition();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (targetGraphic_.Get() == graphic) return;
    // targetGraphic() must still return the old graphic here; after the assignment below, its tint
    // or sprite could no longer be reached.
    ClearLook(targetGraphic());
    targetGraphic_ = graphic;
    RefreshTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshTransition();
}

void Selectable::SetSpriteState(const SpriteState& state) {
    spriteState_ = state;
    RefreshTransition();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A held control that is refused interaction is
    // Disabled, a selected one being held is Pressed, and a selected one under the pointer stays
    // Selected instead of Highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshTransition() {
    Graphic* target = targetGraphic();
    if (!target) return;
    const SelectionState state = currentSelectionState();
    switch (transition_) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            Color tint = colors_.normalColor;
            switch (state) {
                case SelectionState::Normal:
                    tint = colors_.normalColor;
                    break;
                case SelectionState::Highlighted:
                    tint = colors_.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    tint = colors_.pressedColor;
                    break;
                case SelectionState::Selected:
                    tint = colors_.selectedColor;
                    break;
                case SelectionState::Disabled:
                    tint = colors_.disabledColor;
                    break;
            }
            // The multiplier scales alpha as well as the colour channels: the default disabled
            // alpha of about 0.502 becomes about 0.251 with a multiplier of 0.5.
            const float m = colors_.colorMultiplier;
            target->CrossFadeColor(Color(tint.r * m, tint.g * m, tint.b * m, tint.a * m),
                                   colors_.fadeDuration, true, true);
            break;
        }
        case Transition::SpriteSwap: {
            auto* image = dynamic_cast<Image*>(target);
            if (!image) break;
            // Stays empty for Normal, which takes the override off. A state whose sprite was never
            // set passes the same empty sprite and so looks like Normal.
            Sprite sprite;
            switch (state) {
                case SelectionState::Normal:
                    break;
                case SelectionState::Highlighted:
                    sprite = spriteState_.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sprite = spriteState_.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sprite = spriteState_.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sprite = spriteState_.disabledSprite;
                    break;
            }
            image->SetOverrideSprite(sprite);
            break;
        }
    }
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The press is recorded even when interaction is refused; currentSelectionState hides it
    // behind Disabled for as long as the refusal lasts.
    if (IsInteractable()) Select();
    pointerDown_ = true;
    RefreshTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    RefreshTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshTransition();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    RefreshTransition();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    RefreshTransition();
}

void Selectable::Awake() {
    RectTransform::Ensure(gameObject());
    // A graphic assigned before Awake is kept; the one on this object is only the default.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    RefreshTransition();
}

void Selectable::OnDisable() {
    // A disabled control may miss the matching up, exit or deselect event. Clearing the flags
    // keeps OnEnable from painting a stale Pressed or Highlighted look.
    pointerDown_ = false;
    pointerInside_ = false;
    hasSelection_ = false;
    RefreshTransition();
}

}  // namespace engine
