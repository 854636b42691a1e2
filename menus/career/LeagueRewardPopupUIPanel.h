#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/LeagueRewardPopupUIPanelOptions.h"

// The league reward popup (panel LeagueRewardPopup): a reward message from the server with its bag; the
// claim closes the popup and claims the message once. Title and body are server text, shown as written.
class LeagueRewardPopupUIPanel : public BaseUIPanel {
public:
    static constexpr const char* invalidOptionsText = "Invalid options passed to LeagueRewardPopupUIPanel";

    // Scene data.
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> body;
    const BagUIRefs* bagUIRefs = nullptr;  // none: the shared bag pictures
    engine::Ref<engine::Image> bagImage;

    std::shared_ptr<LeagueRewardPopupUIPanelOptions> myOptions;

    void Init(UIPanelOptionsPtr options) override;
    // Bound to the claim button.
    void OnClaim();

    // "LEAGUE REWARD" for a league reward message in any letter case, else the type upper-cased.
    static std::string TitleFor(const std::string& type);
    // The bag of the first attachment: the bundle's icon when the configuration knows the bundle, else the
    // attachment itself.
    static std::string BagIdOf(const Online::Server::Models::Message& message);

private:
    void LoadMessage(const Online::Server::Models::Message& message);
};
