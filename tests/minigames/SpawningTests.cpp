/*
 * Covers the targets minigame from level data to the single target: when and where targets appear,
 * how anchors describe a path, which level files are accepted, and how a target fades in, moves
 * and reacts to a hit. SpawnFixture builds a level with three rows of anchors and lets the spawner
 * run on harness frames, while shot events block and release it. The target tests go without a
 * spawner, except for the hit, which has to be handed back to one. Templates are registered before
 * anything is instantiated, and many expectations are frame counts derived from fixed delays.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/MinigameTargetsSpawner.h"
#include "minigames/TargetElement.h"
#include "scenes/minigames/MinigameLevelsBuilder.h"

using namespace minigame_test;

namespace {

constexpr const char* kTarget = "TestTarget";
constexpr const char* kDot = "TestDot";
constexpr const char* kLink = "TestLink";

// A target template of one extent point (radius 0.2) with a path display.
void RegisterTemplates() {
    engine::Templates::Register(kDot, [](engine::GameObject& root) {
        // The alphas, 0.8 here and 0.4 for links, differ from 1 so that the fade test can show
        // each visual stopping at its own alpha.
        root.AddComponent<engine::SpriteRenderer>()->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
    });
    engine::Templates::Register(kLink, [](engine::GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>()->SetColor({1.0f, 1.0f, 1.0f, 0.4f});
    });
    engine::Templates::Register(kTarget, [](engine::GameObject& root) {
        auto* target = root.AddComponent<TargetElement>();
        engine::GameObject* moving = engine::GameObject::Create("Movement", root.transform());
        // Movement and scaling both act on this child and not on the root, so the root keeps the
        // place it was given.
        target->movementRoot = moving->transform();
        engine::GameObject* extent = engine::GameObject::Create("Extent", moving->transform());
        extent->transform()->SetLocalPosition({0.2f, 0.0f, 0.0f});
        target->targetExtents.emplace_back(extent->transform());
        target->scaleElement = moving->transform();
        target->trajectoryPointPrefab = kDot;
        target->trajectoryLinkPrefab = kLink;
    });
}

// Leaves the other fields at their defaults, so the tests run with the definition's own caps
// unless they set them.
TargetTypeDefinition Kind(TargetType type) {
    TargetTypeDefinition definition;
    definition.type = type;
    definition.elementPrefab = kTarget;
    return definition;
}

// A targets level with the default caps for the three kinds, each kind with anchors one metre apart along
// its own row, and the spawner; made active at once.
struct SpawnFixture {
    explicit SpawnFixture(int maxTotalTargets = 6) {
        // Comes first, because the definitions refer to the target template by name and the
        // spawner needs it as soon as it runs.
        RegisterTemplates();
        test_support::BuildScope scope;
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        level = levelObject->AddComponent<MinigameTargetsLevel>();
        level->targetDefinitions = {Kind(TargetType::Common), Kind(TargetType::Corner),
                                    Kind(TargetType::Center)};
        for (TargetTypeDefinition& definition : level->targetDefinitions)
            definition.maxTotalTargets = maxTotalTargets;
        // Rows are stacked by height: Common at y = 0, Corner at y = 1, Center at y = 2. Each has
        // anchors at x = 0 to 3 on z = 29, so a target's position tells which anchor it took.
        float y = 0.0f;
        for (TargetType type : {TargetType::Common, TargetType::Corner, TargetType::Center}) {
            engine::GameObject* container = engine::GameObject::Create("Anchors", levelObject->transform());
            for (int i = 0; i < 4; ++i) {
                engine::GameObject* anchorObject =
                    engine::GameObject::Create("Anchor", container->transform());
                anchorObject->transform()->SetPosition({static_cast<float>(i), y, 29.0f});
                anchorObject->AddComponent<TargetAnchor>()->type = type;
            }
            level->spawnAnchorSets.push_back({type, container->transform()});
            y += 1.0f;
        }
        spawner = engine::GameObject::Create("Spawner", levelObject->transform())
                      ->AddComponent<MinigameTargetsSpawner>();
        // Level and spawner refer to each other, and both links are set before the first frame is
        // stepped.
        spawner->level = level;
        level->targetSpawner = spawner;
    }

    int Count(TargetType type) const { return spawner->CountOfType(type); }
    int Total() const { return static_cast<int>(spawner->activeTargetElements.size()); }

    engine::testing::Harness harness{kStep};
    MinigameTargetsLevel* level = nullptr;
    MinigameTargetsSpawner* spawner = nullptr;
};

// Kinds are filled from the highest down, one per frame: Center in the first, Corner in the
// second, Common after that. The 100 further frames, 2 s, show that the number then stays at one
// each.
TEST(TargetSpawning, TheDefaultCapsKeepOneOfEachKind) {
    SpawnFixture scene;
    scene.harness.StepFrames(1);
    EXPECT_EQ(scene.Count(TargetType::Center), 1) << "the highest kind first";
    EXPECT_EQ(scene.Total(), 1);
    scene.harness.StepFrames(1);
    EXPECT_EQ(scene.Count(TargetType::Corner), 1) << "one frame apart";
    EXPECT_EQ(scene.Total(), 2);
    scene.harness.StepFrames(100);
    EXPECT_EQ(scene.Count(TargetType::Common), 1);
    EXPECT_EQ(scene.Count(TargetType::Corner), 1);
    EXPECT_EQ(scene.Count(TargetType::Center), 1);
    for (const auto& target : scene.spawner->activeTargetElements)
        EXPECT_FLOAT_EQ(target->transform()->position().z, 29.0f) << "on an anchor";
}

TEST(TargetSpawning, NothingIsAddedUntilHalfASecondAfterARemoval) {
    SpawnFixture scene;
    scene.harness.StepFrames(10);
    ASSERT_EQ(scene.Total(), 3);
    // The raw pointer stays usable for a while after the removal, because the target is first
    // hidden and destroyed only a second later.
    TargetElement* hit = scene.spawner->activeTargetElements.front().Get();
    const TargetType kind = hit->definition.type;
    scene.spawner->RegisterTargetDespawn(hit);
    EXPECT_FALSE(hit->gameObject()->activeSelf()) << "hidden at once";
    EXPECT_EQ(scene.Count(kind), 0);
    scene.harness.StepFrames(24);  // 0.48 s
    EXPECT_EQ(scene.Count(kind), 0);
    // Together 27 frames, or 0.54 s, just past the half second; the check at 24 frames was just
    // short of it.
    scene.harness.StepFrames(3);
    EXPECT_EQ(scene.Count(kind), 1) << "back after 0.5 s";
    // The reference turns false once its object is destroyed. By the last check 57 frames, 1.14 s,
    // have passed since the removal, more than the one second needed.
    const engine::Ref<engine::GameObject> gone(hit->gameObject());
    scene.harness.StepFrames(30);
    EXPECT_FALSE(gone) << "destroyed one second after its removal";
}

TEST(TargetSpawning, NothingIsAddedWhileAShotIsInFlight) {
    SpawnFixture scene;
    scene.harness.StepFrames(10);
    // Marks the start of a shot. The 100 frames that follow last 2 s, four times the usual delay,
    // so only the block can explain the missing target.
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(nullptr);
    scene.spawner->RegisterTargetDespawn(scene.spawner->activeTargetElements.front().Get());
    scene.harness.StepFrames(100);
    EXPECT_EQ(scene.Total(), 2);
    GameplayCallbacks::OnShotResult.NotifyAction(ShotResultData{});
    // Two frames are enough, because the half second ran out during the shot and only the block
    // was holding the spawner back.
    scene.harness.StepFrames(2);
    EXPECT_EQ(scene.Total(), 3);
    // Blocks a second time to show that a newly selected position releases the spawner as well,
    // without any shot result.
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(nullptr);
    scene.spawner->RegisterTargetDespawn(scene.spawner->activeTargetElements.front().Get());
    scene.harness.StepFrames(50);
    EXPECT_EQ(scene.Total(), 2);
    GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
    scene.harness.StepFrames(2);
    EXPECT_EQ(scene.Total(), 3) << "the next turn's set-up lifts the block too";
}

TEST(TargetSpawning, AnchorsTooCloseToATargetAreNotUsed) {
    // The cap is raised to 20 so that it cannot be the reason for the missing common targets; only
    // the distance is left.
    SpawnFixture scene(20);
    // The common row's anchors all sit within 0.4 m of a still target.
    {
        test_support::BuildScope scope;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* blocker = engine::Templates::Instantiate(kTarget);
            // Each blocker is 0.1 m above a common anchor but 0.9 m below the corner row, so just
            // the one row is closed off.
            blocker->transform()->SetPosition({static_cast<float>(i), 0.1f, 29.0f});
            // Added straight to the active list, without the spawner choosing an anchor for them.
            scene.spawner->activeTargetElements.emplace_back(blocker->GetComponent<TargetElement>());
        }
    }
    scene.harness.StepFrames(50);
    EXPECT_EQ(scene.Count(TargetType::Common), 4) << "the blockers alone (they count as common)";
    EXPECT_EQ(scene.Count(TargetType::Center), 1) << "the other rows are clear";
}

// Runs the same spawning under different seeds and compares the x positions. The row already fixes
// the height, so x is enough to identify the anchor.
TEST(TargetSpawning, TheSeedDecidesTheAnchors) {
    const auto anchorsOf = [](std::uint32_t seed) {
        // Set before the fixture is built, so whatever draws its seed during set-up already gets
        // this one.
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(seed));
        SpawnFixture scene;
        engine::GameObject* initialiserObject = engine::GameObject::Create("Initialiser");
        auto* initialiser = initialiserObject->AddComponent<Initialiser>();
        initialiser->gameModeData = ModelFor(Mode::Targets);
        // The model has a generator of its own, which is seeded too; otherwise two runs with one
        // seed could still differ.
        initialiser->gameModeData->Random().Reseed(seed);
        scene.harness.StepFrames(10);
        std::vector<float> xs;
        for (const auto& target : scene.spawner->activeTargetElements)
            xs.push_back(target->transform()->position().x);
        // Removes the shared source again, so later tests do not inherit this seed.
        MatchRandom::SetSeedSource(nullptr);
        return xs;
    };
    EXPECT_EQ(anchorsOf(5u), anchorsOf(5u));
    std::set<std::vector<float>> seen;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) seen.insert(anchorsOf(seed));
    // Asks only for more than one outcome among six seeds. With 4 x 4 x 4 = 64 possible results
    // two seeds may well agree, so demanding six different ones would be too strict.
    EXPECT_GT(seen.size(), 1u);
}

// Corners are the movement points given to the anchor, and samples the exact positions expected
// back, in order.
struct PathCase {
    const char* name;
    std::vector<Vector3> corners;
    std::vector<Vector3> samples;
};

class AnchorPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(AnchorPath, Samples) {
    engine::testing::Harness harness{kStep};
    test_support::BuildScope scope;
    auto* anchor = engine::GameObject::Create("Anchor")->AddComponent<TargetAnchor>();
    // Away from all the corners used, so a path that falls back to the anchor is easy to tell from
    // one that follows the points.
    anchor->transform()->SetPosition({5.0f, 1.0f, 29.0f});
    for (const Vector3& corner : GetParam().corners) {
        engine::GameObject* point = engine::GameObject::Create("Point");
        point->transform()->SetPosition(corner);
        anchor->movementPoints.emplace_back(point->transform());
    }
    const std::vector<Vector3> samples = anchor->GetTrajectory();
    // Stops on a wrong count, because the loop below indexes both lists by the same number.
    ASSERT_EQ(samples.size(), GetParam().samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_TRUE(samples[i] == GetParam().samples[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorPath,
    ::testing::Values(PathCase{"NoPointIsTheAnchorItself", {}, {{5.0f, 1.0f, 29.0f}}},
                      PathCase{"OnePointIsTheAnchorItself", {{0.0f, 0.0f, 0.0f}}, {{5.0f, 1.0f, 29.0f}}},
                      // Length 0.2: step 1 / (5 x 0.2 + 1) = 0.5, both ways round the closed path.
                      PathCase{
                          "ASegmentOfPointTwoIsSampledAtHalves",
                          {{0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}},
                          {{0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(TargetsLevel, TheKickSpotNeverRepeatsTwiceInARow) {
    engine::testing::Harness harness{kStep};
    MinigameTargetsLevel* level = nullptr;
    {
        test_support::BuildScope scope;
        level = engine::GameObject::Create("Level")->AddComponent<MinigameTargetsLevel>();
        engine::GameObject* spots = engine::GameObject::Create("Spots", level->transform());
        for (int i = 0; i < 3; ++i) engine::GameObject::Create("Spot", spots->transform());
        level->kickPositionsParent = spots->transform();
    }
    // No valid index is -1, so the first choice passes and the comparison matters from the second
    // one on.
    int previous = -1;
    for (int i = 0; i < 50; ++i) {
        level->UpdateKickPosition();
        EXPECT_NE(level->kickIndex, previous);
        previous = level->kickIndex;
    }
    // Switching off spots 1 and 2 leaves index 0 as the only choice. The rule against repeating
    // must then give way, or no spot could be chosen.
    level->kickPositionsParent->GetChild(1)->gameObject()->SetActive(false);
    level->kickPositionsParent->GetChild(2)->gameObject()->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        level->UpdateKickPosition();
        EXPECT_EQ(level->kickIndex, 0) << "one spot always stays";
    }
}

// ---- The level files ----

struct LevelFileCase {
    const char* name;
    const char* json;
    const char* error;  // a part of the reason; empty when the file is good
};

class TargetsLevelFile : public ::testing::TestWithParam<LevelFileCase> {};

// An empty error marks a file that must load. Otherwise loading must fail and the message must
// contain the given part, which leaves the rest of its wording free to change.
TEST_P(TargetsLevelFile, IsReadOrRefused) {
    std::string error;
    // The text itself must be valid JSON, since parse throws on a syntax error before the level
    // rules are reached.
    const auto levels = MinigameLevelsBuilder::TargetsFromJson(nlohmann::json::parse(GetParam().json), error);
    if (std::string(GetParam().error).empty()) {
        EXPECT_TRUE(levels) << error;
    } else {
        EXPECT_FALSE(levels);
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// Fragments for the cases below. Adjacent string literals are joined by the language, so a
// fragment can stand between two raw strings, and each faulty file differs from the good one in a
// single point.
#define SPOTS R"("spots": [{"x": 0, "y": 0, "z": 10}])"
#define COMMON_KIND R"({"type": "Common", "score": 1, "name": "N"})"
#define COMMON_SET R"({"type": "Common", "anchors": [{"position": {"x": 0, "y": 1, "z": 29}}]})"

// Both a missing spots entry and an empty anchor set are refused, and an unknown key is an error
// that names the key, so a misspelt setting cannot pass unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetsLevelFile,
    ::testing::Values(LevelFileCase{"Good",
                                    R"({"levels": [{"tier": "Tier1", )" SPOTS R"(, "kinds": [)" COMMON_KIND
                                    R"(], "anchorSets": [)" COMMON_SET R"(]}]})",
                                    ""},
                      LevelFileCase{"TwoKindsOfOneType",
                                    R"({"levels": [{"tier": "Tier1", )" SPOTS R"(, "kinds": [)" COMMON_KIND
                                    "," COMMON_KIND R"(], "anchorSets": [)" COMMON_SET R"(]}]})",
                                    "defines Common twice"},
                      LevelFileCase{"TwoAnchorSetsOfOneType",
                                    R"({"levels": [{"tier": "Tier1", )" SPOTS R"(, "kinds": [)" COMMON_KIND
                                    R"(], "anchorSets": [)" COMMON_SET "," COMMON_SET R"(]}]})",
                                    "two anchor sets of Common"},
                      LevelFileCase{"NoKickSpots",
                                    R"({"levels": [{"tier": "Tier1", "kinds": [)" COMMON_KIND
                                    R"(], "anchorSets": [)" COMMON_SET R"(]}]})",
                                    "no kick spots"},
                      LevelFileCase{"AKindWithoutAnchors",
                                    R"({"levels": [{"tier": "Tier1", )" SPOTS R"(, "kinds": [)" COMMON_KIND
                                    R"(], "anchorSets": []}]})",
                                    "have no anchors"},
                      LevelFileCase{"AnEmptyAnchorSet",
                                    R"({"levels": [{"tier": "Tier1", )" SPOTS R"(, "kinds": [)" COMMON_KIND
                                    R"(], "anchorSets": [{"type": "Common", "anchors": []}]}]})",
                                    "set has no anchors"},
                      LevelFileCase{"AnUnknownKey",
                                    R"({"levels": [{"tier": "Tier1", "colour": 1, )" SPOTS
                                    R"(, "kinds": [)" COMMON_KIND R"(], "anchorSets": [)" COMMON_SET
                                    R"(]}]})",
                                    "colour"}),
    [](const ::testing::TestParamInfo<LevelFileCase>& info) { return std::string(info.param.name); });

TEST(MinigameLevels, TheShippedLevelsHaveOneLevelPerOfferedTier) {
    std::string error;
    const auto curve = MinigameLevelsBuilder::LoadShippedCurve(error);
    // Stops on a failed load with the reason, because the levels are dereferenced further down.
    ASSERT_TRUE(curve) << error;
    const auto power = MinigameLevelsBuilder::LoadShippedPower(error);
    ASSERT_TRUE(power) << error;
    const auto targets = MinigameLevelsBuilder::LoadShippedTargets(error);
    ASSERT_TRUE(targets) << error;
    const std::vector<MinigameTier> offered{MinigameTier::Tier1, MinigameTier::Tier2, MinigameTier::Tier3};
    // A generic lambda, because the three minigames may use different level types; it needs only a
    // tier in each. The lists are compared with their order, so a missing, doubled or misplaced
    // tier fails.
    const auto tiersOf = [](const auto& levels) {
        std::vector<MinigameTier> tiers;
        for (const auto& level : levels) tiers.push_back(level.tier);
        return tiers;
    };
    EXPECT_EQ(tiersOf(*curve), offered);
    EXPECT_EQ(tiersOf(*power), offered);
    EXPECT_EQ(tiersOf(*targets), offered);
}

// ---- The target element ----

TEST(TargetElementTest, AFourPointPathFadesInInFiveStagesOfUnscaledTime) {
    RegisterTemplates();
    // A third of a stage per frame, 0.0125 s, so three frames end exactly on a stage boundary.
    engine::testing::Harness harness{0.0375f / 3.0f};
    engine::Time::SetTimeScale(0.5f);  // the fade does not follow the game's speed
    TargetElement* target = nullptr;
    {
        test_support::BuildScope scope;
        auto* anchor = engine::GameObject::Create("Anchor")->AddComponent<TargetAnchor>();
        // A speed of zero keeps the target still, leaving the fade as the thing under test.
        anchor->speed = 0.0f;
        for (Vector3 corner : {Vector3(0, 0, 29), Vector3(1, 0, 29), Vector3(1, 1, 29), Vector3(0, 1, 29)}) {
            engine::GameObject* point = engine::GameObject::Create("Point");
            point->transform()->SetPosition(corner);
            anchor->movementPoints.emplace_back(point->transform());
        }
        target = engine::Templates::Instantiate(kTarget)->GetComponent<TargetElement>();
        target->Init(nullptr, Kind(TargetType::Common), anchor);
    }
    // One dot per corner. The stop matters, as the lambda below indexes up to dot 3.
    ASSERT_EQ(target->trajectoryPointVisuals.size(), 4u);
    const auto dot = [&](std::size_t i) { return target->trajectoryPointVisuals[i]->color().a; };
    EXPECT_FLOAT_EQ(dot(0), 0.0f);
    // (dot 0, dot 1, dot 3) at the end of each stage of 0.0375 s: half of 0.8, then full.
    const float expected[5][3] = {
        {0.4f, 0.0f, 0.0f}, {0.8f, 0.4f, 0.0f}, {0.8f, 0.8f, 0.0f}, {0.8f, 0.8f, 0.4f}, {0.8f, 0.8f, 0.8f}};
    for (int stage = 0; stage < 5; ++stage) {
        harness.StepFrames(3);
        EXPECT_NEAR(dot(0), expected[stage][0], 1e-4f) << "stage " << stage;
        EXPECT_NEAR(dot(1), expected[stage][1], 1e-4f) << "stage " << stage;
        EXPECT_NEAR(dot(3), expected[stage][2], 1e-4f) << "stage " << stage;
    }
    // The fourth link closes the path from the last corner back to the first, so four corners have
    // four links.
    EXPECT_NEAR(target->trajectoryLinkVisuals[3]->color().a, 0.4f, 1e-4f) << "links up to their own alpha";
    // The time scale is global and must be put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST(TargetElementTest, PathLinksLieAlongTheirSegments) {
    RegisterTemplates();
    engine::testing::Harness harness{kStep};
    test_support::BuildScope scope;
    auto* anchor = engine::GameObject::Create("Anchor")->AddComponent<TargetAnchor>();
    anchor->speed = 0.0f;
    // Three corners form a closed triangle with one side of each sort: horizontal with length 2,
    // vertical with length 1, and a slant back to the start.
    for (Vector3 corner : {Vector3(0, 0, 29), Vector3(2, 0, 29), Vector3(2, 1, 29)}) {
        engine::GameObject* point = engine::GameObject::Create("Point");
        point->transform()->SetPosition(corner);
        anchor->movementPoints.emplace_back(point->transform());
    }
    TargetElement* target = engine::Templates::Instantiate(kTarget)->GetComponent<TargetElement>();
    target->Init(nullptr, Kind(TargetType::Common), anchor);
    const auto link = [&](std::size_t i) { return target->trajectoryLinkVisuals[i]->transform(); };
    // A link is stretched by 15.7 per metre of its side: 2 m gives 31.4 along x, and the 1 m
    // vertical side gives 15.7 along y.
    EXPECT_TRUE(link(0)->localScale() == Vector3(15.7f * 2.0f, 1.0f, 1.0f))
        << "horizontal: stretched along x";
    EXPECT_TRUE(link(1)->localScale() == Vector3(1.0f, 15.7f, 1.0f)) << "vertical: stretched along y";
    // The middle of (0, 0, 29) and (2, 0, 29) is x = 1, and z is moved by 0.1 from the path.
    EXPECT_TRUE(link(0)->position() == Vector3(1.0f, 0.0f, 29.1f))
        << "between its ends, in front of the path";
    // The slant runs between (2, 1) and (0, 0), so the angle is atan(1 / 2) = 26.565 degrees.
    EXPECT_NEAR(link(2)->eulerAngles().z, 26.565f, 0.01f) << "a slant is turned by atan(dy / dx)";
}

TEST(TargetElementTest, MovementStartsAfterItsPauseAndGoesRoundThePath) {
    RegisterTemplates();
    // Frames of 0.005 s are finer than a physics step, so the test can stop shortly before the
    // movement begins at about 0.076 s.
    engine::testing::Harness harness{0.005f};
    TargetElement* target = nullptr;
    {
        test_support::BuildScope scope;
        auto* anchor = engine::GameObject::Create("Anchor")->AddComponent<TargetAnchor>();
        anchor->speed = 1.0f;
        for (Vector3 corner : {Vector3(0, 0, 29), Vector3(1, 0, 29), Vector3(1, 1, 29), Vector3(0, 1, 29)}) {
            engine::GameObject* point = engine::GameObject::Create("Point");
            point->transform()->SetPosition(corner);
            anchor->movementPoints.emplace_back(point->transform());
        }
        target = engine::Templates::Instantiate(kTarget)->GetComponent<TargetElement>();
        target->transform()->SetPosition({0.0f, 0.0f, 29.0f});
        target->Init(nullptr, Kind(TargetType::Common), anchor);
    }
    // 0.3 / 4 x 0.75 = 0.05625 s, then one physics step (0.02 s) before the first placement.
    harness.StepSeconds(0.07);
    EXPECT_TRUE(target->Centre() == Vector3(0.0f, 0.0f, 29.0f)) << "still waiting";
    harness.StepSeconds(0.6);
    // At 0.67 s about 0.59 s of movement have passed. At 1 m/s that is around x = 0.59, still on
    // the first side, which is 1 m long.
    EXPECT_GT(target->Centre().x, 0.4f);
    EXPECT_EQ(target->currentMovementIndex, 0);
    harness.StepSeconds(1.0);
    // About 1.59 m along the path by now, past the first corner at 1 m and before the second at 2
    // m.
    EXPECT_EQ(target->currentMovementIndex, 1) << "on the second side";
    target->gameObject()->SetActive(false);
    const Vector3 stopped = target->Centre();
    // Switching the object on again does not resume the movement: after another half second it is
    // still where it stopped.
    target->gameObject()->SetActive(true);
    harness.StepSeconds(0.5);
    EXPECT_TRUE(target->Centre() == stopped) << "disabling stopped the movement";
}

TEST(TargetElementTest, AHitGrowsThreeTimesInUnscaledTimeAndIsHandedBack) {
    SpawnFixture scene;
    scene.harness.StepFrames(10);
    TargetElement* target = scene.spawner->activeTargetElements.front().Get();
    // At a tenth of normal speed, 10 frames are only 0.02 s of scaled time. Growth tied to that
    // would be near 1.13 and not the 2.33 expected below.
    engine::Time::SetTimeScale(0.1f);
    target->RegisterHit();
    scene.harness.StepFrames(10);  // 0.2 s of unscaled time
    EXPECT_TRUE(target->gameObject()->activeSelf());
    // The scale goes from 1 to 3 over 0.3 s, so after 0.2 s it is 1 + 2 x 0.2 / 0.3 = 2.33. The
    // tolerance of 0.08 is less than one frame's growth of 0.13.
    EXPECT_NEAR(target->scaleElement->localScale().x, 1.0f + 2.0f * 0.2f / 0.3f, 0.08f);
    // Brings the total to 16 frames, 0.32 s, just past the end of the growth.
    scene.harness.StepFrames(6);
    EXPECT_FALSE(target->gameObject()->activeSelf())
        << "handed back when the growth ends, slow motion or not";
    // The hidden target can still be read here, because it is not destroyed at the moment it is
    // handed back.
    EXPECT_NEAR(target->scaleElement->localScale().x, 3.0f, 1e-4f);
    EXPECT_EQ(scene.Total(), 2);
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
