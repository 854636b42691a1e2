#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/leaderboards/AllDivisionsBehaviour.h"
#include "menus/leaderboards/DivisionLeaderboardUI.h"
#include "menus/leaderboards/DivisionNotPromotedBehaviour.h"
#include "menus/leaderboards/DivisionPromotedBehaviour.h"

// Panel AllDivisions: every division, the player's current one marked.
class AllDivisionsPopup : public BaseUIPanel {
public:
    engine::Ref<AllDivisionsBehaviour> allDivisions;

    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }
};

// Panel DivisionStandings: the final board of the division period that has ended; its close leads to the
// result popup.
class DivisionStandingsPopup : public BaseUIPanel {
public:
    engine::Ref<DivisionLeaderboardUI> leaderboardUi;
    engine::Ref<engine::Label> divisionName;
    engine::Ref<engine::Image> divisionIcon;
    std::vector<engine::Sprite> divisionIconSprites;

    void InAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void OnCloseButtonClick() override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }
};

// Panel DivisionResult: promoted, same or demoted, whether a division reward waits in the inbox; its
// close marks the result as presented.
class DivisionResultPopup : public BaseUIPanel {
public:
    enum class View { Promoted, Same, Demoted };

    // Whether the message manager holds a message of exactly that type; none loaded: no.
    static bool InboxHasMessageOfType(const std::string& type);

    engine::Ref<DivisionPromotedBehaviour> promotedContainer;
    engine::Ref<DivisionNotPromotedBehaviour> notPromotedContainer;
    bool promoted = false;

    // Place p of a division with these counts; a demotion count of 0 or less sends nobody down.
    static View ViewFor(std::int32_t place, std::int32_t promotionCount, std::int32_t demotionCount,
                        std::int32_t boardSize);
    // A reward waits when the division's last band reaches the place and the inbox holds a division reward
    // message; a division without bands has none.
    static bool RewardWaiting(const Online::Server::Models::DivisionLeaderboardModel& model,
                              std::int32_t place, bool hasRewardMessage);

    void InAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;
    void OnCloseButtonClick() override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }
};
