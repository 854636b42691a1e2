#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "menus/bars/NotificationDotsManager.h"
#include "menus/character/CharacterMenuCharacterPreviewCarousel.h"
#include "menus/character/CharacterMenuCharacterUIPanel.h"
#include "menus/character/CharacterMenuMainScreenUIPanel.h"
#include "menus/character/CharacterMenuPortraitCarousel.h"
#include "menus/character/SwipeController.h"
#include "menus/gear/CharacterMenuGearItemUI.h"
#include "menus/gear/CharacterMenuGearPopupUIPanel.h"
#include "menus/gear/CharacterMenuGearUIPanel.h"
#include "menus/gear/EquipGearFtue.h"
#include "menus/gear/GenericItemAndStatsUI.h"
#include "menus/gear/LoadoutGearFtue.h"
#include "menus/gear/SelectGearFtue.h"
#include "menus/home/MainMenuCharacterScreenButton.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/session/AzureOnlineManager.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using Carousel = CharacterMenuCharacterPreviewCarousel;
using Card = CharacterMenuCharacterPreviewCarouselItem;
using Online::Server::Models::CharacterStatEnum;

// ---- Pure rules ----

struct SnapCase {
    const char* name;
    float position;
    std::size_t cards;
    // Empty when the carousel must stay where it is.
    std::optional<float> target;
};

TEST(CharacterCarouselSnap, GoesToTheNearerCardOfTheSegment) {
    const SnapCase cases[] = {
        {"early in the middle segment", 0.40f, 4, 1.0f / 3.0f},
        {"a tie goes left", 0.5f, 4, 1.0f / 3.0f},
        {"just past the middle", 0.51f, 4, 2.0f / 3.0f},
        {"on a boundary", 1.0f / 3.0f, 4, 1.0f / 3.0f},
        {"one card never snaps", 0.3f, 1, std::nullopt},
        {"overscroll left", -0.05f, 4, std::nullopt},
        {"overscroll right", 1.05f, 4, std::nullopt},
    };
    for (const SnapCase& c : cases) {
        const std::optional<float> got = Carousel::SnapTarget(c.position, c.cards);
        // Presence is compared first because the values may be read only when both optionals hold
        // one. A mismatch ends the whole test, not just this case.
        ASSERT_EQ(got.has_value(), c.target.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.target, 1e-6) << c.name;
        }
    }
}

// The index is the position times the number of cards minus one, rounded: 0.5 with three cards
// gives 1, 0.375 with five gives 1.5 and so 2, and 1.0 with four gives 3. A single card gives
// index 0.
TEST(CharacterCarouselSnap, ReportsTheCardItEndedOnHalvesToEven) {
    EXPECT_EQ(Carousel::SnappedIndex(0.5f, 3), 1u);
    EXPECT_EQ(Carousel::SnappedIndex(0.375f, 5), 2u) << "1.5 rounds to the even neighbour";
    EXPECT_EQ(Carousel::SnappedIndex(1.0f, 4), 3u);
    EXPECT_EQ(Carousel::SnappedIndex(0.0f, 1), 0u);
}

