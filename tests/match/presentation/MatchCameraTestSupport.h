/*
 * Sets up the scene that the camera tests share, with real configuration and rig data but only as
 * much of a match as the cameras read. The constructor loads the data, creates the objects, builds
 * the rig around the goal's centre and then gives one ball to the camera controller and to both
 * updaters. Tests then move the ball with PlaceBall, announce a shot with the data from Kick and
 * advance time with StepSeconds. The device's screen size is global, so it is set on construction
 * and reset on destruction.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "match/Initialiser.h"
#include "match/MatchLayers.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigMain.h"
#include "match/field/GateVariant.h"
#include "match/field/GatesController.h"
#include "match/model/GameModeData.h"
#include "match/model/KickEventData.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/CameraFollowUpdater.h"
#include "match/presentation/LookAtUpdater.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/MatchCameraRigBuilder.h"

namespace camera_test {

using GameModeType = Online::Server::Models::GameModeType;
using engine::Vector3;

// A model that only names its mode (the cameras read nothing else of it).
class ModeOnly : public GameModeData {
public:
    explicit ModeOnly(GameModeType mode) : GameModeData(mode) {}
    void RegisterResult(const ShotResultData&) override {}
    bool IsGameFinished() const override { return false; }
};

// The shipped camera rig over the shipped goal, a bare ball that faces the goal at its spot, and a
// model of the given mode, on a 1080 x 1920 screen. The frame step is a power of two, so seconds add up
// exactly.
struct RigScene {
    static constexpr float kStep = 1.0f / 64.0f;

    explicit RigScene(GameModeType mode = GameModeType::FreeKicks) {
        // Set before the rig is built, because the views derive their field of view and height
        // from the screen's shape when they start.
        engine::Device::SetScreenSize(1080, 1920);
        MatchLayers::RegisterLayerNames();
        std::string error;
        std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error);
        // Fatal assertions cannot be used in a constructor, so a failed load is reported here and
        // default data takes its place to let construction go on.
        EXPECT_TRUE(goal) << error;
        if (goal) gates = GoalBuilder::Build(*goal);
        std::optional<ConfigMain> loaded = ConfigMain::LoadShipped(error);
        EXPECT_TRUE(loaded) << error;
        config = std::make_shared<const ConfigMain>(loaded.value_or(ConfigMain{}));
        std::optional<MatchCameraRigBuilder::Data> shipped = MatchCameraRigBuilder::LoadShipped(error);
        EXPECT_TRUE(shipped) << error;
        data = shipped.value_or(MatchCameraRigBuilder::Data{});
        data.followDamping = {0.25f, 0.5f, 0.75f};  // three different values show which axis got which

        camera = scenes::build::MainCamera()->AddComponent<engine::Camera>();
        initialiser = engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
        initialiser->gameModeData = std::make_shared<ModeOnly>(mode);
        canvas = scenes::build::ScreenCanvas("MatchUI");
        harness.Step();
        // The gates may have no centre of their own yet; the first available variant then supplies
        // it. If that fails too, goalCentre stays null and GoalPosition falls back to the origin.
        goalCentre = gates != nullptr ? gates->Center() : nullptr;
        if (goalCentre == nullptr && gates != nullptr && !gates->availableGateVariantsList.empty())
            goalCentre = gates->availableGateVariantsList.front().Get()->Center();
        built = MatchCameraRigBuilder::Build(data, camera, goalCentre, canvas->GetComponent<engine::Canvas>(),
                                             canvas->transform(), config);
        cameras = built.cameras;
        brain = camera->gameObject()->GetComponent<engine::CameraBrain>();
        ball = engine::GameObject::Create("Ball")->AddComponent<BallPhysicsController>();
        // Needs both the ball and goalCentre, so it comes after the two are set. The cameras then
        // receive a ball that already faces the goal.
        PlaceBall({0.0f, 0.11f, 10.0f});
        cameras->SetActiveBall(ball);
        LookAtUpdater::instance()->ballPhysicsController = ball;
        CameraFollowUpdater::instance()->ballPhysicsController = ball;
    }
    ~RigScene() { engine::Device::ResetForTesting(); }

    // The ball at a spot, facing the goal, as the turn set-up leaves it.
    void PlaceBall(Vector3 spot) {
        ball->transform()->SetPosition(spot);
        const Vector3 towards = GoalPosition() - spot;
        // A ball exactly on the goal's centre has no direction to face, so it keeps its rotation.
        if (towards.sqrMagnitude() > 0.0f)
            ball->transform()->SetRotation(engine::Quaternion::LookRotation(towards));
    }
    Vector3 GoalPosition() const { return goalCentre != nullptr ? goalCentre->position() : Vector3::Zero(); }

    std::shared_ptr<KickEventData> Kick() const {
        // The spline reference is left empty; the kick carries just the ball and the place it is
        // struck from.
        auto kick = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>(ball),
                                                    engine::Ref<BallSplineController>());
        kick->kickPosition = ball->transform()->position();
        return kick;
    }

    // Rounds to the nearest whole frame: 0.5 s is 32 frames exactly, while 0.2 s is 12.8 and
    // becomes 13, or about 0.203 s.
    void StepSeconds(float seconds) { harness.StepFrames(static_cast<int>(seconds / kStep + 0.5f)); }

    engine::testing::Harness harness{kStep};
    GatesController* gates = nullptr;
    engine::Transform* goalCentre = nullptr;
    std::shared_ptr<const ConfigMain> config;
    MatchCameraRigBuilder::Data data;
    engine::Camera* camera = nullptr;
    Initialiser* initialiser = nullptr;
    engine::GameObject* canvas = nullptr;
    MatchCameraRigBuilder::Built built;
    CameraController* cameras = nullptr;
    engine::CameraBrain* brain = nullptr;
    BallPhysicsController* ball = nullptr;
};

}  // namespace camera_test
