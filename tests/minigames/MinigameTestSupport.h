/*
 * Shared groundwork for the minigame test suites: sample data, listeners and ready-made shots. The
 * builders return fresh objects, so a test can change its model or shot without touching
 * another's. Banners and Announcements are scoped recorders: they register on static delegates
 * when constructed, append what arrives to public vectors, and unregister when destroyed. One must
 * therefore be alive before the action whose output it should capture. StraightShot supplies a
 * flight as plain data, with no simulated ball behind it.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/sound/SoundsConfig.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/model/MatchRandom.h"
#include "match/model/MinigameGameModeData.h"
#include "match/model/ShotResultData.h"
#include "match/shot/InputManager.h"
#include "minigames/MinigameFeedbackContainer.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigameUIPanel.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"
#include "scenes/minigames/MinigameScenes.h"
#include "support/FakeOnlineSession.h"
#include "support/MinigameWorld.h"
#include "support/SoundsOn.h"
#include "support/UiBuild.h"

namespace minigame_test {

using engine::Vector2;
using engine::Vector3;
using Mode = scenes::MinigameScenes::Mode;
using ShotResult = Online::Server::Models::ShotResult;
using GameModeType = Online::Server::Models::GameModeType;
using MinigameTier = Online::Server::Models::MinigameTier;

// Seconds per harness step, so 50 steps make one second. Frame counts in the tests are worked out
// from this value, and changing it shifts their timing.
constexpr float kStep = 0.02f;
constexpr float kGoalZ = 30.0f;

inline std::shared_ptr<PlayerData> LocalPlayer() {
    auto player = std::make_shared<PlayerData>();
    player->isLocalPlayer = true;
    player->name = "Local";
    player->characterId = "Male_Human";
    player->stats = {{PlayerData::CharacterStatEnum::Power, 70},
                     {PlayerData::CharacterStatEnum::Accuracy, 65},
                     {PlayerData::CharacterStatEnum::Curvature, 50}};
    return player;
}

// A challenge of the mode's own model: the shots allowed and the score that wins it.
inline std::shared_ptr<MinigameGameModeData> ModelFor(Mode mode, int shots = 10, int target = -1,
                                                      MinigameTier tier = MinigameTier::Tier1) {
    // The helper picks the model type that belongs to the mode; callers that need the concrete
    // type cast the result down, as the power fixture does.
    std::shared_ptr<MinigameGameModeData> model = test_support::MinigameModelOf(mode, tier);
    model->LoadFakePlayer(LocalPlayer());
    model->totalAllowedShotCount = shots;
    model->targetScore = target;
    return model;
}

inline GameModeType GameModeOf(Mode mode) {
    return scenes::MinigameScenes::GameModeOf(mode);
}

// The minigames' sounds, each clip named after its sound.
inline std::shared_ptr<SoundsConfig> MinigameSounds() {
    using test_support::SoundsOn;
    auto table = std::make_shared<SoundsConfig>();
    table->list = {SoundsOn::Entry(SoundType::MinigameHoop_Success, "hoop"),
                   SoundsOn::Entry(SoundType::MinigamePowerCurve_Success, "curve_success"),
                   SoundsOn::Entry(SoundType::MinigamePowerCurve_Fail, "curve_fail"),
                   SoundsOn::Entry(SoundType::MinigamePowerBox_Success, "box"),
                   SoundsOn::Entry(SoundType::MinigamePowerBox_Fail, "box_fail"),
                   SoundsOn::Entry(SoundType::MinigamePowerTargetScore_Variant1, "score_1"),
                   SoundsOn::Entry(SoundType::MinigamePowerTargetScore_Variant2, "score_2"),
                   SoundsOn::Entry(SoundType::MinigameBg, "minigame_music", 30.0f)};
    // Called by hand once the list is filled, because this table is created directly in code and
    // the entries must be in place first.
    table->OnEnable();
    return table;
}

// The banners the modes asked for, in order, as "kind:text".
class Banners {
public:
    // One handler is registered per banner kind, and all of them write to the same list, so the
    // order between different kinds is kept too.
    Banners() {
        Listen(MinigameFeedbackContainer::AwesomeNeeded, "awesome");
        Listen(MinigameFeedbackContainer::VeryGoodNeeded, "very good");
        Listen(MinigameFeedbackContainer::GoodNeeded, "good");
        Listen(MinigameFeedbackContainer::BadNeeded, "bad");
    }
    ~Banners() {
        // The empty lambda is only a placeholder: a freshly made one cannot equal the registered
        // handler, so the match rests on the key, which is this object. Leaving a handler
        // registered would let a later banner write into a destroyed vector.
        for (auto* event :
             {&MinigameFeedbackContainer::AwesomeNeeded, &MinigameFeedbackContainer::VeryGoodNeeded,
              &MinigameFeedbackContainer::GoodNeeded, &MinigameFeedbackContainer::BadNeeded})
            event->Unregister(DelegateCallback<std::string>::Keyed(this, [](std::string) {}));
    }
    // The handlers hold the address of this object. A copy would have no registrations of its own,
    // so copying is ruled out.
    Banners(const Banners&) = delete;
    Banners& operator=(const Banners&) = delete;

    std::vector<std::string> shown;

private:
    void Listen(GenericVoidDelegate<std::string>& event, std::string kind) {
        // The kind is captured by value because the parameter is gone by the time the event fires.
        // A good banner with the text "X" is stored as "good:X".
        event.Register(DelegateCallback<std::string>::Keyed(
            this, [this, kind](std::string text) { shown.push_back(kind + ":" + text); }));
    }
};

// Points announced to the HUD and shot results, while it lives.
class Announcements {
public:
    Announcements() {
        // Each announcement is stored separately instead of being summed, so a test can tell three
        // single points from one award of three.
        GameplayCallbacks::IncrementMinigameScore.Register(
            DelegateCallback<int>::Keyed(this, [this](int points) { increments.push_back(points); }));
        GameplayCallbacks::OnShotResult.Register(DelegateCallback<const ShotResultData&>::Keyed(
            this, [this](const ShotResultData& shot) { shots.push_back(shot); }));
    }
    ~Announcements() {
        GameplayCallbacks::IncrementMinigameScore.Unregister(DelegateCallback<int>::Keyed(this, [](int) {}));
        GameplayCallbacks::OnShotResult.Unregister(
            DelegateCallback<const ShotResultData&>::Keyed(this, [](const ShotResultData&) {}));
    }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    std::vector<int> increments;
    std::vector<ShotResultData> shots;
};

// A shot record whose predicted path runs straight along z at a fixed speed (metres per second) from the kick
// spot, one prediction per `spacing` seconds, reaching the goal plane at z = 30.
inline std::shared_ptr<KickEventData> StraightShot(Vector3 from, float speed, float spacing = 0.01f,
                                                   float endZ = kGoalZ + 1.0f) {
    // Both controller references are left empty: the record carries only data, and a test using it
    // must not depend on a live ball.
    auto kick = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                                engine::Ref<BallSplineController>{});
    kick->kickPosition = from;
    kick->Power = speed;
    // From z = 10 at 20 m/s this gives (30 - 10) / 20 = 1 s. The speed must be positive, since
    // zero would divide by zero here and keep the loop below from ending.
    kick->TimeToGoalPlane = (kGoalZ - from.z) / speed;
    // The path runs on to endZ, by default one metre behind the goal plane, so there are
    // predictions on both sides of z = 30.
    for (float t = 0.0f; from.z + speed * t <= endZ; t += spacing)
        kick->SpinePredictionsList.push_back({t, {from.x, from.y, from.z + speed * t}, {0.0f, 0.0f, speed}});
    return kick;
}

using test_support::EndScreenOf;
using test_support::MinigameWorld;

// Aim points the scripted swipes cycle through.
inline Vector3 AimPoint(int shot) {
    static const Vector3 points[] = {{0.0f, 1.0f, kGoalZ},
                                     {-2.2f, 1.5f, kGoalZ},
                                     {2.2f, 1.2f, kGoalZ},
                                     {-1.0f, 0.6f, kGoalZ},
                                     {1.2f, 1.8f, kGoalZ}};
    // Shot numbers wrap round the five points: shot 7 uses index 2, the point at x = 2.2. The
    // number must not be negative, as the remainder would then index before the array.
    return points[shot % 5];
}

}  // namespace minigame_test