// The expected values equal one minus the item's row divided by the number of rows, with 1 as the
// top. Ten items in 3 columns make 4 rows; index 7 is in row 2, so 1 - 2/4 = 0.5. A missing item
// counts as the last row, here row 3, which gives 0.25. An empty grid stays at the top instead of
// dividing by zero rows.
TEST(GearListScroll, ShowsTheRowOfTheItemOrTheLastRow) {
    struct Case {
        const char* name;
        std::optional<std::size_t> index;
        std::size_t children, columns;
        float position;
    } const cases[] = {
        {"10 in 3 columns, index 7", 7, 10, 3, 0.5f},
        {"6 in 3 columns, index 4", 4, 6, 3, 0.5f},
        {"first row", 0, 10, 3, 1.0f},
        {"missing item: the last row", std::nullopt, 10, 3, 0.25f},
        {"missing item, 6 in 3 columns", std::nullopt, 6, 3, 0.5f},
        {"empty grid", std::nullopt, 0, 3, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CharacterMenuGearUIPanel::ScrollPosition(c.index, c.children, c.columns), c.position)
            << c.name;
}

// The text is taken as metres and shown in feet with one decimal: 1.80 m is about 5.906 ft and
// shows as 5.9, 1.85 m is about 6.07 ft and shows as 6.1. A trailing unit is tolerated, but text
// that is not one number, such as "1.2.3", comes back unchanged, and so does the text in metric
// mode.
TEST(CharacterCardHeight, FeetUnlessMetric) {
    struct Case {
        const char* text;
        bool metric;
        const char* shown;
    } const cases[] = {
        {"1.80", false, "5.9 ft"}, {"1.85", false, "6.1 ft"}, {"1.80 m", false, "5.9 ft"},
        {"tall", false, "tall"},   {"1.80", true, "1.80"},    {"1.2.3", false, "1.2.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Card::FormatHeight(c.text, c.metric), c.shown) << c.text;
}

TEST(CharacterList, ActiveByRarityThenComingSoonAndUnknownRaritiesLast) {
    using namespace Online::Server::Models;
    PublicGameConfig config;
    config.rarityConfig = std::make_shared<RarityConfig>();
    // The last number is the rank that the list is sorted by, lowest first.
    config.rarityConfig->dict["R1"] = Rarity{"R1", RarityType{}, 1};
    config.rarityConfig->dict["R2"] = Rarity{"R2", RarityType{}, 2};
    config.charactersConfig = std::make_shared<CharactersConfig>();
    const auto add = [&](const std::string& id, const std::string& rarity, bool active) {
        CharacterModel model;
        model.charId = id;
        model.rarityId = rarity;
        model.activeInBuild = active;
        config.charactersConfig->characterModelsDict[id] = model;
    };
    add("Rare_A", "R2", true);
    // R9 has no entry in the rarity config, so this character has no rank. It must still be
    // listed, after the ranked ones, rather than be dropped.
    add("Odd", "R9", true);
    add("Common_A", "R1", true);
    add("Hidden", "R1", false);
    add("Common_B", "R1", true);
    // The inactive character is left out, and the empty id at the end stands for the coming soon
    // slot.
    EXPECT_EQ(CharacterMenuCharacterUIPanel::GetSortedCharacters(config),
              (std::vector<std::string>{"Common_A", "Common_B", "Rare_A", "Odd", ""}));
}

// ---- Stat rows ----

class MenuWidgetTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so objects created in one test do not
    // reach the next.
    engine::testing::Harness harness;
};

// A maximum of -1 means that there is no bar, and the slider's object is switched off. Otherwise
// the fill is value over maximum, held at 1: 25 of 100 gives 0.25, and 130 of 100 gives 1.0 while
// the label still reads 130.
TEST_F(MenuWidgetTest, RowsShowTheValueAndFillTheBar) {
    struct Case {
        const char* name;
        int value, max;
        bool barShown;
        float fill;
    } const cases[] = {
        {"no bar", 40, -1, false, 0.0f},
        {"over the maximum", 130, 100, true, 1.0f},
        {"part way", 25, 100, true, 0.25f},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create(c.name);
        auto* row = go->AddComponent<CharacterMenuMainScreenStatsRow>();
        auto* label = engine::GameObject::Create("Value", go->transform())->AddComponent<engine::Label>();
        auto* slider = engine::GameObject::Create("Bar", go->transform())->AddComponent<engine::Slider>();
        row->currentValue = label;
        row->progress = slider;
        row->LoadStat(c.value, c.max);
        EXPECT_EQ(label->text(), std::to_string(c.value)) << c.name;
        EXPECT_EQ(slider->gameObject()->activeSelf(), c.barShown) << c.name;
        if (c.barShown) {
            EXPECT_FLOAT_EQ(slider->value(), c.fill) << c.name;
        }
    }
}

// The row gets no slider here, so loading with a maximum of -1 has to work without one. The first
// load has no earlier number to count from and shows 30 at once; the second counts from 30 to 42
// over 0.25 seconds.
TEST_F(MenuWidgetTest, AFirstAnimatedLoadWithoutBarShowsAtOnceAndALaterOneCounts) {
    engine::GameObject* go = engine::GameObject::Create("Row");
    auto* row = go->AddComponent<CharacterMenuMainScreenStatsRow>();
    auto* label = engine::GameObject::Create("Value", go->transform())->AddComponent<engine::Label>();
    row->currentValue = label;
    row->LoadStatAnimated(30, -1, 0.25f);
    EXPECT_EQ(label->text(), "30");
    EXPECT_EQ(row->value, 30);
    row->LoadStatAnimated(42, -1, 0.25f);
    // 0.1 seconds is inside the 0.25 second count, so the label must not have arrived yet. The
    // further 0.5 seconds below take it well past the end.
    harness.StepSeconds(0.1);
    EXPECT_NE(label->text(), "42") << "still counting";
    harness.StepSeconds(0.5);
    EXPECT_EQ(label->text(), "42");
    EXPECT_EQ(row->value, 42);
}

// ---- Turntable ----

TEST_F(MenuWidgetTest, ADragSpinsTheCharacterWhichSlowsToRest) {
    // The size is set before the component exists and a frame is run before the multiplier is
    // read. At a height of 960 it is expected to be 2.0.
    engine::Device::SetScreenSize(540, 960);
    auto* swipe = engine::GameObject::Create("Turntable")->AddComponent<SwipeController>();
    harness.Step();
    EXPECT_FLOAT_EQ(swipe->screenHeightMultiplier, 2.0f);
    // With a multiplier of 2 the argument is -60, which must give a rotation of -1 degree per
    // frame. Passing the multiplier in keeps the expected result in terms of 30 pixels.
    swipe->SwipeRotation(swipe->screenHeightMultiplier * -30.0f);  // 30 px to the right
    EXPECT_NEAR(swipe->currentRotation, -1.0f, 1e-5);
    int frames = 0;
    // The limit of 200 frames keeps the loop from running forever if the rotation never reaches
    // exactly zero.
    while (swipe->currentRotation != 0.0f && frames < 200) {
        harness.Step();
        ++frames;
    }
    // Starting at 1 degree per frame and losing 1/60 each frame takes 60 frames. The tolerance of
    // one frame covers rounding in the repeated subtraction.
    EXPECT_NEAR(frames, 60, 1) << "1/60 degree per frame less each frame";
    // A huge drag is cut to the rotation limit and keeps its sign, so the spin still goes the way
    // of the drag.
    swipe->SwipeRotation(swipe->screenHeightMultiplier * -100000.0f);
    EXPECT_FLOAT_EQ(swipe->currentRotation, -swipe->rotationLimit);
    swipe->SwipeRotation(0.0f);
    EXPECT_EQ(swipe->currentRotation, 0.0f) << "a drag without movement stops it";
}

// ---- Against the stand-in ----

// The returning player: Male_Human level 3 equipped (14 shards, 1,250 gold), Fox_Hybrid level 1 with 6
// shards, Female_Human level 1 without shards; Knight_Human is not active in this build.
class CharacterMenuTest : public EconomyE2E {
protected:
    // Goes on only when the starting panels are gone, since they would still be in front of the
    // menu. A failed ASSERT in a helper returns from that helper alone, and the calling test
    // continues.
    void ReachTheMenu() {
        ReachMenu();
        ASSERT_TRUE(RunUntil([] { return Menu() && !Menu()->IsShowingStartingPanels(); }, 600));
        Frames(30);
    }
    // Asked for on every use, together with the panels found through it, so that no test keeps a
    // pointer to a menu that was replaced.
    static MainMenuUIContainer* Menu() { return MainMenuUIContainer::Menu(); }
    static CharacterMenuMainScreenUIPanel* Main() {
        return Menu()->GetPanel<CharacterMenuMainScreenUIPanel>(UIPanel::CharacterMenu_Main);
    }
    static CharacterMenuCharacterUIPanel* Characters() {
        return Menu()->GetPanel<CharacterMenuCharacterUIPanel>(UIPanel::CharacterMenu_Character);
    }
    static Carousel* Cards() { return Characters()->characterCarousel.Get(); }
    static CharacterMenuPortraitCarousel* Strip() { return Characters()->portraitCarousel.Get(); }
    // The coming soon tile has no character and is skipped. Returns null when no tile shows the
    // id, and the tests use the result without checking it, so the id has to be in the strip.
    static CharacterMenuPortraitCarouselItem* TileOf(const std::string& id) {
        for (auto& item : Strip()->items)
            if (item.Get() && item.Get()->myCharacter && item.Get()->myCharacter->charId == id)
                return item.Get();
        return nullptr;
    }
    // Cards carry the id themselves, and the coming soon card carries an empty one, so an empty id
    // finds that card.
    static Card* CardOf(const std::string& id) {
        for (auto& item : Cards()->items)
            if (item.Get() && item.Get()->characterId == id) return item.Get();
        return nullptr;
    }
    // Goes through the main character panel because the character list is opened by that panel's
    // tile. Call it after ReachTheMenu. It waits for the cards to be loaded and not just for the
    // panel, since the tests read the cards straight afterwards.
    void OpenCharacters() {
        Menu()->ShowPanel(UIPanel::CharacterMenu_Main);
        ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Main); }, 300));
        Main()->characterTile.Get()->OnClick();
        ASSERT_TRUE(RunUntil([] { return Cards()->ItemsLoaded; }, 300));
        Frames(5);
    }
    static std::map<CharacterStatEnum, std::int32_t> Totals() {
        return Host()->LoadoutManager()->GetTotalStats();
    }
    int StandinLevel(const std::string& id) {
        const standin::PlayerData player = StandinPlayer();  // a copy: the dictionary below lives in it
        const auto& dict = player.game().charactersProfile.charactersDict;
        auto it = dict.find(id);
        return it == dict.end() ? 0 : it->second.level;
    }
    static int CachedLevel(const std::string& id) {
        const auto& dict = CachedGame().charactersProfile.charactersDict;
        auto it = dict.find(id);
        return it == dict.end() ? 0 : it->second.level;
    }
    // Compares the labels with the totals of the loadout manager rather than with fixed numbers,
    // so it holds for whatever is equipped at the time. The sum runs over every stat in the map,
    // including those without a check of their own here. A total missing for one of the three
    // named stats throws from at().
    static void ExpectStatsShowTotals() {
        const auto totals = Totals();
        const auto* stats = Main()->stats.Get();
        const auto at = [&](CharacterStatEnum s) { return std::to_string(totals.at(s)); };
        EXPECT_EQ(stats->power.Get()->currentValue.Get()->text(), at(CharacterStatEnum::Power));
        EXPECT_EQ(stats->accuracy.Get()->currentValue.Get()->text(), at(CharacterStatEnum::Accuracy));
        EXPECT_EQ(stats->curve.Get()->currentValue.Get()->text(), at(CharacterStatEnum::Curvature));
        int sum = 0;
        for (const auto& [stat, value] : totals) sum += value;
        EXPECT_EQ(stats->totalStats.Get()->text(), std::to_string(sum));
    }
};

