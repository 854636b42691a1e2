#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "menus/events/EventSubMenu.h"
#include "menus/events/EventSubMenuButton.h"
#include "online/models/DailyChallengeRecords.h"

// The daily challenges inside the events screen: one row per running challenge, then, below the upcoming
// separator, one row per challenge type that is not running yet. A row opens that challenge's own screen.
class DailyChallengesMenu : public EventSubMenu {
public:
    using DailyChallengeType = DailyChallenges::DailyChallengeType;

    // Scene data.
    engine::Ref<engine::Transform> listContainer;
    engine::Ref<engine::GameObject> listSeparatorActive;
    engine::Ref<engine::GameObject> listSeparatorUpcoming;

    // The rows of the last build.
    std::vector<engine::Ref<EventSubMenuButton>> challengeButtons;
    // A challenge to open as soon as the list is built (the events screen sets it from its options); it
    // stays set until a row of that challenge has been clicked.
    std::optional<std::string> ChallengeIdToOpen;

    // Rebuilds the list from nothing.
    void InitSubMenu() override;
    // The tutorial overlay's button: the first row, if any.
    void OnDailyChallengeSingleFTUEClick();

private:
    void AddButton(DailyChallengeType challengeType, const std::string& challengeId);
    void DestroyButtons();

    bool tutorialDone_ = false;
    bool tutorialPointerPlaced_ = false;
};
