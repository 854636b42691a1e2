#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

// Inside the options screen: the terms, privacy and FAQ pages in the browser, the consent choices again,
// and the deletion of the account (asked first). Whatever the deletion's outcome the game reboots; a failed
// deletion says so first and reboots on OK.
class LegalPopup : public engine::Behaviour {
public:
    static constexpr const char* TermsPath = "/terms-of-service";
    static constexpr const char* PrivacyPath = "/privacy-policy";
    static constexpr const char* FaqPath = "/faq";
    static constexpr const char* DeleteFailedText = "ERROR_DELETE_PROFILE";

    // Scene data: the root, and the sites (settings: the maker's for terms and privacy, the game's for the
    // FAQ).
    engine::Ref<engine::GameObject> container;
    std::string makerSite;
    std::string gameSite;

    void Show();
    void Hide();
    void OnTosClick();
    void OnPpClick();
    void OnFAQ();
    void OnCmpClick();
    void OnDeleteClick();

    bool IsDeleting() const { return deleting_; }

    // The sites from the shipped settings file, each replaced by its environment variable when that is set
    // (GAME_MAKER_SITE, GAME_SITE).
    static void LoadSites(std::string& maker, std::string& game);

private:
    engine::Routine DeleteAndWait();
    static void Open(const std::string& site, const char* path);

    bool deleting_ = false;
};

// Inside the options screen: shows and hides its content.
class AboutPopup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> container;

    void Show() {
        if (engine::GameObject* go = container.Get()) go->SetActive(true);
    }
    void Hide() {
        if (engine::GameObject* go = container.Get()) go->SetActive(false);
    }
};
