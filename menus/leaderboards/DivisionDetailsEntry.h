#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/models/LeaderboardRecords.h"

// One division in the all-divisions list: name, looks, the bag of its first place and, for the player's
// current division, the player's position.
class DivisionDetailsEntry : public engine::Behaviour {
public:
    using DivisionLeaderboardModel = Online::Server::Models::DivisionLeaderboardModel;

    // Scene data.
    engine::Ref<engine::Label> divisionName;
    engine::Ref<engine::GameObject> currentContainer;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Label> yourPosition;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Image> divisionBg;
    std::vector<engine::Sprite> divisionBgSprites;
    engine::Ref<engine::Image> pattern;
    float patternAlpha = 0.5f;
    std::vector<engine::Color> patternColours;
    engine::Ref<engine::Image> divisionIcon;
    std::vector<engine::Sprite> divisionIconSprites;

    DivisionLeaderboardModel model;

    void Init(const DivisionLeaderboardModel& divisionModel, bool isCurrent, bool canShowArrow);
    // Bound to the reward icon.
    void OnBagClickForPreview();
};
