#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "menus/career/CareerUIPanelArenaReward.h"
#include "menus/career/CareerUiPanelPrefabs.h"
#include "online/models/ArenaRecords.h"

// One stretch of the rewards section's progress bar: ratings from minRating to maxRating fill it from
// minFillPercentage to maxFillPercentage (0 at the section's bottom, 1 at its top).
struct RewardRatingForProgressBar {
    std::int64_t maxRating = 0;
    std::int64_t minRating = 0;
    float maxFillPercentage = 0.0f;
    float minFillPercentage = 0.0f;
};

// The rewards section of one arena on the career ladder: a reward slot every 500 units, highest points at
// the top, along a progress bar for the best and the current career points, and the rating box showing the
// current points in the player's arena.
class CareerUIPanelArenaRewards : public engine::Behaviour {
public:
    using CareerMilestoneDefinition = Online::Server::Models::CareerMilestoneDefinition;

    static constexpr float topMargin = 0.0f;
    static constexpr float rewardHeight = 500.0f;
    static constexpr float bottomMargin = 300.0f;
    // The bar's ends stay this far inside the section.
    static constexpr float barInset = 50.0f;

    // Scene data.
    engine::Ref<engine::Transform> rewardContainer;
    std::string rewardPrefab;
    engine::Ref<engine::RectTransform> maxProgress;
    engine::Ref<engine::RectTransform> currentProgress;
    engine::Ref<engine::RectTransform> expandContainer;
    engine::Ref<engine::RectTransform> ratingBoxContainer;
    engine::Ref<engine::Transform> ratingBox;
    engine::Ref<engine::Label> ratingBoxLabel;
    const CareerUiPanelPrefabs* prefabs = nullptr;  // the panel's table, which outlives its sections
    engine::Ref<engine::Transform> bgContainer;

    // Runtime.
    float currentHeight = 0.0f;
    float myOffset = 0.0f;
    CareerMilestoneDefinition careerMilestoneDefinitionModel;
    std::vector<RewardRatingForProgressBar> pointsForProgressBar;
    std::vector<engine::Ref<CareerUIPanelArenaReward>> rewards;

    bool ContainsCurrentProgress() const { return containsCurrentProgress_; }
    float CurrentProgressRatio() const { return currentProgressRatio_; }

    void LoadRewards(const CareerMilestoneDefinition& definition, float y);
    void UpdateProgressBar();
    float GetProgressBarFill(std::int64_t rating) const;
    // Pops the rating box in, and out again two seconds later.
    void AnimateRatingBox();

    // The bar's segments of a milestone and the section's height. A milestone without rewards gets one
    // segment from its minimum to its maximum.
    static std::vector<RewardRatingForProgressBar> Segments(const CareerMilestoneDefinition& definition,
                                                            float& height);
    static float Fill(const std::vector<RewardRatingForProgressBar>& segments, float height,
                      std::int64_t rating);
    // The milestone's maxPoints when set, else its highest reward, else 0.
    static std::int64_t MaxRating(const CareerMilestoneDefinition& definition);

protected:
    void OnDisable() override;

private:
    bool containsCurrentProgress_ = false;
    float currentProgressRatio_ = 0.0f;
};