// Shows the panel directly; the way there through the home screen's button has a test of its own
// further down.
TEST_F(CharacterMenuTest, ThePlayerButtonOpensTheLoadoutWithItsTotalStats) {
    ReachTheMenu();
    Menu()->ShowPanel(UIPanel::CharacterMenu_Main);
    ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Main); }, 300));
    Frames(10);
    ExpectStatsShowTotals();
    EXPECT_EQ(Main()->characterTile.Get()->characterSave->charId, "Male_Human");
    EXPECT_EQ(Main()->ballTile.Get()->gearSave->gearId, "Item_Gear_Ball_Starter");
    EXPECT_EQ(Main()->shoesTile.Get()->gearSave->gearId, "Item_Gear_Shoe_Starter");
}

TEST_F(CharacterMenuTest, TheSkinAndCelebrationTilesAskForScreensTheMenuDoesNotHoldAndNothingChanges) {
    ReachTheMenu();
    Menu()->ShowPanel(UIPanel::CharacterMenu_Main);
    ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Main); }, 300));
    Frames(10);
    ASSERT_NE(Main()->skinTile.Get(), nullptr);
    ASSERT_NE(Main()->celebrationTile.Get(), nullptr);
    // The whole set of open panels is kept, so a panel that opened or closed by mistake shows up
    // whichever it is. The frames after the clicks give a delayed change time to appear.
    const auto before = Menu()->GetActivePanels();
    Main()->skinTile.Get()->OnClick();
    Main()->celebrationTile.Get()->OnClick();
    Frames(10);
    EXPECT_EQ(Menu()->GetActivePanels(), before);
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::CharacterMenu_Main));
}

TEST_F(CharacterMenuTest, TheHomeScreensPlayerButtonLeavesOnlyTheBarsBehindTheLoadout) {
    ReachTheMenu();
    // Without this check, finding the panel closed at the end would prove nothing.
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::MainMenuBagsPanel));
    engine::GameObject* button = engine::GameObject::Find("CharacterButton");
    ASSERT_NE(button, nullptr);
    auto* home = button->GetComponent<MainMenuCharacterScreenButton>();
    ASSERT_NE(home, nullptr);
    home->OnClick();
    ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Main); }, 300));
    // The other panels may need longer to close than the loadout needs to open, so their state is
    // read only after these extra frames.
    Frames(30);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::MainMenuBagsPanel));
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::MainMenuRightPanel));
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::TopBar));
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar));
}

TEST_F(CharacterMenuTest, TheCarouselListsActiveCharactersByRarityAndOneComingSoonSlot) {
    ReachTheMenu();
    OpenCharacters();
    std::vector<std::string> ids;
    for (auto& item : Cards()->items) ids.push_back(item.Get()->characterId);
    EXPECT_EQ(ids, (std::vector<std::string>{"Male_Human", "Female_Human", "Fox_Hybrid", ""}));
    EXPECT_TRUE(Cards()->items.back().Get()->comingSoonContainer.Get()->activeSelf());
    EXPECT_TRUE(CardOf("Male_Human")->selectedHighlight.Get()->activeSelf()) << "the equipped character";
    // Off because this character is already equipped. Of the three, only Fox_Hybrid is both
    // unlocked and not in use, so only its button can be pressed.
    EXPECT_FALSE(CardOf("Male_Human")->equipButton.Get()->interactable());
    EXPECT_FALSE(CardOf("Female_Human")->equipButton.Get()->interactable()) << "locked";
    EXPECT_TRUE(CardOf("Female_Human")->characterPreviewLockedOverlay.Get()->activeSelf());
    EXPECT_TRUE(CardOf("Fox_Hybrid")->equipButton.Get()->interactable());
}

