/*
 * Checks the shipped character, keeper, gear and card data, and the template models registered for
 * it. The ModelData tests look at the data alone: whether it covers the fixture configuration,
 * refuses bad JSON and falls back for unknown characters. The ModelContentTest cases register the
 * templates first, then load or instantiate the addresses the data names and inspect the parts of
 * each model. Both groups loop over the shipped data, so a new character or gear item is checked
 * without a new test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frame/ui/CharacterUIData.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharacterAnimationTriggerEvents.h"
#include "match/presentation/CharacterUiReferencesAsset.h"
#include "match/presentation/CharatcerSkinController.h"
#include "scenes/kit/ModelTemplates.h"

using namespace presentation_test;
using engine::GameObject;
using Json = nlohmann::json;

namespace {

// Uses EXPECT because ASSERT needs a function that returns void. After a failed load the caller
// gets empty data, over which its loops run zero times, but the test is already marked as failed.
CharacterData ShippedCharacters() {
    std::string error;
    std::optional<CharacterData> data = CharacterData::LoadShipped(error);
    EXPECT_TRUE(data) << error;
    return data.value_or(CharacterData{});
}

GearData ShippedGear() {
    std::string error;
    std::optional<GearData> data = GearData::LoadShipped(error);
    EXPECT_TRUE(data) << error;
    return data.value_or(GearData{});
}

// Every address the model data names.
std::vector<std::string> Addresses(const CharacterData& characters, const GearData& gear) {
    std::vector<std::string> addresses;
    for (const auto& [id, entry] : characters.Characters) {
        for (const auto& [skin, address] : entry.previewPrefabsDict) addresses.push_back(address);
        for (const auto& [skin, address] : entry.skinPrefabsDict) addresses.push_back(address);
    }
    for (const auto& [id, keeper] : characters.Goalkeepers) addresses.push_back(keeper.GoalkeeperRef());
    for (const auto& [id, item] : gear.GearItems) addresses.push_back(item.GearPreview());
    return addresses;
}

class ModelContentTest : public PresentationTest {
protected:
    // The base is set up before catalogue() is used. A fatal failure in SetUp keeps googletest
    // from running the test body, so no case goes looking for models when registration failed.
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_TRUE(scenes::RegisterModelTemplates(catalogue()));
    }
};

}  // namespace

TEST(ModelData, TheShippedDataCoversTheGamesCharactersKeepersAndGear) {
    const CharacterData characters = ShippedCharacters();
    const GearData gear = ShippedGear();
    ASSERT_FALSE(characters.Characters.empty());
    // begin() gives whichever entry the container yields first, so a new character that comes
    // before Male_Human in that order fails here.
    EXPECT_EQ(characters.Characters.begin()->first, "Male_Human") << "the intro's character is the fallback";
    // Counts the characters whose menu models lack the opponent's look. Exactly one must lack it,
    // so a count of 0 fails as well as a count of 2.
    int withoutMenuAlt = 0;
    for (const auto& [id, entry] : characters.Characters) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(entry.previewPrefabsDict.count(CharacterData::MainSkin));
        EXPECT_TRUE(entry.skinPrefabsDict.count(CharacterData::MainSkin));
        // Same-character matches need the opponent's look among the match models.
        EXPECT_TRUE(entry.skinPrefabsDict.count(CharacterData::OpponentAltSkin));
        withoutMenuAlt += entry.previewPrefabsDict.count(CharacterData::OpponentAltSkin) ? 0 : 1;
    }
    EXPECT_EQ(withoutMenuAlt, 1) << "one character shows the menu fallback";
    EXPECT_TRUE(gear.GearItems.contains(GearLoadingManager::defaultBallId));
    EXPECT_TRUE(gear.GearItems.contains(GearLoadingManager::defaultShoesId));

    // Every character, keeper and gear item of the fixture configuration has its model data.
    const auto config = match_test::FixtureConfig();
    // These loops run one way: each id of the configuration must have model data, while extra
    // entries in the data are allowed. Keepers are reached through the arenas, by goalKeeperId.
    for (const auto& [id, model] : config->charactersConfig->characterModelsDict)
        EXPECT_TRUE(characters.Characters.contains(id)) << id;
    for (const auto& [id, model] : config->gearConfig->gearModelsDict)
        EXPECT_TRUE(gear.GearItems.contains(id)) << id;
    for (const auto& [id, arena] : config->arenasConfig->arenaDataModelsDict)
        EXPECT_TRUE(characters.Goalkeepers.contains(arena.goalKeeperId)) << arena.goalKeeperId;
    EXPECT_TRUE(config->gearConfig->gearModelsDict.contains(GearLoadingManager::defaultBallId))
        << "the bot's ball is a gear item of the configuration";
}

TEST(ModelData, BadDataIsRefusedWhole) {
    struct Case {
        const char* name;
        const char* json;
        // A fragment that must occur in the error, so the rest of the message may change freely.
        const char* problem;
    };
    // Each row breaks one rule. In the row with the unknown key, previewPrefab stands where
    // previewPrefabsDict belongs, and the error has to name the key it refused.
    const Case cases[] = {
        {"not an object", "[]", "expected an object"},
        {"an entry without id", R"({"Characters": [{"previewPrefabsDict": {}}]})", "needs an id"},
        {"an id twice", R"({"Characters": [{"id": "A"}, {"id": "A"}]})", "repeats the id \"A\""},
        {"an address that is no text", R"({"Characters": [{"id": "A", "skinPrefabsDict": {"main": 3}}]})",
         "expected a text"},
        {"an unknown key", R"({"Characters": [{"id": "A", "previewPrefab": {}}]})", "previewPrefab"},
        {"keepers not a list", R"({"Goalkeepers": {"GK": "x"}})", "expected a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(CharacterData::FromJson(Json::parse(c.json), error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(GearData::FromJson(Json::parse(R"({"GearItems": [{"id": "B", "gearPreview": 1}]})"), error));
    EXPECT_FALSE(
        CharacterUIData::FromJson(Json::parse(R"({"Characters": [{"id": "A", "rewardPrefab": 1}]})"), error));
    EXPECT_FALSE(
        CharacterUIData::FromJson(Json::parse(R"({"Characters": [{"id": "A"}, {"id": "A"}]})"), error));
    EXPECT_FALSE(
        CharacterUIData::FromJson(Json::parse(R"({"Characters": [{"previewPrefab": "x"}]})"), error));
    EXPECT_FALSE(CharacterUIData::FromJson(Json::parse(R"({"Heroes": []})"), error));
}

TEST(ModelData, TheCharacterViewsAndCardArt) {
    const std::optional<CharacterUIData> views = CharacterUIData::LoadShipped();
    ASSERT_TRUE(views);
    const CharacterData characters = ShippedCharacters();
    for (const auto& [id, entry] : characters.Characters) {
        SCOPED_TRACE(id);
        ASSERT_NE(views->Find(id), nullptr);
        // The path follows from the id: Male_Human must give ui/characters/Male_Human/Reward.
        EXPECT_EQ(views->TryGetRewardPrefab(id), "ui/characters/" + id + "/Reward");
    }
    // An id without views gets the shared fallback. The check after it makes sure that the
    // fallback names something, as two blanks would also match.
    EXPECT_EQ(views->TryGetSmallRewardPrefab("Nobody"), views->EmptyCharacterRewardPrefab);
    EXPECT_FALSE(views->EmptyCharacterRewardPrefab.empty());

    CharacterUiReferencesAsset art;
    AssetReferenceSprite* references[] = {&art.selectionBgRef,   &art.selectionImageRef,
                                          &art.loadoutBgRef,     &art.portraitBgRef,
                                          &art.portraitImageRef, &art.portraitLockedRef};
    for (AssetReferenceSprite* reference : references) *reference = AssetReferenceSprite("sprites/x");
    EXPECT_TRUE(art.IsValid());
    // One reference is blank at a time and is restored before the next, so IsValid() has to notice
    // each by itself. Without the restore, the first blank would hide the others.
    for (AssetReferenceSprite* reference : references) {
        const AssetReferenceSprite kept = *reference;
        *reference = AssetReferenceSprite();
        EXPECT_FALSE(art.IsValid());
        EXPECT_FALSE(CharacterUiReferencesAsset::IsAssetReferenceValid(*reference));
        *reference = kept;
    }
}

TEST_F(ModelContentTest, EveryAddressButTheBrokenOneHasAStandInModel) {
    const CharacterData characters = ShippedCharacters();
    const GearData gear = ShippedGear();
    std::set<std::string> missing;
    for (const std::string& address : Addresses(characters, gear)) {
        engine::AssetHandle<engine::LoadedTemplate> handle = catalogue().LoadTemplateAsync(address);
        // The load is asynchronous, and a failed one must also end as done, so HasResult() is read
        // only after this wait.
        ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return handle.IsDone(); }));
        if (!handle.HasResult()) missing.insert(address);
    }
    // Exact equality works both ways: another address without a model fails, and so does a model
    // turning up for Ball_Broken.
    EXPECT_EQ(missing, std::set<std::string>{"models/gear/Ball_Broken"});
}

TEST_F(ModelContentTest, CharacterModelsAreSkinnedPrimitivesWithTheDitherAndTheAnimatorParameters) {
    const CharacterData characters = ShippedCharacters();
    const std::vector<int> parameters = {AnimHashes::Idle,
                                         AnimHashes::KickVariantHash,
                                         AnimHashes::GoalKeeperIntro,
                                         AnimHashes::GreetingAttacker,
                                         AnimHashes::GreetingOpponent,
                                         AnimHashes::LeftFooted,
                                         AnimHashes::LoadingVariant,
                                         AnimHashes::EndGameVariant,
                                         AnimHashes::UnlockHash};
    std::vector<std::pair<std::string, bool>> models;  // address, is a menu model
    for (const auto& [id, entry] : characters.Characters) {
        for (const auto& [skin, address] : entry.previewPrefabsDict) models.emplace_back(address, true);
        for (const auto& [skin, address] : entry.skinPrefabsDict) models.emplace_back(address, false);
    }
    for (const auto& [id, keeper] : characters.Goalkeepers)
        models.emplace_back(keeper.GoalkeeperRef(), false);

    for (const auto& [address, menu] : models) {
        SCOPED_TRACE(address);
        GameObject* model = engine::Templates::Instantiate(address);
        ASSERT_NE(model, nullptr);
        CharatcerSkinController* skin = model->GetComponentInChildren<CharatcerSkinController>(true);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->transform()->parent(), model->transform()) << "the skin sits under one root";
        // Without a minimum, an empty list would let the loop below pass with nothing checked.
        ASSERT_GE(skin->Renderers().size(), 4u);
        for (engine::SkinnedMeshRenderer* part : skin->Renderers()) {
            EXPECT_TRUE(part->sharedMaterial()->HasProperty(CharatcerSkinController::DitherProperty));
            EXPECT_NE(part->GetComponent<engine::MeshFilter>(), nullptr);
        }
        engine::Animator* animator = skin->CharacterAnimator();
        ASSERT_NE(animator, nullptr);
        for (int parameter : parameters) EXPECT_TRUE(animator->HasParameter(parameter));
        EXPECT_NE(skin->GetComponent<CharacterAnimationTriggerEvents>(), nullptr);
        // Comparing with the flag checks both directions: a menu model without BallPreview fails,
        // and so does a match or keeper model that has one.
        EXPECT_EQ(model->transform()->Find("BallPreview") != nullptr, menu)
            << "only menu models hold the ball";
        engine::DestroyImmediate(model);
    }
}

TEST_F(ModelContentTest, SkinsOfOneCharacterDifferInColour) {
    const CharacterData characters = ShippedCharacters();
    for (const auto& [id, entry] : characters.Characters) {
        SCOPED_TRACE(id);
        // Needs both skins in the data, which the coverage test above requires of every character.
        GameObject* main = engine::Templates::Instantiate(entry.skinPrefabsDict.at(CharacterData::MainSkin));
        GameObject* alt =
            engine::Templates::Instantiate(entry.skinPrefabsDict.at(CharacterData::OpponentAltSkin));
        // Looks at the first renderer alone, so skins that differ only in a later part would count
        // as the same.
        const auto colourOf = [](GameObject* model) {
            return model->GetComponentInChildren<CharatcerSkinController>()
                ->Renderers()[0]
                ->sharedMaterial()
                ->color();
        };
        EXPECT_FALSE(colourOf(main) == colourOf(alt));
        engine::DestroyImmediate(main);
        engine::DestroyImmediate(alt);
    }
}

TEST_F(ModelContentTest, GearModelsAreMeshesUnderOneRoot) {
    // The range names a data member of the returned temporary, which keeps that temporary alive
    // for the whole loop. An accessor call in its place would not do so before C++23.
    for (const auto& [id, item] : ShippedGear().GearItems) {
        // The load test above expects no model at this item's address, so there is nothing to
        // instantiate.
        if (id == "Ball_Broken") continue;
        SCOPED_TRACE(id);
        GameObject* model = engine::Templates::Instantiate(item.GearPreview());
        ASSERT_NE(model, nullptr);
        // The root needs at least one child, or the loop below would check nothing. That loop
        // looks at direct children, so each of them must carry a mesh itself.
        EXPECT_GE(model->transform()->childCount(), 1);
        for (engine::Transform* part : model->transform()->children())
            EXPECT_NE(part->gameObject()->GetComponent<engine::MeshFilter>(), nullptr);
        engine::DestroyImmediate(model);
    }
}
