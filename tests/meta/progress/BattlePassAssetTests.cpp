/*
 * Drives the battle pass asset manager through loading five JSON sets from a content folder the
 * test writes itself, then queries it by mission group. Files, templates and the folder are set up
 * before launch, and the set paths are assigned once the manager exists but has not yet loaded.
 * Lookups give nullopt until all five sets are settled, whether read or failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Templates.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using Missions::MissionGroup;

// Template sets of the test's own: menus and widgets for two passes, a purchase page for one, a rules set
// that is missing and a reward set that does not read.
class BattlePassAssetTest : public EconomyE2E {
protected:
    static BattlePassAssetManager* Assets() { return BattlePassAssetManager::instance(); }

    // Files land in passes/sets, so a path such as "sets/menus.json" is relative to the content
    // folder "passes" added later. The temporary stream closes at the end of its statement, so the
    // file is complete on return.
    void WriteSet(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(folder / "passes") / "sets" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static void Template(const std::string& address) {
        engine::Templates::Register(address, [](engine::GameObject&) {});
        engine::AssetCatalogue::Current().RegisterTemplate(address, address);
    }
    // Entries keep the order they are given in, which the key order check at the end relies on.
    // Text goes in unescaped, so names and addresses must hold no quotes or backslashes.
    static std::string Set(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text = R"({"assetReferenceDictionary": [)";
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += (i ? "," : "") + std::string(R"({"name": ")") + entries[i].first + R"(", "address": ")" +
                    entries[i].second + R"("})";
        return text + "]}";
    }
};

TEST_F(BattlePassAssetTest, IndexesEachSetByPassAndAnswersOnlyOnceAllAreLoaded) {
    for (const char* address : {"tpl/bp_menu_goals", "tpl/bp_menu_xp", "tpl/bp_widget_goals",
                                "tpl/bp_widget_xp", "tpl/bp_purchase_goals"})
        Template(address);
    WriteSet("menus.json", Set({{"Group_BattlePass_Goals", "tpl/bp_menu_goals"},
                                {"Group_BattlePass_XP", "tpl/bp_menu_xp"}}));
    // XP comes first here, the reverse of the menus, so that the order of the keys can tell the
    // two sets apart.
    WriteSet("widgets.json", Set({{"Group_BattlePass_XP", "tpl/bp_widget_xp"},
                                  {"Group_BattlePass_Goals", "tpl/bp_widget_goals"}}));
    WriteSet("purchases.json", Set({{"Group_BattlePass_Goals", "tpl/bp_purchase_goals"}}));
    WriteSet("rewards.json", "not a set");
    ASSERT_TRUE(engine::AssetCatalogue::Current().AddContentFolder(folder / "passes"));

    Launch();
    ASSERT_TRUE(RunUntil([] { return Assets() != nullptr; }, 10));
    // The paths below only count if they are set before loading finishes, so a manager that is
    // already loaded stops the test.
    ASSERT_FALSE(Assets()->assetsLoaded);
    Assets()->battlePassMenuData = "sets/menus.json";
    Assets()->battlePassWidgetData = "sets/widgets.json";
    Assets()->battlePassRulesData = "sets/rules.json";
    Assets()->battlePassPurchasesData = "sets/purchases.json";
    Assets()->battlePassRewardData = "sets/rewards.json";
    EXPECT_TRUE(Assets()->GetAllBattlePassKeys().empty());

    ASSERT_TRUE(RunUntil([] { return Assets()->loadedMenus.size() == 2; }));
    // The remaining sets may have settled in the same step as the menus, so the early check runs
    // only while loading is still open.
    if (!Assets()->assetsLoaded) {
        EXPECT_EQ(Assets()->TryGetBattlePassDetails(MissionGroup::Group_BattlePass_Goals), std::nullopt)
            << "nothing answers before the fifth set";
    }
    // The missing rules and the unreadable rewards must count as settled too, or this wait would
    // run out.
    ASSERT_TRUE(RunUntil([] { return Assets()->assetsLoaded; }));
    EXPECT_EQ(Assets()->TryGetBattlePassDetails(MissionGroup::Group_BattlePass_Goals), "tpl/bp_menu_goals");
    EXPECT_EQ(Assets()->TryGetBattlePassWidget(MissionGroup::Group_BattlePass_XP), "tpl/bp_widget_xp");
    EXPECT_EQ(Assets()->TryGetBattlePassPurchase(MissionGroup::Group_BattlePass_Goals),
              "tpl/bp_purchase_goals");
    // This set was read but has no XP entry; the next two answers are nullopt because their whole
    // set failed.
    EXPECT_EQ(Assets()->TryGetBattlePassPurchase(MissionGroup::Group_BattlePass_XP), std::nullopt);
    EXPECT_EQ(Assets()->TryGetBattlePassRules(MissionGroup::Group_BattlePass_Goals), std::nullopt)
        << "missing set";
    EXPECT_EQ(Assets()->TryGetBattlePassReward(MissionGroup::Group_BattlePass_Goals), std::nullopt)
        << "unreadable set";
    EXPECT_EQ(Assets()->TryGetBattlePassDetails(MissionGroup::Group_BattlePass_Anna), std::nullopt);
    // Matches the order of the widget set, not that of the menus.
    EXPECT_EQ(Assets()->GetAllBattlePassKeys(),
              (std::vector<std::string>{"Group_BattlePass_XP", "Group_BattlePass_Goals"}));
}

}  // namespace
}  // namespace economy_test
