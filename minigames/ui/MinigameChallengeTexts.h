#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/GameModeType.h"

// The texts and tag colour a daily-challenge minigame shows on its loading and end screens.
namespace MinigameChallengeTexts {

using GameModeType = Online::Server::Models::GameModeType;
using MinigameTier = Online::Server::Models::MinigameTier;

struct TagColor {
    MinigameTier tier = MinigameTier::Tier1;
    engine::Color color;
};

// 1 for Tier1 up to 5 for Tier5; -1 for any other value.
int TierNumber(MinigameTier tier);
// The localised tier tag and the localised "challenge", joined by a blank.
std::string TagText(MinigameTier tier);
// The id of the mode's localised title; empty for a mode that is no daily challenge.
std::string TitleId(GameModeType mode);
// Colours the tag with the first entry of the tier; with none the colour stays.
void ApplyTagColor(const std::vector<TagColor>& colors, MinigameTier tier, engine::Image* tag);
// The member names the analytics events carry ("Minigame_Targets", "Tier2").
std::string ModeName(GameModeType mode);
std::string TierName(MinigameTier tier);

}  // namespace MinigameChallengeTexts