TEST_F(CharacterMenuTest, EquippingACardChangesTheLoadoutAtTheStandinAndTheMainScreen) {
    ReachTheMenu();
    OpenCharacters();
    CardOf("Fox_Hybrid")->EquipCharacter();
    // No frame runs between the call and these two checks, so the highlight has to move within
    // EquipCharacter itself. The loadout is allowed to follow later, which is why it is waited
    // for.
    EXPECT_TRUE(CardOf("Fox_Hybrid")->selectedHighlight.Get()->activeSelf());
    EXPECT_FALSE(CardOf("Male_Human")->selectedHighlight.Get()->activeSelf());
    ASSERT_TRUE(RunUntil(
        [&] { return Host()->LoadoutManager()->CurrentLoadout()->characterId == "Fox_Hybrid"; }, 300));
    EXPECT_EQ(Main()->characterTile.Get()->characterSave->charId, "Fox_Hybrid");
    ExpectStatsShowTotals();
    // The save goes out when the menu saves its loadout; the stand-in then holds the new character.
    Await(Host()->LoadoutManager()->SaveLoadoutChangesAsync());
    EXPECT_EQ(StandinPlayer().game().loadoutProfile.loadouts.at(0).loadoutModel->characterId, "Fox_Hybrid");
}

TEST_F(CharacterMenuTest, ADoubleTapOnUpgradeBuysOneLevelAndTheScreensFollow) {
    // Enough shards for the next level.
    EditFixtureFile("returning_profile.json", [](nlohmann::json& profile) {
        // Replaces the 14 shards the returning player normally has. It is done before the menu is
        // reached, so the game starts with the edited profile.
        profile["gp"]["i"]["c_d"]["Currency_Shard_Male_Human"]["v"] = 60;
    });
    ReachTheMenu();
    // Starts recording after the menu is up, ahead of the upgrade whose requests are counted
    // below.
    ObserveBodies();
    OpenCharacters();
    Card* card = CardOf("Male_Human");
    const auto config = AzureOnlineManager::instance()->GameConfig();
    // This is a copy, so it keeps level 3 and its costs even after the upgrade changes the cached
    // profile.
    const auto save = CachedGame().charactersProfile.charactersDict.at("Male_Human");
    const int goldCost = CharacterSaveExtensions::GetNextUpgradeGoldCost(&save, config.get());
    const int shardCost = CharacterSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
    ASSERT_GT(goldCost, 0);
    // These checks guard the set-up: if the config's costs rose above what the player holds, the
    // test would stop here instead of failing later for a less obvious reason.
    ASSERT_LE(goldCost, StandinAmount("Currency_Gold"));
    ASSERT_LE(shardCost, StandinAmount("Currency_Shard_Male_Human"));
    ASSERT_TRUE(card->upgradeButton.Get()->interactable());
    const int gold = StandinAmount("Currency_Gold");
    const int shards = StandinAmount("Currency_Shard_Male_Human");
    int upgradedEvents = 0;
    // Only the address of this variable matters. It identifies the listener, so it must stay alive
    // as long as the registration does.
    const int key = 0;
    const auto listener =
        GenericVoidDelegate<std::string>::Callback::Keyed(&key, [&upgradedEvents](const std::string& id) {
            if (id == std::string("Male_Human")) ++upgradedEvents;
        });
    GlobalCallbacks::OnCharacterUpgraded.Register(listener);

    // Both calls come before a frame has run, so the second arrives while the first upgrade is
    // still waiting for its reply and must be ignored. The single recorded request, the cost taken
    // once and the one event below all depend on that.
    card->UpgradeCharacter();
    card->UpgradeCharacter();
    EXPECT_FALSE(card->upgradeButton.Get()->interactable()) << "off until the reply";
    ASSERT_TRUE(RunUntil([&] { return !card->IsUpgrading(); }, 600));
    Frames(30);

    EXPECT_EQ(Bodies("/game/upgrade-character").size(), 1u);
    EXPECT_EQ(StandinLevel("Male_Human"), 4);
    EXPECT_EQ(CachedLevel("Male_Human"), 4);
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold - goldCost);
    EXPECT_EQ(StandinAmount("Currency_Shard_Male_Human"), shards - shardCost);
    EXPECT_EQ(upgradedEvents, 1);
    ExpectWalletsAgree();
    ExpectStatsShowTotals();  // the main screen reloaded its stats
    // Read again, because the copy taken at the start still has the old level. The card must show
    // the power of level 4.
    const auto upgraded = CachedGame().charactersProfile.charactersDict.at("Male_Human");
    EXPECT_EQ(card->stats.Get()->power.Get()->currentValue.Get()->text(),
              std::to_string(CharacterSaveExtensions::Power(&upgraded, config.get())));
    // The listener holds a reference to a local counter and has to be removed before the test
    // returns.
    GlobalCallbacks::OnCharacterUpgraded.Unregister(listener);
}

