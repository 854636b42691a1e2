/*
 * Puts languageName on the child label at start and passes languageCode to the manager's
 * ChangeLocale when the language is selected.
 */
#include "frame/localization/Locale.h"

#include "frame/localization/LocalizationManager.h"

void Locale::Awake() {
    label_ = GetComponentInChildren<engine::Label>(true);
}

void Locale::Start() {
    if (engine::Label* label = label_.Get()) label->SetText(languageName);
}

void Locale::SelectLanguage() {
    if (LocalizationManager* manager = LocalizationManager::instance()) manager->ChangeLocale(languageCode);
}
