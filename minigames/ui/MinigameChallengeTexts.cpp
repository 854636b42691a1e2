/*
 * Maps a challenge's mode and tier to what the screens and events need: localised tag text, a
 * title id, a tag colour and plain member names. The functions hold no state, and each has a
 * defined answer for values it does not know.
 */
#include "minigames/ui/MinigameChallengeTexts.h"

#include "engine/text/CompositeFormat.h"
#include "frame/localization/LocalizationManager.h"
#include "online/json/JsonEnum.h"

namespace MinigameChallengeTexts {

int TierNumber(MinigameTier tier) {
    switch (tier) {
        case MinigameTier::Tier1:
            return 1;
        case MinigameTier::Tier2:
            return 2;
        case MinigameTier::Tier3:
            return 3;
        case MinigameTier::Tier4:
            return 4;
        case MinigameTier::Tier5:
            return 5;
    }
    // Reached only by a value outside the five tiers, such as one cast from an integer.
    return -1;
}

std::string TagText(MinigameTier tier) {
    // Tier3 gives STRING_TAG_CHALLENGE_TIER_3. The -1 of an unknown tier goes into the id as well.
    const std::string id =
        engine::Format("STRING_TAG_CHALLENGE_TIER_{0}", {engine::FormatArg(TierNumber(tier))});
    return LocalizationManager::Text(id) + " " + LocalizationManager::Text("STRING_CHALLENGE");
}

std::string TitleId(GameModeType mode) {
    switch (mode) {
        case GameModeType::Minigame_GoalSize:
            return "STRING_CURVE_CHALLENGE_TITLE";
        case GameModeType::Minigame_Power:
            return "STRING_POWER_CHALLENGE_TITLE";
        case GameModeType::Minigame_Targets:
            return "STRING_ACCURACY_CHALLENGE_TITLE";
        default:
            return {};
    }
}

void ApplyTagColor(const std::vector<TagColor>& colors, MinigameTier tier, engine::Image* tag) {
    if (tag == nullptr) return;
    for (const TagColor& entry : colors)
        if (entry.tier == tier) {
            // Returning on the first match makes the order of the list matter when a tier is
            // listed twice.
            tag->SetColor(entry.color);
            return;
        }
}

std::string ModeName(GameModeType mode) {
    // The name comes from the table in the JSON enum header, so renaming a member there changes
    // what this returns. A value without an entry becomes its number, for instance "42".
    for (const auto& [value, name] : json::EnumNames<GameModeType>::names)
        if (value == mode) return std::string(name);
    return std::to_string(static_cast<int>(mode));
}

std::string TierName(MinigameTier tier) {
    for (const auto& [value, name] : json::EnumNames<MinigameTier>::names)
        if (value == tier) return std::string(name);
    return std::to_string(static_cast<int>(tier));
}

}  // namespace MinigameChallengeTexts