// Shards are checked before gold: with both short, only the shard bubble appears and no coins are
// asked for. The bubble text also switches between "card" and "cards" with the number missing.
TEST_F(CharacterMenuTest, ShortagesExplainThemselvesShardsFirst) {
    struct Case {
        const char* name;
        int shardsShort;  // below the cost
        int goldShort;
        const char* bubble;  // empty: no bubble
        int coinsAsked;      // 0: none
    } const cases[] = {
        {"one shard short", 1, 0, "Collect 1 more card to unlock", 0},
        {"three shards short", 3, 0, "Collect 3 more cards to unlock", 0},
        {"gold short by 120", 0, 120, "", 120},
        {"both short", 3, 120, "Collect 3 more cards to unlock", 0},
    };
    ReachTheMenu();
    auto* coins = engine::GameObject::Create("Coins")->AddComponent<test_support::CoinsPanel>();
    // Replaces the real purchase popup by one that records the amounts it is asked for, so the
    // test can compare them with the shortage.
    Menu()->notEnoughCurrencyBuyPopup = coins;
    OpenCharacters();
    Card* card = CardOf("Male_Human");
    const auto config = AzureOnlineManager::instance()->GameConfig();
    const auto save = CachedGame().charactersProfile.charactersDict.at("Male_Human");
    const int goldCost = CharacterSaveExtensions::GetNextUpgradeGoldCost(&save, config.get());
    const int shardCost = CharacterSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
    auto* popups = Cards()->popups.Get();
    for (const Case& c : cases) {
        auto& inventory =
            const_cast<Online::Server::Models::InventoryProfile&>(CachedGame().inventoryProfile);
        // Set from the cost and not to a fixed amount: with 120 short the player holds the cost
        // minus 120, and the popup must ask for exactly 120.
        inventory.currenciesDict["Currency_Gold"].value = goldCost - c.goldShort;
        inventory.currenciesDict["Currency_Shard_Male_Human"].value = shardCost - c.shardsShort;
        // The cases share one card and one popup. Without clearing the calls and hiding the
        // bubble, the gold case would still see the bubble of the case before it.
        coins->calls.clear();
        popups->HidePopups();
        // Loads the unchanged save once more so that the card compares its costs with the amounts
        // just written.
        card->LoadUpgradeProgress(save);
        EXPECT_TRUE(card->upgradeOverlayButton.Get()->gameObject()->activeSelf()) << c.name;
        card->OnUpgradeOverlayClick();
        const bool bubbleShown = popups->notEnoughShardsPopup.Get()->gameObject()->activeSelf();
        EXPECT_EQ(bubbleShown, std::string(c.bubble).size() > 0) << c.name;
        if (bubbleShown) {
            EXPECT_EQ(popups->notEnoughShardsLabel.Get()->text(), c.bubble) << c.name;
        }
        EXPECT_EQ(coins->calls, c.coinsAsked ? std::vector<int>{c.coinsAsked} : std::vector<int>{}) << c.name;
        EXPECT_TRUE(Menu()->IsOpen(UIPanel::CharacterMenu_Character)) << c.name;
    }
}

// Closing and reopening the panel must not add its handlers a second time. With two listeners, one
// tap or one snap would be handled twice.
TEST_F(CharacterMenuTest, ShowingTheCharacterPanelTwiceLeavesOneListenerPerCarouselEvent) {
    ReachTheMenu();
    OpenCharacters();
    Menu()->ClosePanel(UIPanel::CharacterMenu_Character);
    Frames(30);
    Main()->characterTile.Get()->OnClick();
    ASSERT_TRUE(RunUntil([] { return Cards()->ItemsLoaded; }, 300));
    EXPECT_EQ(Cards()->OnItemSelected.ListenerCount(), 1u);
    EXPECT_EQ(Cards()->OnSnappedToItem.ListenerCount(), 1u);
    EXPECT_EQ(Strip()->OnItemSelected.ListenerCount(), 1u);
}

// ---- The portrait strip ----

TEST_F(CharacterMenuTest, TheStripShowsThePortraitsOfTheCardsAndAComingSoonSlotWithoutADot) {
    ReachTheMenu();
    OpenCharacters();
    ASSERT_TRUE(RunUntil([] { return Strip()->ItemsLoaded; }, 60));
    // Must stop the test when the sizes differ, because the loop below reads both lists with the
    // same index.
    ASSERT_EQ(Strip()->items.size(), Cards()->items.size());
    for (std::size_t i = 0; i < Cards()->items.size(); ++i) {
        const CharacterMenuPortraitCarouselItem* tile = Strip()->items[i].Get();
        const std::string& id = Cards()->items[i].Get()->characterId;
        // The coming soon tile has no character at all, so an empty string takes its place and
        // matches the empty id of its card.
        EXPECT_EQ(tile->myCharacter ? tile->myCharacter->charId : std::string(), id);
        EXPECT_EQ(tile->carouselId, Cards()->items[i].Get()->carouselId) << "one index names one character";
        EXPECT_EQ(tile->comingSoonContainer.Get()->activeSelf(), id.empty());
        EXPECT_EQ(tile->sprites.Get() != nullptr, !id.empty()) << "art for every character: " << id;
    }
    const CharacterMenuPortraitCarouselItem* soon = Strip()->items.back().Get();
    EXPECT_EQ(soon->notificationDotUI.Get()->triggers, NotificationTrigger::None);
    EXPECT_FALSE(soon->notificationDotUI.Get()->bubbleContainer.Get()->activeSelf());
    // Female_Human is locked (level 1, no shards), Male_Human is not.
    EXPECT_TRUE(TileOf("Female_Human")->sprites.Get()->lockedContainer.Get()->activeSelf());
    // The locked and the default picture exclude each other, so both are checked: a tile with both
    // switched on would pass a check of the locked one alone.
    EXPECT_FALSE(TileOf("Female_Human")->sprites.Get()->defaultContainer.Get()->activeSelf());
    EXPECT_TRUE(TileOf("Male_Human")->sprites.Get()->defaultContainer.Get()->activeSelf());
    EXPECT_TRUE(TileOf("Male_Human")->sprites.Get()->IsLoaded());
}

