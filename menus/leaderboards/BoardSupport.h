#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "frame/ui/UiRefs.h"
#include "online/models/LeaderboardRecords.h"

// Helpers the competition screens share.
namespace board_support {

// The local player's account id, empty before sign-in.
std::string LocalAccountId();
// The division model of the configuration with that division id, or null.
const Online::Server::Models::DivisionLeaderboardModel* DivisionModel(std::int32_t divisionId);
// A copy of the model, or an empty one (no name, no separators) for an unknown division.
Online::Server::Models::DivisionLeaderboardModel DivisionModelOrEmpty(std::int32_t divisionId);
// The entry of a table indexed by division id - 1: the first for an id of 0 or less, the last for an id
// beyond the table; null for an empty table.
template <class T>
const T* ByDivision(const std::vector<T>& table, std::int32_t divisionId) {
    if (table.empty()) return nullptr;
    if (divisionId <= 0) return &table.front();
    const auto index = static_cast<std::size_t>(divisionId - 1);
    return index < table.size() ? &table[index] : &table.back();
}
// The localised text of a text id.
std::string Localized(const std::string& id);

// A division's icon, background and pattern colour (with the pattern's own alpha) from tables by division id.
struct DivisionLooks {
    engine::Ref<engine::Image> icon;
    const std::vector<engine::Sprite>* iconSprites = nullptr;
    engine::Ref<engine::Image> background;
    const std::vector<engine::Sprite>* backgroundSprites = nullptr;
    engine::Ref<engine::Image> pattern;
    const std::vector<engine::Color>* patternColours = nullptr;
    float patternAlpha = 0.5f;
};
void ApplyDivisionLooks(const DivisionLooks& looks, std::int32_t divisionId);

// After a full-screen ranking screen: the bottom bar and the bag row again, unless the rewards reveal or the
// shop is open.
void ShowBarsUnlessRevealOrShop();

using ui_refs::SetActive;

}  // namespace board_support
