#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "online/models/MissionRecords.h"

// The look of each battle pass (a mission group): its details menu, events-menu widget, rules page,
// purchase page and reward view, five template sets from the asset catalogue indexed by the group's member
// name. Loaded in the background once the profile, the configuration and the content manager are ready.
// The screens build a template by its name and take their part from it. A set that cannot be loaded counts
// as empty and loading goes on with the next. Main thread only.
class BattlePassAssetManager : public PersistentSingleton<BattlePassAssetManager> {
public:
    using MissionGroup = Missions::MissionGroup;

    // The five sets' data assets (scene data).
    std::string battlePassMenuData;
    std::string battlePassWidgetData;
    std::string battlePassRulesData;
    std::string battlePassPurchasesData;
    std::string battlePassRewardData;

    // Group member name -> template name, per set.
    engine::OrderedMap<std::string, std::string> loadedMenus;
    engine::OrderedMap<std::string, std::string> loadedWidgets;
    engine::OrderedMap<std::string, std::string> loadedRules;
    engine::OrderedMap<std::string, std::string> loadedPurchases;
    engine::OrderedMap<std::string, std::string> loadedRewards;
    bool assetsLoaded = false;

    // The group's template of a set; none until all five sets are loaded.
    std::optional<std::string> TryGetBattlePassDetails(MissionGroup group) const;
    std::optional<std::string> TryGetBattlePassRules(MissionGroup group) const;
    std::optional<std::string> TryGetBattlePassPurchase(MissionGroup group) const;
    std::optional<std::string> TryGetBattlePassWidget(MissionGroup group) const;
    std::optional<std::string> TryGetBattlePassReward(MissionGroup group) const;
    // The groups that have a widget; empty before loading.
    std::vector<std::string> GetAllBattlePassKeys() const;

protected:
    void OnAwake() override {}
    void Start() override;
    void ResetInstance() override { assetsLoaded = false; }

private:
    engine::Routine LoadAssetsSilently();
    std::optional<std::string> Lookup(const engine::OrderedMap<std::string, std::string>& set,
                                      MissionGroup group) const;
};
