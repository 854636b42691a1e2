#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/widgets/AnimatedToggle.h"
#include "menus/options/LegalPopup.h"
#include "online/models/RequestRecords.h"

// The options screen: version, graphics quality, language, sound, music, metric units, the two
// notification groups, the name, the platform sign-in, the account id and the legal and about popups. Every
// control acts at once. A language the backend refuses stays changed locally, with the backend's message
// (shown as written). The sign-in is waited for only so long, then counts as failed; a permission answer
// that comes after the screen has gone changes nothing.
class OptionsUIPanel : public BaseUIPanel {
public:
    static constexpr const char* connectText = "Connect with fake id";
    // Language code -> dropdown index, in dropdown order.
    static const std::vector<std::string> LanguageCodes;
    static int LanguageIndex(const std::string& code);

    // Scene data.
    engine::Ref<engine::Dropdown> resolutionDropdown;
    engine::Ref<engine::Dropdown> languageDropdown;
    engine::Ref<AnimatedToggle> soundToggle;
    engine::Ref<AnimatedToggle> musicToggle;
    engine::Ref<AnimatedToggle> metricToggle;
    engine::Ref<AnimatedToggle> bagsNotificationToggle;
    engine::Ref<AnimatedToggle> tournamentsNotificationToggle;
    engine::Ref<engine::Label> azureIdTextRef;
    engine::Ref<engine::Label> versionTextRef;
    std::vector<engine::Ref<engine::Label>> connectTextRefsList;
    engine::Ref<LegalPopup> legalPopup;
    engine::Ref<AboutPopup> aboutPopup;
    engine::Ref<engine::LayoutGroup> optionsContainerLayout;
    std::string notificationPermissionBlockedError =
        "You have denied the notification permission. Please enable it from application settings";
    // Unscaled seconds the platform sign-in may take.
    float signInTimeoutSeconds = 30.0f;

    void Init(UIPanelOptionsPtr options) override;

    void OnRenderScaleChange(int index);
    void OnLanguageChange(int index);
    void OnSoundToggle(bool on);
    void OnMusicToggle(bool on);
    void OnMetricSystemToggle(bool on);
    void OnDrawLineToggle(bool on);
    void OnFramerateDropdownChange(int index) { (void)index; }
    void OnBagNotificationToggle(bool on);
    void OnTournamentNotificationToggle(bool on);
    void OpenChangeNamePopup();
    void OnConnectButtonPressed();
    void CopyAzureId();
    void ShowLegalPopup();
    void ShowAboutPopup();

    void RefreshConnectLabel();
    bool IsSigningIn() const { return signingIn_; }

private:
    void FillQualityEntries();
    void CheckNotificationStatusAndAllowToggle(bool on, AnimatedToggle* toggle, const char* key);
    engine::Routine ChangeLanguageAsync(std::string code);
    engine::Routine SignIn();
    engine::Routine RebuildLayoutAtEndOfFrame();

    bool signingIn_ = false;
};

// On the connect button: keeps it only when the sign-in manager exists and signs in with this type.
class ConnectButtonEnableRule : public engine::Behaviour {
public:
    using SnsType = Online::Server::Models::SnsType;
    SnsType snsType = SnsType::GoogleId;

protected:
    void Start() override;
};