TEST_F(CharacterMenuTest, ANewCharacterOpensBothCarouselsOnItAndItsDotClearsOnceSettled) {
    ReachTheMenu();
    NotificationDotsManager* dots = NotificationDotsManager::instance();
    ASSERT_NE(dots, nullptr);
    // Added before the panel opens, because the carousels choose the character to start on while
    // they open.
    dots->AddDot(NotificationTrigger::NewCharacter, "Fox_Hybrid");
    dots->RaiseChangedEvent();
    OpenCharacters();
    ASSERT_TRUE(RunUntil([] { return Strip()->ItemsLoaded; }, 60));
    Frames(5);
    const float fox = 2.0f / 3.0f;  // index 2 of four cards
    EXPECT_NEAR(Cards()->scrollRect.Get()->horizontalNormalizedPosition(), fox, 1e-3f)
        << "the new character wins over the equipped Male_Human";
    // Nothing in the test clears the dot; opening the panel and letting the strip come to rest on
    // the character has to be enough.
    DotColor color = DotColor::Green;
    EXPECT_EQ(dots->GetTriggerCount(NotificationTrigger::NewCharacter, "Fox_Hybrid", color), 0)
        << "seen once the strip settled on it";
    EXPECT_FALSE(TileOf("Fox_Hybrid")->notificationDotUI.Get()->bubbleContainer.Get()->activeSelf());
}

TEST_F(CharacterMenuTest, TappingAPortraitScrollsTheCardsToItsCharacter) {
    ReachTheMenu();
    OpenCharacters();
    ASSERT_TRUE(RunUntil([] { return Strip()->ItemsLoaded; }, 60));
    // Female_Human is index 1 of four cards, so the cards must scroll to 1/3. The tap goes to the
    // strip and the check to the cards, which shows that one drives the other.
    TileOf("Female_Human")->OnClick();
    Frames(30);
    EXPECT_NEAR(Cards()->scrollRect.Get()->horizontalNormalizedPosition(), 1.0f / 3.0f, 1e-3f);
    EXPECT_EQ(Strip()->selected.Get(), TileOf("Female_Human"));
}

// A third ball of the lowest rarity order that the player does not own yet.
class GearMenuTest : public CharacterMenuTest {
protected:
    // Copies the entry of Ball_Comet and changes its id, rarity and shard currency, so every other
    // value is the same for both balls. Call it before the menu is reached, so that the list is
    // built from the edited config.
    void AddThirdBall() {
        EditConfig([](nlohmann::json& config) {
            nlohmann::json ball = config["gc"]["gmd"]["Ball_Comet"];
            ball["cid"] = "Ball_Breeze";
            ball["rid"] = "Rarity_Common_Gear";
            ball["curid"] = "Currency_Shard_Ball_Breeze";
            config["gc"]["gmd"]["Ball_Breeze"] = ball;
        });
    }
    static CharacterMenuGearUIPanel* List() {
        return Menu()->GetPanel<CharacterMenuGearUIPanel>(UIPanel::CharacterMenu_Gear);
    }
    static CharacterMenuGearPopupUIPanel* Popup() {
        return Menu()->GetPanel<CharacterMenuGearPopupUIPanel>(UIPanel::CharacterMenu_Gear_Popup);
    }
    // Reads the grid's children in order, which is the order shown on screen. Items that are being
    // destroyed are left out: they can still be children of the grid after the list was rebuilt
    // and would appear next to their replacements.
    static std::vector<CharacterMenuGearItemUI*> Items() {
        std::vector<CharacterMenuGearItemUI*> items;
        engine::Transform* grid = List()->gridContainer.Get();
        for (int i = 0; i < grid->childCount(); ++i)
            if (auto* item = grid->GetChild(i)->gameObject()->GetComponent<CharacterMenuGearItemUI>();
                item && !item->gameObject()->IsDestroying())
                items.push_back(item);
        return items;
    }
    // Returns null when the list has no such item. The pointer is good only until the list is
    // rebuilt, so the tests look the item up again after an action.
    static CharacterMenuGearItemUI* ItemOf(const std::string& id) {
        for (CharacterMenuGearItemUI* item : Items())
            if (item->gearModel.gearId == id) return item;
        return nullptr;
    }
    // Opens the list of balls for true and of shoes for false, through the tile on the main panel.
    // It also waits for the first items, since the panel can be open while its grid is still
    // empty.
    void OpenList(bool ball) {
        Menu()->ShowPanel(UIPanel::CharacterMenu_Main);
        ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Main); }, 300));
        (ball ? Main()->ballTile : Main()->shoesTile).Get()->OnClick();
        ASSERT_TRUE(
            RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Gear) && !Items().empty(); }, 300));
        Frames(5);
    }
    // Needs the list to be open and to contain the item. It waits only for the popup to be open,
    // so an earlier popup has to be closed first, or the wait would end at once.
    void OpenPopup(const std::string& id) {
        ASSERT_NE(ItemOf(id), nullptr) << id;
        ItemOf(id)->OnClick();
        ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Gear_Popup); }, 300));
        Frames(20);
    }
};

// The starter leads the list whatever its rarity. The added ball has the common rarity and so
// comes before Ball_Comet. The count reads 2/3 because the starter and Ball_Comet are unlocked and
// the added ball is not.
TEST_F(GearMenuTest, BallsListStarterFirstThenByRarityWithTheUnlockedCount) {
    AddThirdBall();
    ReachTheMenu();
    OpenList(true);
    std::vector<std::string> ids;
    for (CharacterMenuGearItemUI* item : Items()) ids.push_back(item->gearModel.gearId);
    EXPECT_EQ(ids, (std::vector<std::string>{"Item_Gear_Ball_Starter", "Ball_Breeze", "Ball_Comet"}));
    EXPECT_EQ(List()->unlockedCount.Get()->text(), "2/3");
    EXPECT_TRUE(ItemOf("Item_Gear_Ball_Starter")->selectedContainer.Get()->activeSelf());
    EXPECT_FALSE(ItemOf("Ball_Comet")->selectedContainer.Get()->activeSelf());
    EXPECT_TRUE(ItemOf("Ball_Breeze")->lockedContainer.Get()->activeSelf());
    EXPECT_FALSE(ItemOf("Ball_Comet")->lockedContainer.Get()->activeSelf());
}

