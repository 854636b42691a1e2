/*
 * Declares the body of a league card, which shows either prizes or arenas. LoadTabs takes the
 * league's save and definition, while ShowTab picks which side is seen. The button handlers and
 * OnEnable all go through ShowTab, so a change to how tabs switch belongs there.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "menus/career/ArenaPreviewElement.h"
#include "online/models/ArenaRecords.h"

// The two-tab body of a league card: the prizes (completion reward, gold per win) and the league's arenas.
// It opens on the prizes each time it is enabled.
class LeagueCarouselTabContent : public engine::Behaviour {
public:
    using LeagueSave = Online::Server::Models::LeagueSave;
    using NewLeaguesDefinition = Online::Server::Models::NewLeaguesDefinition;

    enum class TabType { Prizes = 0, Arenas = 1 };

    // Scene data.
    std::string prefabReference;  // an ArenaPreviewElement template
    // These are references to scene objects. Get() on a Ref can give null, so code that uses one
    // has to allow for an object that is not there.
    engine::Ref<engine::Transform> arenasContentParent;
    engine::Ref<engine::Transform> prizesContentParent;
    engine::Ref<RankingRewardDetailsUI> endLeagueReward;
    engine::Ref<engine::GameObject> standardEndRewardBackground;
    engine::Ref<engine::GameObject> availableToClaimEndRewardBackground;
    engine::Ref<engine::GameObject> afterClaimedElement;
    engine::Ref<engine::Label> goldWinValueTextRef;
    engine::Ref<engine::Button> showRewardsButtonRef;
    engine::Ref<engine::Button> showArenaButtonRef;
    engine::Ref<engine::GameObject> showRewardActiveElement;
    engine::Ref<engine::GameObject> showArenaActiveElement;

    // Runtime.
    std::vector<engine::Ref<ArenaPreviewElement>> activeArenaPreviewsList;

    void LoadTabs(const LeagueSave& leagueSave, const NewLeaguesDefinition& leagueDef);
    void ShowTab(TabType tabType);
    // ShowPrizes and ShowArenas take no argument, so each can serve as a plain button handler.
    void ShowPrizes() { ShowTab(TabType::Prizes); }
    void ShowArenas() { ShowTab(TabType::Arenas); }
    void Cleanup();

protected:
    // The tab chosen last does not survive disabling and enabling the card.
    void OnEnable() override { ShowTab(TabType::Prizes); }
};
