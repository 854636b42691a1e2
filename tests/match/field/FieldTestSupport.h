#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/testing/Harness.h"
#include "match/Initialiser.h"
#include "match/MatchTestSupport.h"
#include "match/field/KickPositionController.h"
#include "match/field/PositionPair.h"
#include "match/field/PositionPairHolder.h"
#include "match/model/GameModeData.h"
#include "online/models/GameConfigRecords.h"

namespace field_test {

using engine::GameObject;
using engine::Vector3;
using match_test::GameModeType;

constexpr float kGoalZ = 30.0f;

// A random source whose draws a test scripts: each queued raw word is handed out in turn, and once the
// queue is empty a seeded generator takes over. The helpers queue the word that makes one method give the
// wanted value.
class ScriptedRandom : public engine::RandomSource {
public:
    ScriptedRandom() : engine::RandomSource(99u) {}

    std::uint32_t NextUInt32() override {
        if (queued_.empty()) return engine::RandomSource::NextUInt32();
        const std::uint32_t word = queued_.front();
        queued_.pop_front();
        return word;
    }

    // value() gives u, or the step of 1/2^24 just below it.
    ScriptedRandom& Value(float u) {
        queued_.push_back(static_cast<std::uint32_t>(std::floor(static_cast<double>(u) * 16777215.0)) << 8);
        return *this;
    }
    // Range(min, max) with floats gives v.
    ScriptedRandom& FloatIn(float v, float min, float max) { return Value((v - min) / (max - min)); }
    // Range(min, max) with whole numbers gives k.
    ScriptedRandom& IntIn(int k, int min, int max) {
        const std::uint64_t span = static_cast<std::uint64_t>(max - min);
        queued_.push_back(
            static_cast<std::uint32_t>(((static_cast<std::uint64_t>(k - min) << 32) + span - 1) / span));
        return *this;
    }
    std::size_t Left() const { return queued_.size(); }

private:
    std::deque<std::uint32_t> queued_;
};

// What a table row's match is: none (no initialiser), a free-kick match or a plain model of the mode.
enum class Played { Nothing, FreeKicks, Plain };

// A model of any mode with only the local player, for the modes whose own model the tests do not need.
class PlainModel : public GameModeData {
public:
    explicit PlainModel(GameModeType mode) : GameModeData(mode) {
        localPlayer = std::make_shared<PlayerData>();
        localPlayer->isLocalPlayer = true;
    }
    void RegisterResult(const ShotResultData&) override {}
    bool IsGameFinished() const override { return false; }
};

// A node of its own at a world position.
inline engine::Transform* Node(const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    GameObject* node = GameObject::Create(name, parent);
    node->transform()->SetPosition(at);
    return node->transform();
}

// A spot whose ball lies on the ground at (x, z); its other nodes stand in front of the goal.
inline PositionPair Spot(float x, float z, engine::Transform* parent = nullptr) {
    PositionPair pair;
    pair.kickPosition = Node("kick_pos", {x, 0.0f, z}, parent);
    pair.wallPosition = Node("wall_pos", {x * 0.5f, 0.0f, z + 9.15f}, parent);
    pair.keeperPosition = Node("gk_simple_pos", {0.0f, 0.02f, kGoalZ - 0.5f}, parent);
    pair.keeperPositionWallMode = Node("gk_wall_pos", {1.0f, 0.02f, kGoalZ - 0.5f}, parent);
    return pair;
}

// A spot `distance` metres from the goal centre at `angle` degrees (negative toward -x).
inline PositionPair PolarSpot(float distance, float angle, engine::Transform* parent = nullptr) {
    const float radians = angle * 3.14159265f / 180.0f;
    return Spot(distance * std::sin(radians), kGoalZ - distance * std::cos(radians), parent);
}

// A spot set holding the given spots under an object named `name`.
inline PositionPairHolder* Holder(const std::string& name, const std::vector<PositionPair>& spots,
                                  std::shared_ptr<const WallLayoutsContainer> layouts = nullptr) {
    auto* holder = GameObject::Create(name)->AddComponent<PositionPairHolder>();
    holder->positions = spots;
    holder->layoutsContainer = std::move(layouts);
    return holder;
}

// A league layout of the configuration.
inline Online::Server::Models::WallAndPositionLayout League(const std::string& id, int minDistance,
                                                            int maxDistance, int minRounds, int maxRounds,
                                                            const std::string& layoutName, float jumpChance) {
    Online::Server::Models::WallAndPositionLayout layout;
    layout.id = id;
    layout.minDistance = minDistance;
    layout.maxDistance = maxDistance;
    layout.minRoundsWithWall = minRounds;
    layout.maxRoundsWithWall = maxRounds;
    layout.wallLayoutName = layoutName;
    layout.chanceJumpingWallElements = jumpChance;
    return layout;
}

// A configuration of the fixture with other league layouts.
inline std::shared_ptr<Online::Server::Models::PublicGameConfig> ConfigWithLeagues(
    std::vector<Online::Server::Models::WallAndPositionLayout> leagues) {
    auto config = std::make_shared<Online::Server::Models::PublicGameConfig>(*match_test::FixtureConfig());
    config->wallAndPositionsConfig = std::make_shared<Online::Server::Models::WallAndPositionsConfig>();
    config->wallAndPositionsConfig->wallAndPositionsList = std::move(leagues);
    return config;
}

// The engine on a hand-driven clock, the fixture session and meta links, and a scene initialiser that holds
// the match model a test hands it.
class FieldTest : public match_test::MatchModelTest {
protected:
    void SetUp() override {
        match_test::MatchModelTest::SetUp();
        goalCenter = Node("GoalCenter", {0.0f, 0.0f, kGoalZ});
    }

    Initialiser* Play(std::shared_ptr<GameModeData> model) {
        if (initialiser == nullptr)
            initialiser = GameObject::Create("Initialiser")->AddComponent<Initialiser>();
        initialiser->gameModeData = std::move(model);
        return initialiser;
    }

    std::shared_ptr<FreeKicksGameModeData> FreeKicks(GameModeType mode, std::optional<std::string> league) {
        auto match = std::make_shared<FreeKicksGameModeData>(mode, std::move(league));
        match->LoadOpponentFromServerResponse(match_test::BotReply().get());
        match->SetRandomFirstPlayer();
        return match;
    }

    engine::testing::Harness harness{0.02f};
    engine::Transform* goalCenter = nullptr;
    Initialiser* initialiser = nullptr;
};

}  // namespace field_test
