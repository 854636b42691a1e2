/*
 * Builds the world in which the reward UI tests run: a parsed game configuration, a profile,
 * widget templates assembled in code and a registry that refers to them by name. A RewardsWorld
 * test fixture owns it all. Its FixtureRewardData member installs itself as the IRewardDataSource
 * instance, so code that asks that interface is answered from the test's own config and profile.
 * The fixture's constructor then registers the templates, fills the registry with the same names
 * and makes a canvas, under which Spawn instantiates cards. A test changes the answers through
 * Hold or the public config and profile, and calls LoadTexts when it needs localized strings.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "frame/sheets/CSVData.h"
#include "frame/sheets/CSVLoader.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "frame/ui/rewards/BagCardUI.h"
#include "frame/ui/rewards/BagShopUi.h"
#include "frame/ui/rewards/BundleItemDetails.h"
#include "frame/ui/rewards/CharacterCardUI.h"
#include "frame/ui/rewards/CharacterMenuCharacterPreviewCarouselSprites.h"
#include "frame/ui/rewards/CharacterMenuLoadoutProgresBar.h"
#include "frame/ui/rewards/CurrencyCardUI.h"
#include "frame/ui/rewards/CurrencyRarityUI.h"
#include "frame/ui/rewards/GearCardUI.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RarityCardUI.h"
#include "frame/ui/rewards/RarityFrameContainer.h"
#include "frame/ui/widgets/AssetReferenceSpriteLoader.h"
#include "online/ProfileHelpers/BundleExtensions.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/json/Json.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"
#include "support/UiBuild.h"

namespace rewardstest {

namespace Models = Online::Server::Models;

using test_support::BuildScope;

using test_support::Element;

// Returns the component instead of the object, because callers store it in label fields; the
// object is still reachable through gameObject().
inline engine::Label* LabelElement(const std::string& name, engine::Transform* parent) {
    return Element(name, parent)->AddComponent<engine::Label>();
}

// The configuration of these tests, read through the real reader so links are resolved as in the game.
//  - Kim: character, shard currency Shard_Kim, epic, named with markup; Leo: rare, unlocked by default.
//  - Ball_Comet: gear, shard currency Shard_Ball, rare; shard costs 10 (level 2) and 20 (level 3), max 3.
//  - Bags: Bag_Rare named by its rarity, Bag_Epic by a text id, Bag_Plain without details.
//  - Item tables: Table_Ball with the shard icon "icon_ball".
inline constexpr std::string_view kConfigJson = R"({
  "cc": {"d": {"Currency_Gold": 1, "Currency_Gems": 1, "Currency_None": 0, "Currency_Tournament_Ticket": 1,
               "Shard_Kim": 2, "Shard_Leo": 2, "Shard_Ball": 2}},
  "vcc": {"d": {
    "Stat3": {"cid": "Stat3", "c": 3, "pcv_d": {"1": 10, "2": 20, "3": 30}},
    "Gold3": {"cid": "Gold3", "c": 3, "pcv_d": {"2": 100, "3": 200}},
    "Shard3": {"cid": "Shard3", "c": 3, "pcv_d": {"2": 10, "3": 20}}
  }},
  "chc": {"cmd": {
    "Kim": {"cid": "Kim", "u": false, "rid": "Rarity_Epic_Character", "curid": "Shard_Kim",
            "sm": {"pm": "Stat3", "am": "Stat3", "cm": "Stat3"}, "cu": {"sc": "Shard3", "gc": "Gold3"},
            "cd": {"n": "Kim <b>Lee</b>"}},
    "Leo": {"cid": "Leo", "u": true, "rid": "Rarity_Rare_Character", "curid": "Shard_Leo",
            "sm": {"pm": "Stat3", "am": "Stat3", "cm": "Stat3"}, "cu": {"sc": "Shard3", "gc": "Gold3"},
            "cd": {"n": "Leo"}}
  }},
  "gc": {"gmd": {
    "Ball_Comet": {"cid": "Ball_Comet", "rid": "Rarity_Rare_Gear", "curid": "Shard_Ball",
                   "sm": {"pm": "Stat3", "am": "Stat3", "cm": "Stat3"}, "gu": {"sc": "Shard3", "gc": "Gold3"}, "t": 10}
  }},
  "bc": {"bmd": {
    "Bag_Rare": {"id": "Bag_Rare", "i": [], "d": {"n": "Rare", "i": "bag_rare"}},
    "Bag_Epic": {"id": "Bag_Epic", "i": [], "d": {"n": "Epic", "nl": "BAG_EPIC_NAME", "i": "bag_epic"}},
    "Bag_Plain": {"id": "Bag_Plain", "i": []},
    "Reward_Row": {"id": "Reward_Row", "i": [{"t": 1, "id": "Currency_Gems", "a": {"f": 30, "t": 30}}]}
  }, "bimd": {
    "Table_Ball": {"id": "Table_Ball", "sin": "icon_ball", "i": [{"t": 1, "id": "Shard_Ball", "c": 1}]}
  }}
})";

// Parses a fresh copy on each call, so a test may edit its configuration without affecting the
// next one.
inline std::shared_ptr<Models::PublicGameConfig> MakeConfig() {
    auto config = std::make_shared<Models::PublicGameConfig>();
    std::string error;
    // A fatal assertion can't be used in a function that returns a value, so a parse error is
    // recorded with its text and the config is still returned, filled as far as the reader got.
    EXPECT_TRUE(json::Read(kConfigJson, *config, &error)) << error;
    return config;
}

// The amount is a range with both ends stored as given; nothing here orders or checks them. Each
// call allocates its own ValueRange, so changing one item's amount never alters another item.
inline Models::BundleItemAmount Item(Models::BundleItemType type, std::string id, std::int32_t from,
                                     std::int32_t to) {
    Models::BundleItemAmount item;
    item.type = type;
    item.referenceId = std::move(id);
    item.amount = std::make_shared<Models::ValueRange>(Models::ValueRange{from, to});
    return item;
}

// An amount that may vary: Currency("Currency_Gold", 10, 20) stores the range 10 to 20.
inline Models::BundleItemAmount Currency(std::string id, std::int32_t from, std::int32_t to) {
    return Item(Models::BundleItemType::Currency, std::move(id), from, to);
}

// A fixed amount is a range whose ends are equal: Currency("Currency_Gems", 30) becomes the range
// 30 to 30.
inline Models::BundleItemAmount Currency(std::string id, std::int32_t amount) {
    return Currency(std::move(id), amount, amount);
}

// The reward data of the game as its inventory side answers: the inventory manager's rule for currency
// details and amounts over the profile, and the real profile helpers for the rest.
class FixtureRewardData : public IRewardDataSource {
public:
    // Config and profile are set by member initializers, so both exist before the constructor body
    // publishes this object as the data source.
    std::shared_ptr<Models::PublicGameConfig> config = MakeConfig();
    std::shared_ptr<Models::GameProfile> profile = std::make_shared<Models::GameProfile>();

    // The instance is global, so at most one of these should live at a time: a second one would
    // replace the first, and destroying either would leave no instance set.
    FixtureRewardData() { IRewardDataSource::SetInstance(this); }
    ~FixtureRewardData() override { IRewardDataSource::SetInstance(nullptr); }
    // A copy would not register itself, yet its destructor would clear the instance while the
    // original is still in use, so copying is ruled out.
    FixtureRewardData(const FixtureRewardData&) = delete;
    FixtureRewardData& operator=(const FixtureRewardData&) = delete;

    // Sets the held total and does not add to it: Hold("Shard_Kim", 5) followed by
    // Hold("Shard_Kim", 2) leaves 2. It may be called after a widget exists, since amounts are
    // read from the profile at each query.
    void Hold(const std::string& id, std::int32_t value) {
        profile->inventoryProfile.currenciesDict.insert_or_assign(id, Models::CurrencyValue{id, value});
    }

    // Finds the owner of a shard currency by scanning the characters first and then the gear; the
    // first entry whose currency matches wins. Shard_Ball, for example, matches no character, then
    // matches Ball_Comet and yields gear rarity, item Ball_Comet and the display name
    // "Ball_Comet_NAME". Currency_Gold matches neither and takes the path at the end.
    CurrencyDetails GetCurrencyDetails(const std::string& currencyId) const override {
        CurrencyDetails details;
        for (const auto& [id, character] : config->charactersConfig->characterModelsDict) {
            if (character.currencyId != currencyId) continue;
            details.currencyType = Models::CurrencyType::ShardCurrency;
            details.rarityType = Models::RarityType::Character;
            details.rarityId = character.rarityId;
            details.itemId = character.charId;
            // A character without a details block is named by its id, so the pointer is never
            // followed when null.
            details.displayName = character.details ? character.details->name : character.charId;
            return details;
        }
        for (const auto& [id, gear] : config->gearConfig->gearModelsDict) {
            if (gear.currencyId != currencyId) continue;
            details.currencyType = Models::CurrencyType::ShardCurrency;
            details.rarityType = Models::RarityType::Gear;
            details.rarityId = gear.rarityId;
            details.itemId = gear.gearId;
            details.displayName = gear.gearId + "_NAME";
            return details;
        }
        // No owner was found, so the id serves as both item and name, while the currency type,
        // rarity type and rarity id keep their defaults. An unknown id gets the same kind of
        // answer as a plain currency; no error is reported.
        details.itemId = currencyId;
        details.displayName = currencyId;
        return details;
    }
    // Reads the live profile through the real helper, so the amount reflects the latest Hold.
    std::int32_t GetCurrentAmount(const std::string& currencyId) const override {
        return InventoryProfileExtensions::GetHeldAmount(&profile->inventoryProfile, currencyId);
    }
    // Hands out the shared object itself behind a const view, not a copy, so edits a test makes
    // through the config member are seen by code that already holds this pointer.
    std::shared_ptr<const Models::PublicGameConfig> GameConfig() const override { return config; }
    std::shared_ptr<const Models::GameProfile> GetGameProfile() const override { return profile; }
    Models::CurrencyValue GetCostBundleCurrencyValue(const Models::BundleModel* bundle) const override {
        return BundleExtensions::GetCostBundleCurrencyValue(bundle, config->bundleConfig.get());
    }
    std::string GetRarityTextId(const std::string& rarityId) const override {
        return BundleExtensions::GetRarityTextId(rarityId);
    }
    // Collects what a card needs to draw upgrade progress. A character missing from the config
    // shows up as hasModel being false; the other fields are still filled by the helpers, so a
    // reader should look at hasModel first. The level comes straight from the save, while shards
    // and the unlocked state also depend on the inventory in the profile.
    UpgradeProgress GetCharacterProgress(const Models::CharacterSave& save) const override {
        UpgradeProgress progress;
        progress.hasModel = CharacterSaveExtensions::GetCharacterModel(&save, config.get()) != nullptr;
        progress.level = save.level;
        progress.availableShards = InventoryProfileExtensions::GetAvailableCharacterShards(
            &profile->inventoryProfile, &save, config.get());
        progress.nextUpgradeShardCost = CharacterSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
        progress.isAtMaxLevel = CharacterSaveExtensions::IsAtMaxLevel(&save, config.get());
        progress.isUnlocked =
            CharacterSaveExtensions::IsUnlocked(&save, config.get(), &profile->inventoryProfile);
        return progress;
    }
    // Follows GetCharacterProgress field by field with the gear helpers. A field added to
    // UpgradeProgress has to be filled in both, or one kind of item silently keeps the default.
    UpgradeProgress GetGearProgress(const Models::GearSave& save) const override {
        UpgradeProgress progress;
        progress.hasModel = GearSaveExtensions::GetGearModel(&save, config.get()) != nullptr;
        progress.level = save.level;
        progress.availableShards = InventoryProfileExtensions::GetAvailableGearShards(
            &profile->inventoryProfile, &save, config.get());
        progress.nextUpgradeShardCost = GearSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
        progress.isAtMaxLevel = GearSaveExtensions::IsAtMaxLevel(&save, config.get());
        progress.isUnlocked = GearSaveExtensions::IsUnlocked(&save, config.get(), &profile->inventoryProfile);
        return progress;
    }
};

// Template names of the fixture.
namespace names {
// Each constant is used twice: RegisterTemplates registers a builder under it and MakeRegistry
// stores it as a prefab reference. Going through the constant keeps the two in step. Being inline,
// each is a single object across all test sources.
inline const std::string kCurrencyCard = "rt.card.currency";
inline const std::string kCharacterCard = "rt.card.character";
inline const std::string kSmallCharacterCard = "rt.card.character.small";
inline const std::string kCharacterWithLevelCard = "rt.card.character.level";
inline const std::string kGearCard = "rt.card.gear";
inline const std::string kGearWithLevelCard = "rt.card.gear.level";
inline const std::string kBagCard = "rt.card.bag";
inline const std::string kRarityCard = "rt.card.rarity";
inline const std::string kBagTile = "rt.bagtile";
inline const std::string kItemWidget = "rt.item";
// The four views are built alike and differ only in name, which makes the choice of a view a
// matter of which registry field was read.
inline const std::string kRewardView = "rt.view.reward";
inline const std::string kSmallRewardView = "rt.view.small";
inline const std::string kLoadoutView = "rt.view.loadout";
inline const std::string kEmptyView = "rt.view.empty";
inline const std::string kGearBall = "rt.gear.ball";
inline const std::string kCoinsSmall = "rt.pile.coins.small";
inline const std::string kCoinsMedium = "rt.pile.coins.medium";
inline const std::string kCoinsLarge = "rt.pile.coins.large";
inline const std::string kGemsSmall = "rt.pile.gems.small";
inline const std::string kGemsLarge = "rt.pile.gems.large";
inline const std::string kTicketOne = "rt.pile.ticket.one";
inline const std::string kTicketMany = "rt.pile.ticket.many";
}  // namespace names

// A price label with a text (carrying a LocalizedText), gem, coin and ticket containers with an icon and
// a label each, and a spinner.
inline CurrencyAndIconUI* BuildPriceLabel(engine::GameObject& root) {
    // The component goes on the given root and its parts become children, so the same function
    // serves wherever a price label is embedded, such as the title of a card.
    auto* ui = root.AddComponent<CurrencyAndIconUI>();
    engine::GameObject* text = Element("Text", root.transform());
    ui->textCostContainer = text;
    engine::Label* textCost = LabelElement("TextCost", text->transform());
    textCost->gameObject()->AddComponent<LocalizedText>()->useTextId = false;
    ui->textCost = textCost;
    // The field references are passed in, so one lambda wires all three currencies. For "Gems" it
    // makes an object Gems with children GemsIcon and GemsText, then stores Gems in the container
    // field and the label of GemsText in the text field.
    auto container = [&](const char* name, engine::Ref<engine::GameObject>& slot,
                         engine::Ref<engine::Label>& label) {
        engine::GameObject* go = Element(name, root.transform());
        Element(std::string(name) + "Icon", go->transform())->AddComponent<engine::Image>();
        label = LabelElement(std::string(name) + "Text", go->transform());
        slot = go;
    };
    container("Gems", ui->gemsCostContainer, ui->textGemsCost);
    container("Coins", ui->coinsCostContainer, ui->textCoinsCost);
    container("Tickets", ui->ticketCostContainer, ui->textTicketCost);
    engine::GameObject* loader = Element("Loader", root.transform());
    ui->loaderContainer = loader;
    // The spinner field takes the transform of the child, not its object, whereas the loader field
    // above takes the object that encloses it.
    ui->loaderSpinner = Element("Spinner", loader->transform())->transform();
    return ui;
}

// Builds one frame entry per colour. Passing false for withGrey leaves the grey entry out, so no
// frame lists the Common rarities and a test can see what happens when a rarity has no match.
// BuildCard uses the default and gets all three.
inline RarityFrameContainer* BuildFrames(engine::Transform* parent, bool withGrey = true) {
    engine::GameObject* go = Element("Frame", parent);
    auto* frames = go->AddComponent<RarityFrameContainer>();
    frames->backgroundReference = Element("Background", go->transform());
    // Each colour lists the bare rarity name next to the full ids, because bags are named by plain
    // words such as "Rare" while gear and characters carry ids such as "Rarity_Rare_Gear". Grey
    // has no character id.
    const std::vector<std::pair<FrameColor, std::vector<std::string>>> colours = {
        {FrameColor::Grey, {"Common", "Rarity_Common_Gear"}},
        {FrameColor::Blue, {"Rare", "Rarity_Rare_Gear", "Rarity_Rare_Character"}},
        {FrameColor::Purple, {"Epic", "Rarity_Epic_Gear", "Rarity_Epic_Character"}},
    };
    for (const auto& [colour, rarities] : colours) {
        if (!withGrey && colour == FrameColor::Grey) continue;
        RarityFrame frame;
        frame.color = colour;
        frame.rarity = rarities;
        // The object name uses the numeric value of the colour, so renumbering FrameColor changes
        // the names. The container, gradient and bottom bar are siblings under Frame, which lets
        // each be switched on or off without affecting the others.
        const std::string name = "Frame" + std::to_string(static_cast<int>(colour));
        frame.container = Element(name, go->transform());
        frame.bgGradientContainer = Element(name + "Gradient", go->transform());
        frame.bottomBarContainer = Element(name + "BottomBar", go->transform());
        frames->frames.push_back(frame);
    }
    return frames;
}

// Wires every field the bar is given here to its own child object, so the level, progress text,
// slider and maximum marker can be shown or hidden independently.
inline UI::CharacterMenu::CharacterMenuLoadoutProgresBar* BuildProgressBar(engine::Transform* parent) {
    engine::GameObject* go = Element("ProgressBar", parent);
    auto* bar = go->AddComponent<UI::CharacterMenu::CharacterMenuLoadoutProgresBar>();
    bar->levelLabel = LabelElement("Level", go->transform());
    bar->progressLabel = LabelElement("Progress", go->transform());
    bar->slider = Element("Slider", go->transform())->AddComponent<engine::Slider>();
    bar->maxLevelContainer = Element("Max", go->transform());
    return bar;
}

// Shared body of all card templates. Card must offer the title, frame, content, amount and generic
// data fields set below. The component is returned so that a template can go on to wire fields
// that belong to its own card type, as the rarity card does.
template <class Card>
Card* BuildCard(engine::GameObject& root) {
    auto* card = root.AddComponent<Card>();
    engine::GameObject* titleContainer = Element("TitleContainer", root.transform());
    card->titleContainer = titleContainer->transform();
    card->title = BuildPriceLabel(*Element("Title", titleContainer->transform()));
    card->rarityFrame = BuildFrames(root.transform());
    card->contentContainer = Element("Content", root.transform())->transform();
    engine::GameObject* amount = Element("Amount", root.transform());
    card->amountContainer = amount;
    card->amountText = LabelElement("AmountText", amount->transform());
    // The two entries differ in both number and material name, so an assertion can tell which one
    // was applied. The item widget and the character picture are given the same pair.
    card->uiGenericData =
        std::make_shared<UiGenericData>(UiGenericData{{0.5f, "mat_preview"}, {0.25f, "mat_claimed"}});
    // Decided at compile time, since the other card types need not have a progressBar field. It
    // holds for GearCardUI and anything derived from it.
    if constexpr (std::is_base_of_v<GearCardUI, Card>) card->progressBar = BuildProgressBar(root.transform());
    return card;
}

// Each sprite loader sits on the same object as an Image. Only the picture's loader receives
// generic data; the background's loader is left without it.
inline void BuildCharacterView(engine::GameObject& root) {
    auto* view = root.AddComponent<CharacterMenuCharacterPreviewCarouselSprites>();
    engine::GameObject* bg = Element("Background", root.transform());
    bg->AddComponent<engine::Image>();
    view->characterBG = bg->AddComponent<AssetReferenceSpriteLoader>();
    engine::GameObject* picture = Element("Picture", root.transform());
    picture->AddComponent<engine::Image>();
    auto* loader = picture->AddComponent<AssetReferenceSpriteLoader>();
    loader->uiGenericData =
        std::make_shared<UiGenericData>(UiGenericData{{0.5f, "mat_preview"}, {0.25f, "mat_claimed"}});
    view->characterPreview = loader;
}

// Registers one builder per template name, each filling the root object it is handed. It has to
// run before anything is instantiated by name. RewardsWorld calls it for every test, so the same
// names are registered again with equal builders.
inline void RegisterTemplates() {
    using engine::GameObject;
    using engine::Templates;
    Templates::Register(names::kCurrencyCard, [](GameObject& r) { BuildCard<CurrencyCardUI>(r); });
    // The list holds pointers to the name constants to avoid copying strings. All three character
    // cards get an identical body, so tests that care which variant was picked must go by template
    // and not by content.
    for (const std::string* name :
         {&names::kCharacterCard, &names::kSmallCharacterCard, &names::kCharacterWithLevelCard})
        Templates::Register(*name, [](GameObject& r) { BuildCard<CharacterCardUI>(r); });
    for (const std::string* name : {&names::kGearCard, &names::kGearWithLevelCard})
        Templates::Register(*name, [](GameObject& r) { BuildCard<GearCardUI>(r); });
    Templates::Register(names::kBagCard, [](GameObject& r) { BuildCard<BagCardUI>(r); });
    // Adds to the common card an icon object that carries both the rarity component and the image
    // it draws into.
    Templates::Register(names::kRarityCard, [](GameObject& r) {
        auto* card = BuildCard<RarityCardUI>(r);
        GameObject* icon = Element("RarityIcon", r.transform());
        auto* rarity = icon->AddComponent<CurrencyRarityUI>();
        rarity->image = icon->AddComponent<engine::Image>();
        card->rarityUI = rarity;
    });
    Templates::Register(names::kBagTile, [](GameObject& r) {
        engine::RectTransform::Ensure(&r);
        r.AddComponent<BagShopUi>()->imageRef =
            Element("Image", r.transform())->AddComponent<engine::Image>();
    });
    // The widget for one bundle item: an amount label, a rarity icon wired as on the rarity card,
    // and generic data for its states.
    Templates::Register(names::kItemWidget, [](GameObject& r) {
        engine::RectTransform::Ensure(&r);
        auto* details = r.AddComponent<BundleItemDetails>();
        details->amountLabel = LabelElement("Amount", r.transform());
        GameObject* icon = Element("RarityIcon", r.transform());
        auto* rarity = icon->AddComponent<CurrencyRarityUI>();
        rarity->image = icon->AddComponent<engine::Image>();
        details->rarityUI = rarity;
        details->uiGenericData =
            std::make_shared<UiGenericData>(UiGenericData{{0.5f, "mat_preview"}, {0.25f, "mat_claimed"}});
    });
    for (const std::string* name :
         {&names::kRewardView, &names::kSmallRewardView, &names::kLoadoutView, &names::kEmptyView})
        Templates::Register(*name, [](GameObject& r) {
            engine::RectTransform::Ensure(&r);
            BuildCharacterView(r);
        });
    // Gear and pile templates are bare rectangles: choosing and placing one can be tested without
    // any content inside it.
    for (const std::string* name :
         {&names::kGearBall, &names::kCoinsSmall, &names::kCoinsMedium, &names::kCoinsLarge,
          &names::kGemsSmall, &names::kGemsLarge, &names::kTicketOne, &names::kTicketMany})
        Templates::Register(*name, [](GameObject& r) { engine::RectTransform::Ensure(&r); });
}

// Only the id varies between sprites, so comparing ids is enough to tell which sprite a widget
// shows.
inline engine::Sprite SpriteNamed(const std::string& id) {
    return engine::Sprite{id, 64.0f, 64.0f, {0.5f, 0.5f}};
}

// Fills the reference manager with template names and lookup tables. It stores names, not objects,
// so nothing is instantiated here. The keys of the tables must equal the ids in kConfigJson, or
// lookups driven by the config will miss. The returned pointer does not own the component.
inline UIPrefabsReferenceManager* MakeRegistry() {
    BuildScope scope;
    auto* registry =
        engine::GameObject::Create("UIPrefabsReferenceManager")->AddComponent<UIPrefabsReferenceManager>();
    registry->currencyCard = names::kCurrencyCard;
    registry->characterCard = names::kCharacterCard;
    registry->smallCharacterCard = names::kSmallCharacterCard;
    registry->characterWithLevelCard = names::kCharacterWithLevelCard;
    registry->gearCard = names::kGearCard;
    registry->gearWithLevelCard = names::kGearWithLevelCard;
    registry->bagCard = names::kBagCard;
    registry->rarityCard = names::kRarityCard;

    auto piles = std::make_shared<BagRewardCurrencyPrefabs>();
    // The coin lists run in parallel and are matched by index: amount 100 at index 1 goes with the
    // medium pile and "coin_m". Adding a step means adding to all three.
    piles->coinAmounts = {1, 100, 1000};
    piles->coinsPiles = {names::kCoinsSmall, names::kCoinsMedium, names::kCoinsLarge};
    piles->coinIcons = {SpriteNamed("coin_s"), SpriteNamed("coin_m"), SpriteNamed("coin_l")};
    piles->gemAmounts = {1, 50};
    piles->gemsPiles = {names::kGemsSmall, names::kGemsLarge};
    piles->gemIcons = {SpriteNamed("gem_s"), SpriteNamed("gem_l")};
    // Tickets have prefabs alone, one for a single ticket and one for many, with no list of
    // amounts or icons beside them.
    piles->ticketObjects = {names::kTicketOne, names::kTicketMany};
    registry->shopCurrencyPrefabs = piles;

    auto bags = std::make_shared<BagUIRefs>();
    // The ids repeat the picture names given in the bag details of kConfigJson. The default is
    // also "bag_rare", so a fallback to the default shows the same sprite as Bag_Rare; Bag_Plain,
    // which names no picture, is the entry to use for that case.
    bags->itemRefs = {{"bag_rare", "", SpriteNamed("bag_rare_icon")},
                      {"bag_epic", "", SpriteNamed("bag_epic_icon")}};
    bags->defaultBagId = "bag_rare";
    bags->bagUIPrefab = names::kBagTile;
    // Called by hand once the entries are in place, so that whatever it derives from them covers
    // them all. The rarity and gear tables below follow the same order.
    bags->OnEnable();
    registry->bagUIPrefabs = bags;

    auto rarities = std::make_shared<RarityIconUIRefs>();
    rarities->defaultIcon = SpriteNamed("rarity_default");
    // The key is the shard icon name of Table_Ball. The sprite id deliberately reads differently
    // from the key, so seeing "icon_ball_sprite" proves that the lookup took place.
    rarities->itemRefs = {{"icon_ball", SpriteNamed("icon_ball_sprite")}};
    rarities->OnEnable();
    registry->rarityIconUIRefs = rarities;

    auto gear = std::make_shared<GearItemRefs>();
    // Keyed by the gear id, with both a flat sprite and a prefab for the same item.
    gear->itemRefs = {{"Ball_Comet", SpriteNamed("ball_comet"), names::kGearBall}};
    gear->OnEnable();
    registry->gearItemRefs = gear;

    auto characters = std::make_shared<CharacterUIData>();
    // One entry is filled and then copied for Kim and Leo, so both characters lead to the same
    // three views. The empty view is set on the table itself, outside the per-character entries.
    CharacterUIDataEntry kim;
    kim.rewardPrefab = names::kRewardView;
    kim.smallRewardPrefab = names::kSmallRewardView;
    kim.loadoutPrefab = names::kLoadoutView;
    characters->Characters["Kim"] = kim;
    characters->Characters["Leo"] = kim;
    characters->EmptyCharacterRewardPrefab = names::kEmptyView;
    registry->characterUIData = characters;
    return registry;
}

// A UI world with the fixture's reward data, template registry and a canvas; frames are 0.05 s.
class RewardsWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    // The members are built before this body runs, so the harness and the reward data source are
    // in place when the first component is added. The templates come next, then the registry that
    // names them, and last the canvas that Spawn uses as parent.
    RewardsWorld() : harness(kFrame) {
        RegisterTemplates();
        registry = MakeRegistry();
        // MakeRegistry's own scope ended when it returned, so building the canvas needs another.
        BuildScope scope;
        canvas = Element("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // Returns null both when the template can't be instantiated, which also records a test
    // failure, and when its root has no Card component, which does not. Check the result before
    // using it.
    template <class Card>
    Card* Spawn(const std::string& templateName) {
        engine::GameObject* go = engine::Templates::Instantiate(templateName, canvas->transform());
        EXPECT_NE(go, nullptr);
        return go ? go->GetComponent<Card>() : nullptr;
    }

    // Texts of the current language, loaded by the next frame.
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
        // The random part of the name keeps test processes that run at the same time from sharing
        // one preferences file. The path is remembered for the destructor, which removes a single
        // file, so call this once per test.
        prefsFile_ = std::filesystem::temp_directory_path() /
                     ("freekick-rewards-" + engine::Guid::NewGuid().ToStringN());
        // The file has to be redirected before the language is written, otherwise the setting
        // would go to whatever file was in use before.
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        engine::Preferences::SetString(LocalizationManager::PreferredLanguageKey, "EN-US");
        std::vector<CSVData> rows;
        for (const auto& [id, text] : texts) {
            CSVData row;
            // The column headed "Language" holds the text id, and the column named after the
            // locale holds the text. LoadTexts({{"BAG_EPIC_NAME", "Epic bag"}}) thus makes one row
            // with BAG_EPIC_NAME under Language and "Epic bag" under EN-US, which matches the
            // preference set above.
            row.Set("Language", id);
            row.Set("EN-US", text);
            rows.push_back(std::move(row));
        }
        engine::GameObject* go = engine::GameObject::Create("LocalizationManager");
        // The object is inactive while the component is added and given its table, so work
        // triggered by activation finds the texts already assigned.
        go->SetActive(false);
        auto* manager = go->AddComponent<LocalizationManager>();
        manager->localLocaleAsset = CSVLoader::GetSaveString(rows);
        go->SetActive(true);
        harness.Step();
    }

    // Runs before the members are destroyed, so the harness is still alive here. Tests that never
    // called LoadTexts have an empty path and leave the preferences alone.
    ~RewardsWorld() override {
        if (!prefsFile_.empty()) {
            engine::Preferences::SetFilePathForTesting("");
            // The overload with an error code doesn't throw, which matters in a destructor, and a
            // file that was never written is simply ignored.
            std::error_code ignored;
            std::filesystem::remove(prefsFile_, ignored);
        }
    }

    // Members are destroyed in reverse order, so the data source unregisters itself while the
    // harness still exists. The two pointers below own nothing.
    engine::testing::Harness harness;
    FixtureRewardData data;
    UIPrefabsReferenceManager* registry = nullptr;
    engine::GameObject* canvas = nullptr;

private:
    std::filesystem::path prefsFile_;
};

// An unset reference counts as inactive. A check that something is hidden therefore also passes
// when the field was never wired.
inline bool ActiveSelf(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// For references to components: it answers for the object that carries the component. A reference
// to a GameObject picks the plain overload above, because a non-template function is preferred
// when both match equally.
template <class T>
bool ActiveSelf(const engine::Ref<T>& component) {
    return component && component->gameObject()->activeSelf();
}

}  // namespace rewardstest