TEST_F(GearMenuTest, EquippingABallClosesThePopupMovesTheMarkAndSavesTheLoadout) {
    ReachTheMenu();
    OpenList(true);
    OpenPopup("Ball_Comet");
    ASSERT_TRUE(Popup()->equipButton.Get()->interactable());
    // Equipping twice in a row must end the same way as equipping once: the popup closes and the
    // ball is in the loadout.
    Popup()->EquipItem();
    Popup()->EquipItem();
    ASSERT_TRUE(RunUntil([] { return !Menu()->IsOpen(UIPanel::CharacterMenu_Gear_Popup); }, 600));
    Frames(10);
    EXPECT_EQ(Host()->LoadoutManager()->CurrentLoadout()->ballId, "Ball_Comet");
    EXPECT_TRUE(ItemOf("Ball_Comet")->selectedContainer.Get()->activeSelf());
    EXPECT_FALSE(ItemOf("Item_Gear_Ball_Starter")->selectedContainer.Get()->activeSelf());
    EXPECT_EQ(StandinPlayer().game().loadoutProfile.loadouts.at(0).loadoutModel->ballId, "Ball_Comet");
    EXPECT_EQ(Main()->ballTile.Get()->gearSave->gearId, "Ball_Comet");
}

TEST_F(GearMenuTest, ThePopupsDetailsShowTheItemsTextsRarityCardAndMaxStatsWhileHeld) {
    ReachTheMenu();
    OpenList(true);
    OpenPopup("Ball_Comet");
    GenericItemAndStatsUI* details = Popup()->itemAndStatsUI.Get();
    ASSERT_NE(details, nullptr);
    // Compares the pointers: the details have to use the popup's own name label and not a second
    // one that could show another text.
    EXPECT_EQ(details->itemNameLabel.Get(), Popup()->nameLabel.Get());
    EXPECT_EQ(details->itemDescriptionLabel.Get()->text(),
              LocalizationManager::Text("Ball_Comet_DESCRIPTION"));
    EXPECT_TRUE(details->maxLevelLabelTextContainer.Get()->activeSelf());
    const auto config = AzureOnlineManager::instance()->GameConfig();
    const auto& model = config->gearConfig->gearModelsDict.at("Ball_Comet");
    EXPECT_EQ(details->maxLevelLabelText.Get()->text(),
              std::to_string(GearSaveExtensions::GetMaxLevel(&model)));
    ASSERT_NE(Popup()->cardUI.Get(), nullptr);
    EXPECT_EQ(details->cardUIContainer.Get()->childCount(), 1);

    // Remembered so that the end of the hold can be checked against the real earlier text. The
    // maximum stats are worked out from the config at the item's highest level, and letting go
    // must bring this text back.
    const std::string now = Popup()->stats.Get()->power.Get()->currentValue.Get()->text();
    Popup()->ShowMaxStats();
    const auto max = GearSaveExtensions::GetStatsValues(&model, GearSaveExtensions::GetMaxLevel(&model));
    EXPECT_EQ(Popup()->stats.Get()->power.Get()->currentValue.Get()->text(),
              std::to_string(max.at(CharacterStatEnum::Power)));
    Popup()->HideMaxStats();
    EXPECT_EQ(Popup()->stats.Get()->power.Get()->currentValue.Get()->text(), now);

    // The popup is closed before the next item is opened, because OpenPopup would otherwise find
    // it open already and not wait.
    Popup()->OnCloseButtonClick();
    ASSERT_TRUE(RunUntil([] { return !Menu()->IsOpen(UIPanel::CharacterMenu_Gear_Popup); }, 300));
    OpenPopup("Item_Gear_Ball_Starter");
    EXPECT_FALSE(Popup()->itemAndStatsUI.Get()->maxLevelLabelTextContainer.Get()->activeSelf())
        << "a starter";
    // The container held one card after the first item as well. A card added without removing the
    // old one would make two.
    EXPECT_EQ(Popup()->itemAndStatsUI.Get()->cardUIContainer.Get()->childCount(), 1)
        << "the card was replaced";
}

