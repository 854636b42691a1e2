#pragma once

#include <cstdint>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "online/models/CharacterRecords.h"
#include "online/models/DailyChallengeRecords.h"

// What a daily challenge's tier asks of the loadout and what the loadout has, and how a row or the
// not-enough-stats popup draws the two.
class DailyChallengeStatHelper {
public:
    using DailyChallengeType = DailyChallenges::DailyChallengeType;
    using MinigameTier = Online::Server::Models::MinigameTier;
    using Requirements = Online::Server::Models::Requirements;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;

    // The requirement of the challenge's type; 0 for any other type or without requirements.
    static std::int32_t MapChallengeType(DailyChallengeType challengeType, const Requirements* requirements);
    // The loadout's total of the stat the challenge's type measures; 0 for any other type.
    static std::int32_t MapCharacterStat(DailyChallengeType challengeType,
                                         const std::map<CharacterStatEnum, std::int32_t>& stats);
    // "<color=...>have</color>/need", red when have falls short.
    static std::string RequirementCount(std::int32_t have, std::int32_t need);

    // The requirement's text, icon and count; an unknown type leaves all of them as they are.
    static void DrawRequirement(DailyChallengeType challengeType, std::int32_t need, std::int32_t have,
                                engine::Label* requirementText, engine::Label* requirementCountText,
                                engine::Image* accuracyIcon, engine::Image* curveIcon,
                                engine::Image* powerIcon);
    // Shows the decoration numbered like the tier, hides the other four, and names the tier.
    static void DrawTier(MinigameTier tier, const engine::Ref<engine::GameObject> (&decorations)[5],
                         engine::Label* tierText);
};
