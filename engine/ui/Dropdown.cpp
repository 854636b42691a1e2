/*
 * Keeps a chosen index into a list of strings and builds the visible rows on demand. New values
 * pass through Clamp before they are stored, then the caption is refreshed; Set raises the event
 * last, when value and caption already agree. Show makes a fresh row for each entry, and Hide
 * destroys the rows and deactivates the list object. The caption, list and rows are held through
 * Ref and looked up at each use, with a null result skipped.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Clamp reads options_, so the new entries must be in place first. A value of 4 with three new
    // entries becomes 2.
    value_ = Clamp(value_);
    // Existing rows carry the old texts and indices, so an open list is rebuilt.
    if (IsExpanded()) Show();
    RefreshShownValue();
}

int Dropdown::Clamp(int index) const {
    // Without this, the upper bound would be -1, below the lower one, which std::clamp does not
    // permit.
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int index, bool notify) {
    const int clamped = Clamp(index);
    // Compared after clamping: with three entries and a value of 2, SetValue(10) counts as no
    // change.
    const bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    if (notify && changed) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (Label* caption = captionText_.Get())
        caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::SetCaptionText(Label* label) {
    captionText_ = label;
    RefreshShownValue();
}

void Dropdown::SetList(GameObject* list) {
    // The rows were made under the old list, so they go before it is replaced.
    ClearRows();
    list_ = list;
    if (list) list->SetActive(false);
}

bool Dropdown::IsExpanded() const {
    const GameObject* list = list_.Get();
    return list != nullptr && list->activeSelf();
}

void Dropdown::ClearRows() {
    for (Ref<GameObject>& row : rows_)
        if (GameObject* go = row.Get()) Destroy(go);
    rows_.clear();
}

void Dropdown::Show() {
    GameObject* list = list_.Get();
    if (!list) return;
    ClearRows();
    auto* listRect = RectTransform::Ensure(list);
    const float width = listRect->sizeDelta().x;
    // Captured by the row listeners in place of a raw pointer, so a click can check that the
    // dropdown still exists.
    const Ref<Dropdown> self(this);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject* row = GameObject::Create("Row" + std::to_string(i), list->transform());
        auto* rect = RectTransform::Ensure(row);
        // Offsets run down from the list's top centre: with a row height of 90, the first three
        // are -45, -135 and -225.
        rect->SetRect({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -rowHeight_ * (static_cast<float>(i) + 0.5f)},
                      {width, rowHeight_});
        auto* background = row->AddComponent<Image>();
        background->SetColor(i == static_cast<std::size_t>(value_) ? Color{0.85f, 0.9f, 1.0f, 1.0f}
                                                                   : Color{1.0f, 1.0f, 1.0f, 1.0f});
        auto* button = row->AddComponent<Button>();
        button->SetTargetGraphic(background);
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (Dropdown* dropdown = self.Get()) {
                // The list closes before the value changes, so onValueChanged listeners find it
                // closed. The captured index still holds after the rows are cleared, as it is a
                // copy.
                dropdown->Hide();
                dropdown->SetValue(index);
            }
        });
        GameObject* text = GameObject::Create("Text", row->transform());
        RectTransform::Ensure(text)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto* label = text->AddComponent<Label>();
        if (const Label* caption = captionText_.Get()) {
            label->SetFontSize(caption->fontSize());
        }
        label->SetColor(Color{0.1f, 0.1f, 0.2f, 1.0f});
        label->SetAlignment(Label::Alignment::Center);
        // Leaves the row's background image, not the text, to take the pointer hits.
        label->SetRaycastTarget(false);
        label->SetText(options_[i]);
        rows_.emplace_back(row);
    }
    list->SetActive(true);
}

void Dropdown::Hide() {
    ClearRows();
    if (GameObject* list = list_.Get()) list->SetActive(false);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    // A disabled dropdown ignores clicks, so an open list is closed here.
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine
