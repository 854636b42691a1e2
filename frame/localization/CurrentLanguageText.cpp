/*
 * Keeps a label showing the name of the current language. Awake finds the label and Start fills
 * it; while the component is registered with a manager, OnLanguageChanged calls Refresh, which
 * reads the current code again and maps it through LanguageName.
 */
#include "frame/localization/CurrentLanguageText.h"

std::string CurrentLanguageText::LanguageName(std::string_view code) {
    // Both Spanish and both Portuguese-speaking codes name their language, not only the bare ones.
    if (code == "DE") return "Deutsch";
    if (code == "IT") return "Italiano";
    if (code == "FR") return "Fran\u00e7ais";
    if (code == "ES" || code == "ES-ES" || code == "ES-419") return "Espa\u00f1ol";
    if (code == "PT" || code == "PT-BR") return "Portugu\u00eas";
    return "English";
}

void CurrentLanguageText::Awake() {
    label_ = GetComponent<engine::Label>();
}

void CurrentLanguageText::OnEnable() {
    if (LocalizationManager* manager = LocalizationManager::instance()) {
        manager->OnLanguageChanged.Register<&CurrentLanguageText::Refresh>(this);
        // Remembered so that OnDisable unregisters from this same manager, even if instance()
        // gives another one by then.
        registeredWith_ = manager;
    }
}

void CurrentLanguageText::Start() {
    Refresh();
}

void CurrentLanguageText::OnDisable() {
    if (LocalizationManager* manager = registeredWith_.Get())
        manager->OnLanguageChanged.Unregister<&CurrentLanguageText::Refresh>(this);
    registeredWith_.Reset();
}

void CurrentLanguageText::Refresh() {
    engine::Label* label = label_.Get();
    LocalizationManager* manager = LocalizationManager::instance();
    // With no label or no manager there is nothing to do, and the shown text stays.
    if (label == nullptr || manager == nullptr) return;
    label->SetText(LanguageName(manager->GetCurrentLanguage()));
}
