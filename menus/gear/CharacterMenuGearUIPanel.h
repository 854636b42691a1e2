#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/gear/CharacterMenuGearUIPanelOptions.h"
#include "menus/gear/SelectGearFtue.h"
#include "online/models/GameConfigRecords.h"

// The gear list: every ball or every pair of shoes of the configuration in a grid, starter items first, then
// by rarity; a tap opens the gear popup.
class CharacterMenuGearUIPanel : public BaseUIPanel {
public:
    using GearSave = Online::Server::Models::GearSave;
    using GearModel = Online::Server::Models::GearModel;
    using GearType = Online::Server::Models::GearType;
    using Entry = std::pair<std::optional<GearSave>, GearModel>;

    static constexpr const char* unlockedCountFormat = "{0}/{1}";

    // Scene data.
    std::string gearItemPrefab;
    engine::Ref<engine::Label> typeLabel;
    engine::Ref<engine::Label> unlockedCount;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Transform> gridContainer;
    engine::Ref<engine::GridLayoutGroup> grid;
    engine::Ref<SelectGearFtue> selectGearFtue;  // may be absent

    std::shared_ptr<CharacterMenuGearUIPanelOptions> options;

    void Init(UIPanelOptionsPtr panelOptions) override;
    void Reset() override;

    void LoadGearType(GearType type);
    void ScrollToItem(const engine::Transform* target);

    // The items of the type with the player's saves (none for an item the player lacks: it lists locked).
    // Starter items first, then by rarity order; equal keys keep configuration order, and a rarity the
    // configuration lacks sorts last (logged).
    static std::vector<Entry> SortedItems(const Online::Server::Models::PublicGameConfig& config,
                                          const Online::Server::Models::GameProfile& profile, GearType type);
    // The vertical position that shows the row of the child at `index` (or the last row when there is no
    // such child) among `children` laid out in `columns`.
    static float ScrollPosition(std::optional<std::size_t> index, std::size_t children, std::size_t columns);

private:
    engine::Routine BuildItems(std::vector<Entry> items);
};
