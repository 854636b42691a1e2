/*
 * Turns a challenge type into the requirement and the loadout total to compare, and draws the
 * result on widgets the caller supplies. It holds no state: callers map the two numbers first and
 * pass them on for drawing. Each widget may be null and is then skipped.
 */
#include "menus/dailychallenges/DailyChallengeStatHelper.h"

#include <string>

#include "engine/text/CompositeFormat.h"
#include "frame/localization/LocalizationManager.h"
#include "meta/progress/DailyChallengesManager.h"
#include "minigames/ui/MinigameChallengeTexts.h"

using DailyChallenges::DailyChallengeType;
using Online::Server::Models::CharacterStatEnum;

std::int32_t DailyChallengeStatHelper::MapChallengeType(DailyChallengeType challengeType,
                                                        const Requirements* requirements) {
    // A tier without requirements needs 0, which any total of 0 or more meets.
    if (requirements == nullptr) return 0;
    switch (challengeType) {
        case DailyChallengeType::Accuracy:
            return requirements->accuracyReq;
        case DailyChallengeType::Curve:
            return requirements->curveReq;
        case DailyChallengeType::Power:
            return requirements->powerReq;
    }
    return 0;
}

std::int32_t DailyChallengeStatHelper::MapCharacterStat(
    DailyChallengeType challengeType, const std::map<CharacterStatEnum, std::int32_t>& stats) {
    // The initial value is never looked up: a type without a case returns 0 before the search.
    CharacterStatEnum stat{};
    switch (challengeType) {
        case DailyChallengeType::Accuracy:
            stat = CharacterStatEnum::Accuracy;
            break;
        case DailyChallengeType::Curve:
            stat = CharacterStatEnum::Curvature;
            break;
        case DailyChallengeType::Power:
            stat = CharacterStatEnum::Power;
            break;
        default:
            return 0;
    }
    // A stat missing from the map counts as 0, the same as an empty loadout.
    auto found = stats.find(stat);
    return found == stats.end() ? 0 : found->second;
}

// Meeting the requirement exactly counts as enough: 12 of 15 is red, 15 of 15 is green. Only the
// first number is coloured.
std::string DailyChallengeStatHelper::RequirementCount(std::int32_t have, std::int32_t need) {
    const char* color =
        have < need ? DailyChallengesConstants::RedColor : DailyChallengesConstants::GreenColor;
    return engine::Format("<color={0}>{1}</color>/{2}", color, have, need);
}

void DailyChallengeStatHelper::DrawRequirement(DailyChallengeType challengeType, std::int32_t need,
                                               std::int32_t have, engine::Label* requirementText,
                                               engine::Label* requirementCountText,
                                               engine::Image* accuracyIcon, engine::Image* curveIcon,
                                               engine::Image* powerIcon) {
    const char* textId = nullptr;
    // The type is checked before any widget is touched, so an unlisted one returns without leaving
    // a half-drawn requirement.
    switch (challengeType) {
        case DailyChallengeType::Accuracy:
            textId = "STRING_CHALLENGE_ACCURACY_NEED";
            break;
        case DailyChallengeType::Curve:
            textId = "STRING_CHALLENGE_CURVE_NEED";
            break;
        case DailyChallengeType::Power:
            textId = "STRING_CHALLENGE_POWER_NEED";
            break;
        default:
            return;
    }
    if (requirementText) requirementText->SetText(LocalizationManager::Text(textId));
    const auto show = [](engine::Image* icon, bool shown) {
        if (icon) icon->gameObject()->SetActive(shown);
    };
    // Each icon is set either way, not just the matching one shown, so redrawing the same widgets
    // for another type hides the earlier icon.
    show(accuracyIcon, challengeType == DailyChallengeType::Accuracy);
    show(curveIcon, challengeType == DailyChallengeType::Curve);
    show(powerIcon, challengeType == DailyChallengeType::Power);
    if (requirementCountText) requirementCountText->SetText(RequirementCount(have, need));
}

void DailyChallengeStatHelper::DrawTier(MinigameTier tier,
                                        const engine::Ref<engine::GameObject> (&decorations)[5],
                                        engine::Label* tierText) {
    // An unknown tier numbers below 1: no decoration and no name.
    const int number = MinigameChallengeTexts::TierNumber(tier);
    // Tiers count from 1 and the array from 0, so tier 3 shows decorations[2] and hides the
    // others.
    for (int i = 0; i < 5; ++i)
        if (engine::GameObject* go = decorations[i].Get()) go->SetActive(i + 1 == number);
    // The number is also the suffix of the text id, so tier 3 reads STRING_TAG_CHALLENGE_TIER_3.
    // Below 1 the label keeps its earlier text.
    if (tierText && number > 0)
        tierText->SetText(LocalizationManager::Text("STRING_TAG_CHALLENGE_TIER_" + std::to_string(number)));
}
