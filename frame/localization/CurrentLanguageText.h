#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizationManager.h"

// Shows the name of the current language on the label beside it, at start and after every change.
class CurrentLanguageText : public engine::Behaviour {
public:
    // The name shown for a language code; "English" for codes without a name of their own.
    static std::string LanguageName(std::string_view code);

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Label> label_;
    engine::Ref<LocalizationManager> registeredWith_;
};
