/*
 * Builds the rewards section of one milestone and maps ratings to heights on its progress bar.
 * LoadRewards stacks the slots from the highest points down, while Segments cuts the bar in the
 * same steps, so that Fill puts a rating level with its slot. UpdateProgressBar then reads the
 * profile and sets both bars and the rating box; it needs the definition, segments and height that
 * LoadRewards stores. The rating box is left at scale zero there and shows only once
 * AnimateRatingBox runs.
 */
#include "menus/career/CareerUIPanelArenaRewards.h"

#include <algorithm>

#include "engine/core/Templates.h"
#include "engine/tween/Tweens.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

using Online::Server::Models::CareerReward;

namespace {

// The bar grows by moving its upper anchor only; the clamp keeps it inside its parent.
void SetTopAnchor(engine::RectTransform* rect, float fill) {
    if (rect == nullptr) return;
    engine::Vector2 max = rect->anchorMax();
    max.y = std::clamp(fill, 0.0f, 1.0f);
    rect->SetAnchorMax(max);
}

std::vector<CareerReward> ByPointsDescending(const std::vector<CareerReward>& list) {
    std::vector<CareerReward> sorted = list;
    // Segments and LoadRewards both sort through here, so segment i and slot i belong to the same
    // reward. The stable sort keeps rewards with equal points in their listed order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CareerReward& a, const CareerReward& b) { return a.points > b.points; });
    return sorted;
}

}  // namespace

std::int64_t CareerUIPanelArenaRewards::MaxRating(const CareerMilestoneDefinition& definition) {
    if (definition.maxPoints != 0) return definition.maxPoints;
    std::int64_t best = 0;
    bool any = false;
    // The first reward is taken whatever its points are, so 0 is returned only for an empty list
    // or when 0 really is the highest.
    for (const CareerReward& reward : definition.rewardsList) {
        if (!any || reward.points > best) best = reward.points;
        any = true;
    }
    return best;
}

std::vector<RewardRatingForProgressBar> CareerUIPanelArenaRewards::Segments(
    const CareerMilestoneDefinition& definition, float& height) {
    // Take rewards at 1000 and 500, a minimum of 0 and a maximum of 1000. The height is 2 * 500 +
    // 300 = 1300. The top segment starts at 1000 points and fill 1 - 500/1300 = 0.615, the next at
    // 500 points and 1 - 1000/1300 = 0.231, and the last at 0 points and 50/1300 = 0.038.
    const std::vector<CareerReward> sorted = ByPointsDescending(definition.rewardsList);
    const std::size_t n = sorted.size();
    // The bottom margin keeps the height above zero even without rewards, so the divisions by h
    // below hold.
    const float h = topMargin + rewardHeight * static_cast<float>(n) + bottomMargin;
    height = h;
    std::vector<RewardRatingForProgressBar> segments(n + 1);
    float current = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        current += rewardHeight;
        segments[i].minRating = sorted[i].points;
        segments[i].minFillPercentage = 1.0f - current / h;
        if (i == 0) {
            segments[i].maxRating = MaxRating(definition);
            segments[i].maxFillPercentage = 1.0f - barInset / h;
        } else {
            // Each segment ends exactly where the one above it begins, in points and in fill, so
            // the bar has no gaps.
            segments[i].maxRating = segments[i - 1].minRating;
            segments[i].maxFillPercentage = segments[i - 1].minFillPercentage;
        }
    }
    RewardRatingForProgressBar& last = segments[n];
    last.minRating = definition.minPoints;
    last.minFillPercentage = barInset / h;
    if (n > 0) {
        last.maxRating = segments[n - 1].minRating;
        last.maxFillPercentage = segments[n - 1].minFillPercentage;
    } else {
        // No rewards: the whole bar is one stretch up to the milestone's maximum.
        last.maxRating = MaxRating(definition);
        last.maxFillPercentage = 1.0f - barInset / h;
    }
    return segments;
}

float CareerUIPanelArenaRewards::Fill(const std::vector<RewardRatingForProgressBar>& segments, float height,
                                      std::int64_t rating) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const RewardRatingForProgressBar& s = segments[i];
        // Only the top segment includes its maximum. Elsewhere a shared boundary belongs to the
        // upper segment, so a rating equal to a reward's points lands on that reward's own height.
        // With the segments for 1000 and 500, a rating of 750 falls in the second one: t is 0.5
        // and the fill 0.231 + 0.5 * 0.385 = 0.423.
        const bool accepts = i == 0 ? (s.minRating <= rating && rating <= s.maxRating)
                                    : (s.minRating <= rating && rating < s.maxRating);
        if (!accepts) continue;
        float t = 0.0f;
        // When the highest reward sits at the milestone's maximum, the top segment spans no
        // points. t then stays 0, which gives that reward's height and avoids a division by zero.
        if (s.maxRating != s.minRating)
            t = std::clamp(static_cast<float>(static_cast<double>(rating - s.minRating) /
                                              static_cast<double>(s.maxRating - s.minRating)),
                           0.0f, 1.0f);
        return s.minFillPercentage + t * (s.maxFillPercentage - s.minFillPercentage);
    }
    // A rating that no segment takes gets the full bar less its inset. That includes ratings below
    // the lowest segment, so UpdateProgressBar checks minPoints before it asks for the fill of the
    // best points.
    return height > 0.0f ? 1.0f - barInset / height : 1.0f;
}

