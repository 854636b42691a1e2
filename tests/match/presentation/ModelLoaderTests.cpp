/*
 * Drives the character and gear loaders through a running harness and checks which model address
 * each request ends at. The fixture fills both data tables but leaves some entries out, so the
 * address that comes back tells a direct hit from a fallback, and an empty one means no model.
 * Tests start a load, let Await step the harness until the task ends, then look at the handle
 * caches the loaders hold. The later tests change the conditions around a load: a second load of
 * the same id, damaged data, a soft reboot and a parent destroyed before the model arrives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace presentation_test;
using engine::GameObject;
using Template = CharacterLoadingManager::Template;

namespace {

// Two characters (the first without a menu "opponent_alt_skin", the second without a match
// "opponent_alt_skin"), two keepers, starter and one more ball, a starter shoe, and one gear item whose
// model was never registered.
class ModelLoaderTest : public PresentationTest {
protected:
    // The base SetUp has to run first: it creates the two loader components that the rest of this
    // method fills through characters and gear.
    void SetUp() override {
        PresentationTest::SetUp();
        CharacterDataEntry male;
        male.previewPrefabsDict = {{"main", "m/Male/main/preview"}};
        male.skinPrefabsDict = {{"main", "m/Male/main/ingame"}, {"opponent_alt_skin", "m/Male/alt/ingame"}};
        CharacterDataEntry fox;
        fox.previewPrefabsDict = {{"main", "m/Fox/main/preview"}, {"opponent_alt_skin", "m/Fox/alt/preview"}};
        fox.skinPrefabsDict = {{"main", "m/Fox/main/ingame"}};
        auto data = std::make_shared<CharacterData>();
        // Insertion order matters here. The tests expect Male_Human and GK_Rookie as the first
        // entries, although Fox_Hybrid and GK_Pro come first alphabetically, so swapping these
        // inserts changes what the fallbacks return.
        data->Characters.insert({"Male_Human", male});
        data->Characters.insert({"Fox_Hybrid", fox});
        data->Goalkeepers.insert({"GK_Rookie", GoalkeeperData{"m/GK_Rookie"}});
        data->Goalkeepers.insert({"GK_Pro", GoalkeeperData{"m/GK_Pro"}});
        characters->characterData = data;

        auto items = std::make_shared<GearData>();
        for (const char* id : {"Item_Gear_Ball_Starter", "Ball_Comet", "Item_Gear_Shoe_Starter"})
            items->GearItems.insert({id, {std::string("m/") + id}});
        // The id is known but its address is not registered below. The lookup therefore succeeds
        // and the load itself fails, which is a different path from an unknown id and gives no
        // starter ball.
        items->GearItems.insert({"Ball_Broken", {"m/Ball_Broken"}});
        gear->gearData = items;

        // Must list each address used above except m/Ball_Broken; an address forgotten here would
        // turn its case into a failed load.
        for (const char* address :
             {"m/Male/main/preview", "m/Male/main/ingame", "m/Male/alt/ingame", "m/Fox/main/preview",
              "m/Fox/alt/preview", "m/Fox/main/ingame", "m/GK_Rookie", "m/GK_Pro", "m/Item_Gear_Ball_Starter",
              "m/Ball_Comet", "m/Item_Gear_Shoe_Starter"})
            RegisterModel(address);
    }
};

// One row of the table below. The load function receives both managers so that character and gear
// requests fit in one table, and each lambda ignores the one it doesn't need.
struct LoadCase {
    const char* name;
    std::function<engine::Task<Template>(CharacterLoadingManager&, GearLoadingManager&)> load;
    const char* expected;  // the address of the model that comes back; empty for none
};

}  // namespace

// Menu and match models differ when something is missing. A menu request falls back to the
// character's main skin, or to the first character's main if the id is unknown, while a match
// request gives none in both situations. Keepers and gear fall back by id, to the first keeper or
// to the starter item of the requested type.
TEST_F(ModelLoaderTest, EachLoadYieldsItsModelOrItsFallbackOrNone) {
    const LoadCase cases[] = {
        {"menu model of a pair",
         [](auto& c, auto&) { return c.LoadCharacterAsync("Fox_Hybrid", "opponent_alt_skin"); },
         "m/Fox/alt/preview"},
        {"missing menu skin gives main",
         [](auto& c, auto&) { return c.LoadCharacterAsync("Male_Human", "opponent_alt_skin"); },
         "m/Male/main/preview"},
        {"unknown character gives the first one's main",
         [](auto& c, auto&) { return c.LoadCharacterAsync("Nobody", "opponent_alt_skin"); },
         "m/Male/main/preview"},
        {"match model of a pair",
         [](auto& c, auto&) { return c.LoadInGameCharacterAsync("Male_Human", "opponent_alt_skin"); },
         "m/Male/alt/ingame"},
        {"missing match skin gives none",
         [](auto& c, auto&) { return c.LoadInGameCharacterAsync("Fox_Hybrid", "opponent_alt_skin"); }, ""},
        {"unknown match character gives none",
         [](auto& c, auto&) { return c.LoadInGameCharacterAsync("Nobody", "main"); }, ""},
        {"keeper", [](auto& c, auto&) { return c.LoadGoalKeeperAsync("GK_Pro"); }, "m/GK_Pro"},
        {"unknown keeper gives the first", [](auto& c, auto&) { return c.LoadGoalKeeperAsync("Gladiator"); },
         "m/GK_Rookie"},
        {"gear", [](auto&, auto& g) { return g.LoadGearAsync("Ball_Comet", GearType::Ball); },
         "m/Ball_Comet"},
        {"unknown ball gives the starter ball",
         [](auto&, auto& g) { return g.LoadGearAsync("Ball_Nope", GearType::Ball); },
         "m/Item_Gear_Ball_Starter"},
        {"unknown shoe gives the starter shoe",
         [](auto&, auto& g) { return g.LoadGearAsync("", GearType::Shoe); }, "m/Item_Gear_Shoe_Starter"},
        {"broken address gives none",
         [](auto&, auto& g) { return g.LoadGearAsync("Ball_Broken", GearType::Ball); }, ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Template model = Await(c.load(*characters, *gear));
        EXPECT_EQ(AddressOf(model), c.expected);
        // Instances carry the template's address as their name, so this shows that the model
        // really builds the expected object, beyond merely reporting the right address. Rows that
        // expect none skip it.
        if (model) {
            GameObject* instance = model->Instantiate();
            ASSERT_NE(instance, nullptr);
            EXPECT_EQ(instance->name(), c.expected);
            // Removed at once so that no instance is left in the scene for the next row.
            engine::DestroyImmediate(instance);
        }
    }
}

TEST_F(ModelLoaderTest, ALoadedPairComesFromTheCacheAtOnceAndAStandInMainIsCachedUnderTheAskedPair) {
    engine::Task<Template> first = characters->LoadCharacterAsync("Male_Human", "opponent_alt_skin");
    // Checked before any harness step; once Await has run, a cached load and a fresh one could no
    // longer be told apart.
    EXPECT_FALSE(first.IsCompleted()) << "the first load goes to the catalogue";
    EXPECT_EQ(AddressOf(Await(first)), "m/Male/main/preview");
    // The key is the requested pair, although the model in it is the main one. Without that, each
    // request for the missing skin would have to go through the fallback again.
    const auto stored = characters->characterHandles().Stored({"Male_Human", "opponent_alt_skin"});
    EXPECT_TRUE(stored.HasResult()) << "kept under the pair that was asked for";

    for (const char* skin : {"opponent_alt_skin", "opponent_alt_skin"}) {
        engine::Task<Template> again = characters->LoadCharacterAsync("Male_Human", skin);
        // Nothing steps the harness inside this loop, so a completed task can only have been
        // answered from what is already held. The ASSERT also keeps Result() from being read on an
        // unfinished task.
        ASSERT_TRUE(again.IsCompleted()) << "a cached pair needs no new load";
        EXPECT_EQ(AddressOf(again.Result()), "m/Male/main/preview");
    }
    // An equal id means the repeated requests left the original handle in place instead of storing
    // a new one.
    EXPECT_EQ(characters->characterHandles().Stored({"Male_Human", "opponent_alt_skin"}).Id(), stored.Id());

    // The match models and keepers are kept too (one handle per model for the session, not per match).
    Await(characters->LoadInGameCharacterAsync("Male_Human", "main"));
    // Gladiator is not in the data, so this loads GK_Rookie. Afterwards both ids complete without
    // a step: the unknown one that was asked for and the keeper that stood in for it.
    Await(characters->LoadGoalKeeperAsync("Gladiator"));
    EXPECT_TRUE(characters->LoadInGameCharacterAsync("Male_Human", "main").IsCompleted());
    EXPECT_TRUE(characters->LoadGoalKeeperAsync("Gladiator").IsCompleted());
    EXPECT_TRUE(characters->LoadGoalKeeperAsync("GK_Rookie").IsCompleted())
        << "the fallback is the first keeper";
}

// The second load starts before any harness step, so the first has had no chance to finish and be
// found as a ready result. Both callers must get the model, yet only one handle may remain for the
// id.
TEST_F(ModelLoaderTest, OverlappingLoadsOfOnePairKeepTheFirstHandleAndReleaseTheOther) {
    engine::Task<Template> first = gear->LoadGearAsync("Ball_Comet", GearType::Ball);
    engine::Task<Template> second = gear->LoadGearAsync("Ball_Comet", GearType::Ball);
    EXPECT_EQ(AddressOf(Await(first)), "m/Ball_Comet");
    EXPECT_EQ(AddressOf(Await(second)), "m/Ball_Comet") << "the later load still yields the model";
    EXPECT_EQ(gear->gearHandles().size(), 1u);
    // The handle that stays must still hold its result; dropping the duplicate may not invalidate
    // it.
    EXPECT_TRUE(gear->gearHandles().Stored("Ball_Comet").HasResult());
}

TEST_F(ModelLoaderTest, MissingFallbacksYieldNoneOnceWithAnError) {
    struct Case {
        const char* name;
        std::function<void(CharacterData&, GearData&)> damage;
        std::function<engine::Task<Template>(CharacterLoadingManager&, GearLoadingManager&)> load;
    };
    // In the third row Fox_Hybrid still has a main preview, yet none is expected: the fallback
    // looks at the first character only and doesn't search on. Rows two and three ask for the same
    // pair, so the error expected in row three also shows that the earlier failure isn't repeated
    // silently from a cache.
    const Case cases[] = {
        {"gear data without the starter ball",
         [](CharacterData&, GearData& g) { g.GearItems.erase("Item_Gear_Ball_Starter"); },
         [](auto&, auto& g) { return g.LoadGearAsync("Ball_Nope", GearType::Ball); }},
        {"no characters at all", [](CharacterData& c, GearData&) { c.Characters.clear(); },
         [](auto& c, auto&) { return c.LoadCharacterAsync("Nobody", "main"); }},
        {"a first character without main",
         [](CharacterData& c, GearData&) { c.Characters.at("Male_Human").previewPrefabsDict.clear(); },
         [](auto& c, auto&) { return c.LoadCharacterAsync("Nobody", "main"); }},
        {"no goalkeepers", [](CharacterData& c, GearData&) { c.Goalkeepers.clear(); },
         [](auto& c, auto&) { return c.LoadGoalKeeperAsync("GK_Rookie"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage is done to copies, so the fixture's own tables stay whole and each row starts
        // with exactly one defect.
        auto characterData = std::make_shared<CharacterData>(*characters->characterData);
        auto gearData = std::make_shared<GearData>(*gear->gearData);
        c.damage(*characterData, *gearData);
        const auto keptCharacters = characters->characterData;
        const auto keptGear = gear->gearData;
        characters->characterData = characterData;
        gear->gearData = gearData;
        // Created just before the load, so that only errors logged from here on are counted for
        // this row.
        engine::LogCapture log;
        EXPECT_EQ(AddressOf(Await(c.load(*characters, *gear))), "");
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        characters->characterData = keptCharacters;
        gear->gearData = keptGear;
    }
}

TEST_F(ModelLoaderTest, AnUnknownGearTypeIsRefused) {
    const auto other = static_cast<GearType>(30);
    EXPECT_EQ(GearLoadingManager::GetDefaultGearId(GearType::Ball), "Item_Gear_Ball_Starter");
    EXPECT_EQ(GearLoadingManager::GetDefaultGearId(GearType::Shoe), "Item_Gear_Shoe_Starter");
    // The inner catch checks the message and then rethrows, because EXPECT_THROW must still see
    // the exception leave the block.
    EXPECT_THROW(
        {
            try {
                GearLoadingManager::GetDefaultGearId(other);
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "Unknown gear type 30");
                throw;
            }
        },
        std::logic_error);
    // The static call above throws directly, but through LoadGearAsync the same error arrives as a
    // faulted task, already at hand without a step.
    engine::Task<Template> unknown = gear->LoadGearAsync("Ball_Nope", other);
    ASSERT_TRUE(unknown.IsFaulted());
    EXPECT_EQ(unknown.ErrorMessage(), "Unknown gear type 30");
    // The type is consulted only to pick a starter item, so an id found in the data loads even
    // with type 30.
    EXPECT_EQ(AddressOf(Await(gear->LoadGearAsync("Ball_Comet", other))), "m/Ball_Comet")
        << "a known id needs no type";
}

// Fills all four caches, reboots, and checks the handles, the caches and a load that was still
// pending.
TEST_F(ModelLoaderTest, ASoftRebootReleasesEveryHandleAndTheNextLoadGoesToTheCatalogue) {
    Await(characters->LoadCharacterAsync("Fox_Hybrid", "main"));
    Await(characters->LoadInGameCharacterAsync("Fox_Hybrid", "main"));
    Await(characters->LoadGoalKeeperAsync("GK_Pro"));
    Await(gear->LoadGearAsync("Ball_Comet", GearType::Ball));
    // These are copies of the stored handles. They outlive the cache entries, which makes it
    // possible to ask after the reboot whether the operations behind them were released.
    const std::vector<engine::AssetOperation> held = {
        characters->characterHandles().Stored({"Fox_Hybrid", "main"}),
        characters->inGameHandles().Stored({"Fox_Hybrid", "main"}),
        characters->goalkeeperHandles().Stored("GK_Pro"), gear->gearHandles().Stored("Ball_Comet")};
    // A load still on its way when the reboot comes keeps nothing either.
    engine::Task<Template> late = gear->LoadGearAsync("Item_Gear_Shoe_Starter", GearType::Shoe);

    SoftReboot();
    for (const engine::AssetOperation& handle : held) EXPECT_FALSE(handle.IsValid()) << "released";
    // Sizes can't be negative, so a sum of zero means that each of the four caches is empty.
    EXPECT_EQ(characters->characterHandles().size() + characters->inGameHandles().size() +
                  characters->goalkeeperHandles().size() + gear->gearHandles().size(),
              0u);
    EXPECT_EQ(AddressOf(Await(late)), "");
    // Checked again after the late load has ended, since its completion is the moment when it
    // could put a handle back into the emptied cache.
    EXPECT_EQ(gear->gearHandles().size(), 0u);

    // The same pair was loaded before the reboot, so a completed task here would mean that an old
    // entry survived.
    engine::Task<Template> next = characters->LoadCharacterAsync("Fox_Hybrid", "main");
    EXPECT_FALSE(next.IsCompleted()) << "back to the catalogue";
    EXPECT_EQ(AddressOf(Await(next)), "m/Fox/main/preview");
}

TEST_F(ModelLoaderTest, InstantiatingLoadsPlaceUnderTheirParentOrNothing) {
    GameObject* holder = GameObject::Create("holder");
    const engine::Ref<GameObject> ball =
        Await(gear->LoadAndInstantiate("Ball_Comet", GearType::Ball, holder->transform()));
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->transform()->parent(), holder->transform());
    // The failed load must leave no child behind; the count of two further down relies on it.
    EXPECT_FALSE(Await(gear->LoadAndInstantiate("Ball_Broken", GearType::Ball, holder->transform())));

    // The parent goes while the model is on its way.
    GameObject* doomed = GameObject::Create("doomed");
    engine::Task<engine::Ref<GameObject>> orphan =
        gear->LoadAndInstantiate("Item_Gear_Shoe_Starter", GearType::Shoe, doomed->transform());
    // Destroyed before any step, so the load finishes with its parent already gone and must give
    // an empty reference.
    engine::DestroyImmediate(doomed);
    EXPECT_FALSE(Await(orphan));

    characters->LoadAndInstantiate("Fox_Hybrid", holder->transform());
    // The call's outcome is watched through the holder: the ball is child 0 and the character
    // becomes child 1.
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return holder->transform()->childCount() == 2; }));
    EXPECT_EQ(holder->transform()->GetChild(1)->gameObject()->name(), "m/Fox/main/preview");
    EXPECT_TRUE(characters->IsValidCharacter("Fox_Hybrid"));
    EXPECT_FALSE(characters->IsValidCharacter("Nobody"));
    // The first character in insertion order, the same one that stands in for unknown ids.
    EXPECT_EQ(characters->fallBackCharacter(), "Male_Human");
}
