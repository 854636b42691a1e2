#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A choice among text entries. The caption shows the chosen entry; a tap opens the list (the list object,
// hidden until then), one tappable row per entry made under it; a row's tap chooses it and closes the list,
// and a tap on the dropdown while open closes it. The value is an index, kept within the entries (0 when
// there are none). onValueChanged is raised only when the value changes and only through SetValue or a row;
// SetValueWithoutNotify and SetOptions never raise it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    UiEvent<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    // Replaces the entries; the value is kept within them, without the event.
    void SetOptions(std::vector<std::string> options);
    int value() const { return value_; }
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    // The caption again from the entry chosen (after the entries' texts changed).
    void RefreshShownValue();

    Label* captionText() const { return captionText_.Get(); }
    void SetCaptionText(Label* label);
    // The list's root: the rows are made under it, one below the other from its top, each rowHeight high.
    GameObject* list() const { return list_.Get(); }
    void SetList(GameObject* list);
    float rowHeight() const { return rowHeight_; }
    void SetRowHeight(float height) { rowHeight_ = height; }

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The rows while the list is open, in entry order.
    const std::vector<Ref<GameObject>>& rows() const { return rows_; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    int Clamp(int index) const;
    void ClearRows();

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Label> captionText_;
    Ref<GameObject> list_;
    float rowHeight_ = 90.0f;
    std::vector<Ref<GameObject>> rows_;
};

}  // namespace engine