TEST_F(GearMenuTest, TheGearTutorialWalksFromTheLoadoutThroughTheListToTheEquip) {
    using Step = FTUEManager::FtueStep;
    // Past the name change and the character menu step, with a level-2 ball not equipped.
    EditFixtureFile("returning_profile.json", [](nlohmann::json& profile) {
        // Both starters are put at level 1 and Ball_Comet at level 2, which makes the ball the one
        // the tutorial recommends. The value added to the completed steps puts the player far
        // enough for the gear tutorial to be offered.
        auto& gear = profile["gp"]["gep"]["g_d"];
        gear["Item_Gear_Ball_Starter"]["l"] = 1;
        gear["Item_Gear_Shoe_Starter"]["l"] = 1;
        gear["Ball_Comet"]["l"] = 2;
        profile["gp"]["fp"]["cs"].push_back(11);
    });
    ReachTheMenu();
    FTUEManager* tutorial = FTUEManager::instance();
    ASSERT_TRUE(tutorial->CheckShowGearFtue());
    // An absent id turns into an empty string, so the comparison fails cleanly instead of reading
    // an optional that holds nothing.
    ASSERT_EQ(tutorial->GetGearStatus().second.value_or(""), "Ball_Comet");
    tutorial->RequestShowStep(Step::StepGearMainMenu);

    Menu()->ShowPanel(UIPanel::CharacterMenu_Main);
    ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Main); }, 300));
    Frames(15);
    // The tutorial moves on with the panels: opening the loadout ends the step of the main menu
    // and shows the next one. The same pair of checks follows for the list and for the popup, so a
    // step that stays on or is skipped is noticed where it happens.
    EXPECT_FALSE(tutorial->IsStepShown(Step::StepGearMainMenu));
    EXPECT_TRUE(tutorial->IsStepShown(Step::StepGearLoadoutMenu));
    LoadoutGearFtue* loadout = Main()->loadoutGearFtue.Get();
    engine::GameObject* ball = loadout->ballObject.Get();
    ASSERT_TRUE(ball->activeSelf());
    // The recommended item is a ball, so only the ball's marker is shown. The position checks make
    // sure that it lies over the ball tile the player is meant to tap.
    EXPECT_FALSE(loadout->shoeObject.Get()->activeSelf());
    EXPECT_NEAR(ball->transform()->position().x, Main()->ballTile.Get()->transform()->position().x, 0.01f);
    EXPECT_NEAR(ball->transform()->position().y, Main()->ballTile.Get()->transform()->position().y, 0.01f);
    // Activates a marker that is already active. Its button must still have one listener, or a
    // single tap would open the list twice.
    loadout->Activate();
    engine::Button* highlight = ball->GetComponent<engine::Button>();
    EXPECT_EQ(highlight->onClick.listenerCount(), 1u) << "a second activation rebinds";

    // Presses the tutorial's marker and not the tile beneath it, so the marker has to open the
    // list by itself.
    highlight->onClick.Invoke();
    ASSERT_TRUE(
        RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Gear) && !Items().empty(); }, 300));
    Frames(15);
    EXPECT_FALSE(tutorial->IsStepShown(Step::StepGearLoadoutMenu));
    EXPECT_TRUE(tutorial->IsStepShown(Step::StepGearSelectMenu));
    SelectGearFtue* select = List()->selectGearFtue.Get();
    engine::RectTransform* frame = select->ftueItemRectTransform.Get();
    ASSERT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_EQ(select->titleRef.Get()->text(), LocalizationManager::Text("Ball_Comet_NAME"));
    // Only the height is compared here, which shows that the frame is on the row of the
    // recommended ball.
    EXPECT_NEAR(frame->position().y, ItemOf("Ball_Comet")->transform()->position().y, 0.01f);

    frame->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([] { return Menu()->IsOpen(UIPanel::CharacterMenu_Gear_Popup); }, 300));
    Frames(20);
    EXPECT_FALSE(tutorial->IsStepShown(Step::StepGearSelectMenu));
    EXPECT_TRUE(tutorial->IsStepShown(Step::StepGearEquip));
    EXPECT_EQ(Popup()->gearModel.gearId, "Ball_Comet");
    EquipGearFtue* equip = Popup()->equipGearFtue.Get();
    ASSERT_TRUE(equip->gameObject()->activeSelf());
    equip->OnFtueEquipClicked();
    ASSERT_TRUE(RunUntil([] { return !Menu()->IsOpen(UIPanel::CharacterMenu_Gear_Popup); }, 600));
    Frames(30);
    EXPECT_EQ(Host()->LoadoutManager()->CurrentLoadout()->ballId, "Ball_Comet");
    const auto done = StandinPlayer().game().ftueProfile.completedSteps;  // a copy: the player is a temporary
    EXPECT_NE(std::find(done.begin(), done.end(), Step::StepGearEquip), done.end())
        << "step 38 at the stand-in";
    // Read again: the manager seen at the start may have gone with a reboot meanwhile.
    FTUEManager* after = FTUEManager::instance();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->CheckShowGearFtue());
}

// The player has no save for this shoe, so the popup has to fill itself from the config and show
// level 1. Equip and upgrade are both off, and the overlay takes the tap on the upgrade button to
// explain the missing shards without closing the popup.
TEST_F(GearMenuTest, GearWithoutASaveListsLockedWithLevelOneStatsAndEquipOff) {
    ReachTheMenu();
    OpenList(false);
    ASSERT_NE(ItemOf("Shoe_Striker"), nullptr);
    EXPECT_TRUE(ItemOf("Shoe_Striker")->lockedContainer.Get()->activeSelf());
    OpenPopup("Shoe_Striker");
    EXPECT_FALSE(Popup()->equipButton.Get()->interactable());
    EXPECT_TRUE(Popup()->upgradeOvelayButton.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Popup()->upgradeButton.Get()->interactable());
    EXPECT_EQ(Popup()->levelLabel.Get()->text(), "Lv 1");
    Popup()->OnUpgradeOverlayClick();
    EXPECT_TRUE(Popup()->popups.Get()->notEnoughShardsPopup.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::CharacterMenu_Gear_Popup));
}

TEST_F(GearMenuTest, ADoubleTapOnAGearUpgradeBuysOneLevel) {
    EditFixtureFile("returning_profile.json", [](nlohmann::json& profile) {
        // Both amounts are raised well up so that the upgrade button is on. Only the double tap is
        // under test here, not the shortages.
        profile["gp"]["i"]["c_d"]["Currency_Shard_Ball_Comet"]["v"] = 200;
        profile["gp"]["i"]["c_d"]["Currency_Gold"]["v"] = 50000;
    });
    ReachTheMenu();
    ObserveBodies();
    OpenList(true);
    OpenPopup("Ball_Comet");
    ASSERT_TRUE(Popup()->upgradeButton.Get()->interactable());
    const int gold = StandinAmount("Currency_Gold");
    int upgraded = 0;
    const int key = 0;
    const auto listener =
        GenericVoidDelegate<std::string>::Callback::Keyed(&key, [&upgraded](const std::string& id) {
            if (id == std::string("Ball_Comet")) ++upgraded;
        });
    GlobalCallbacks::OnGearUpgraded.Register(listener);
    Popup()->UpgradeItem();
    // The second call arrives before the reply to the first and must not send another request.
    Popup()->UpgradeItem();
    EXPECT_FALSE(Popup()->upgradeButton.Get()->interactable()) << "off until the reply";
    ASSERT_TRUE(RunUntil([] { return !Popup()->IsBusy(); }, 600));
    Frames(30);
    EXPECT_EQ(Bodies("/game/upgrade-gear").size(), 1u);
    EXPECT_EQ(StandinPlayer().game().gearProfile.gearDict.at("Ball_Comet").level, 2);
    EXPECT_LT(StandinAmount("Currency_Gold"), gold);
    EXPECT_EQ(upgraded, 1);
    EXPECT_EQ(Popup()->levelLabel.Get()->text(), "Lv 2");
    // The list stays behind the popup and must pick up the new level without being reopened.
    EXPECT_EQ(ItemOf("Ball_Comet")->levelLabel.Get()->text(), "Lv 2") << "the list follows the profile";
    ExpectWalletsAgree();
    // The address of the local key identifies the listener, so it is removed while that variable
    // and the counter still exist.
    GlobalCallbacks::OnGearUpgraded.Unregister(listener);
}

}  // namespace
}  // namespace economy_test
