/*
 * Steps the arena and goalkeeper cheats through their choices and checks the names, the wrap back
 * to the start and the behaviour without arenas. The selections are static and outlive a test, so
 * the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "frame/boot/SceneTransitionManager.h"
#include "match/shot/GameplayCheats.h"

namespace {

class GameplayCheatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameplayCheats::Arena::SelectedArena = -1;
        GameplayCheats::GoalKeeper::SelectedGoalkeeper = 0;
    }
    void TearDown() override {
        GameplayCheats::Arena::SelectedArena = -1;
        GameplayCheats::GoalKeeper::SelectedGoalkeeper = 0;
    }

    void PlaceArenas(const std::vector<std::string>& names) {
        engine::GameObject* object = engine::GameObject::Create("Transitions");
        // Switched on only after the environment is set, so the manager becomes active with its
        // arenas in place.
        object->SetActive(false);
        auto* transitions = object->AddComponent<SceneTransitionManager>();
        auto environment = std::make_shared<EnvironmentConfig>();
        for (const std::string& name : names) {
            ArenaData arena;
            arena.arenaId = "Arena_" + name;
            arena.displayName = name;
            arena.arenaAsset = "arena/" + name;
            environment->arenas.push_back(arena);
        }
        transitions->environment = environment;
        object->SetActive(true);
    }

    engine::testing::Harness harness;
};

TEST_F(GameplayCheatsTest, TheArenaCheatCyclesThroughEveryArenaBackToTheDefault) {
    PlaceArenas({"Park", "Stadium"});
    EXPECT_EQ(GameplayCheats::Arena::GetCurrentName(), "Default arena");
    std::vector<std::string> names;
    // Two arenas plus the default make three steps: the selection goes from -1 to 0, 1 and back to
    // -1.
    for (int i = 0; i < 3; ++i) {
        GameplayCheats::Arena::SetNext();
        names.push_back(GameplayCheats::Arena::GetCurrentName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Park", "Stadium", "Default arena"}));
    EXPECT_EQ(GameplayCheats::Arena::SelectedArena, -1);
}

TEST_F(GameplayCheatsTest, WithoutArenasTheArenaCheatStaysOnTheDefault) {
    GameplayCheats::Arena::SetNext();
    EXPECT_EQ(GameplayCheats::Arena::SelectedArena, -1);
    // Index 4 has no arena behind it, so the name must fall back to the default instead of reading
    // past the list.
    GameplayCheats::Arena::SelectedArena = 4;  // left from a larger list
    EXPECT_EQ(GameplayCheats::Arena::GetCurrentName(), "Default arena");
}

TEST_F(GameplayCheatsTest, TheGoalkeeperCheatWrapsAfterTheLastName) {
    EXPECT_EQ(GameplayCheats::GoalKeeper::GetCurrentName(), "Generic Goalkeeper");
    // Four steps from 0 reach index 4, the last name; the fifth wraps to 0.
    for (int i = 0; i < 4; ++i) GameplayCheats::GoalKeeper::SetNext();
    EXPECT_EQ(GameplayCheats::GoalKeeper::GetCurrentName(), "Samurai");
    GameplayCheats::GoalKeeper::SetNext();
    EXPECT_EQ(GameplayCheats::GoalKeeper::SelectedGoalkeeper, 0);
    // The fixture does not reset kick power, so these checks rely on nothing having changed it
    // earlier in the process.
    EXPECT_FALSE(GameplayCheats::KickPower::useCheatSpeed);
    EXPECT_EQ(GameplayCheats::KickPower::minSpeed, 65.0f);
    EXPECT_EQ(GameplayCheats::KickPower::maxSpeed, 130.0f);
}

}  // namespace