float CareerUIPanelArenaRewards::GetProgressBarFill(std::int64_t rating) const {
    return Fill(pointsForProgressBar, currentHeight, rating);
}

void CareerUIPanelArenaRewards::LoadRewards(const CareerMilestoneDefinition& definition, float y) {
    careerMilestoneDefinitionModel = definition;
    gameObject()->SetName(definition.careerId);
    if (prefabs != nullptr) {
        const std::string background = prefabs->GetBackgroundPrefab(definition.careerId);
        if (!background.empty()) engine::Templates::Instantiate(background, bgContainer.Get());
    }
    float height = 0.0f;
    pointsForProgressBar = Segments(definition, height);
    rewards.clear();
    // Serves as the running offset of the slots, 0, 500, 1000 and so on, and ends as the section's
    // height. GetProgressBarFill reads it too, so it must be final before the bar is updated.
    currentHeight = 0.0f;
    for (const CareerReward& reward : ByPointsDescending(definition.rewardsList)) {
        engine::GameObject* go = engine::Templates::Instantiate(rewardPrefab, rewardContainer.Get());
        if (auto* slot = go ? go->GetComponent<CareerUIPanelArenaReward>() : nullptr) {
            slot->LoadReward(reward, currentHeight);
            rewards.emplace_back(slot);
        }
        // Advances even when a slot could not be spawned, so the slots below stay level with their
        // segments.
        currentHeight += rewardHeight;
    }
    currentHeight += bottomMargin;
    engine::RectTransform* rect = engine::RectTransform::Ensure(gameObject());
    rect->SetSizeDelta({rect->sizeDelta().x, currentHeight});
    rect->SetAnchoredPosition({rect->anchoredPosition().x, -y});
    myOffset = -y;
    UpdateProgressBar();
}

void CareerUIPanelArenaRewards::UpdateProgressBar() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session ? session->GameProfile() : nullptr;
    const auto config = session ? session->GameConfig() : nullptr;
    if (!profile) return;
    const Online::Server::Models::ArenaProfile& arena = profile->arenaProfile;
    const CareerMilestoneDefinition& d = careerMilestoneDefinitionModel;
    containsCurrentProgress_ = ArenaProfileExtensions::GetCurrentCareerId(&arena, config.get()) == d.careerId;

    // Points short of the milestone leave the bar empty and points past its maximum fill it
    // completely, inset included. A maxPoints of 0 means no upper limit is set, so those ratings
    // go through the segments.
    float best = 0.0f;
    if (arena.maxCareerPoints < d.minPoints)
        best = 0.0f;
    else if (d.maxPoints != 0 && d.maxPoints < arena.maxCareerPoints)
        best = 1.0f;
    else
        best = GetProgressBarFill(arena.maxCareerPoints);
    SetTopAnchor(maxProgress.Get(), best);

    if (containsCurrentProgress_) {
        const float f = GetProgressBarFill(arena.careerPoints);
        currentProgressRatio_ = f;
        SetTopAnchor(currentProgress.Get(), f);
        if (engine::RectTransform* box = ratingBoxContainer.Get()) {
            // Equal lower and upper anchors pin the box to the height of the current points.
            box->SetAnchorMin({box->anchorMin().x, std::clamp(f, 0.0f, 1.0f)});
            box->SetAnchorMax({box->anchorMax().x, std::clamp(f, 0.0f, 1.0f)});
            box->gameObject()->SetActive(true);
        }
        if (engine::Label* label = ratingBoxLabel.Get()) label->SetText(std::to_string(arena.careerPoints));
        if (engine::Transform* box = ratingBox.Get()) box->SetLocalScale({0.0f, 0.0f, 0.0f});
    } else {
        // A section without the current points lies wholly above or below them, so its bar is
        // empty or full and its rating box is hidden.
        if (arena.careerPoints < d.minPoints)
            SetTopAnchor(currentProgress.Get(), 0.0f);
        else if (d.maxPoints != 0 && d.maxPoints < arena.careerPoints)
            SetTopAnchor(currentProgress.Get(), 1.0f);
        if (engine::RectTransform* box = ratingBoxContainer.Get()) box->gameObject()->SetActive(false);
    }
}

void CareerUIPanelArenaRewards::AnimateRatingBox() {
    engine::Transform* box = ratingBox.Get();
    if (box == nullptr) return;
    // Earlier tweens are dropped first, or a repeated call would have two pops scaling the same
    // box. The box then grows for 0.5 seconds, and shrinks from second 2 until 2.25.
    engine::Tweens::Kill(box);
    engine::Tweens::Scale(box, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    engine::Tweens::Scale(box, 0.0f, 0.25f).SetDelay(2.0f);
}

void CareerUIPanelArenaRewards::OnDisable() {
    if (engine::Transform* box = ratingBox.Get()) engine::Tweens::Kill(box);
}
