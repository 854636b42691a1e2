/*
 * Looks up a participant's stats and names them for the error text.
 */
#include "match/model/PlayerData.h"

#include <stdexcept>

std::int32_t PlayerData::GetStatValue(CharacterStatEnum stat) const {
    const auto it = stats.find(stat);
    // A lookup through find adds no entry, so a missing stat is reported instead of passing as 0.
    if (it == stats.end())
        throw std::out_of_range("Player " + name + "(" + azureId + ") is missing stat " + StatName(stat));
    return it->second;
}

std::string PlayerData::StatName(CharacterStatEnum stat) {
    switch (stat) {
        case CharacterStatEnum::Power:
            return "Power";
        case CharacterStatEnum::Accuracy:
            return "Accuracy";
        case CharacterStatEnum::Curvature:
            return "Curvature";
    }
    // A value outside the three names still gives text, so 7 becomes "7".
    return std::to_string(static_cast<std::int32_t>(stat));
}
