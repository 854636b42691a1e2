#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizationManager.h"

// Drives the label on the same object from a text id: shows its text in the current language, formatted
// with `parameters` and upper-cased when asked, and refreshes when the texts load or the language changes.
// A missing id keeps the label's text; a text that cannot be formatted blanks it.
class LocalizedText : public engine::Behaviour {
public:
    bool useTextId = true;
    std::string textId = "[Localized Text]";
    bool isUppercase = false;
    bool useParams = false;
    std::vector<std::string> parameters;

    void UpdateString();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLanguageChanged() { UpdateString(); }

    engine::Ref<engine::Label> _text;
    engine::Ref<LocalizationManager> registeredWith_;
};

// Upper case of a text for display: ASCII and the accented Latin letters of the game's languages.
std::string ToDisplayUpper(const std::string& text);
