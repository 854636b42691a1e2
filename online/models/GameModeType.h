#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "online/json/JsonEnum.h"

// The kind of a match or minigame, shared by the match records, the daily challenges, the tutorial profile
// and the scene transitions. Kept apart from the match records so those families can use it without each
// other.

namespace Online::Server::Models {

// Travels by name.
enum class GameModeType : std::int32_t {
    FreeKicks = 10,   // league match
    IntroMatch = 50,  // the tutorial's first match
    Tournament = 60,
    Minigame_Targets = 100,
    Minigame_Power = 110,
    Minigame_GoalSize = 120,
    Minigame_JustShooting = 130,
    Minigame_JustSaving = 140,
};

}  // namespace Online::Server::Models

template <>
struct json::EnumNames<Online::Server::Models::GameModeType> {
    using E = Online::Server::Models::GameModeType;
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<E, std::string_view>, 8> names{{
        {E::FreeKicks, "FreeKicks"},
        {E::IntroMatch, "IntroMatch"},
        {E::Tournament, "Tournament"},
        {E::Minigame_Targets, "Minigame_Targets"},
        {E::Minigame_Power, "Minigame_Power"},
        {E::Minigame_GoalSize, "Minigame_GoalSize"},
        {E::Minigame_JustShooting, "Minigame_JustShooting"},
        {E::Minigame_JustSaving, "Minigame_JustSaving"},
    }};
};
