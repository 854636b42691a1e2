/*
 * Runs the whole camera rig frame by frame: virtual cameras describe views, the brain picks one of
 * them, and the result is written to the one real camera. A test changes a setting, steps the
 * harness and then reads the real camera's transform, because a change shows there only after a
 * step. Bodies, look-at targets and the confiner shape the pose of a virtual camera; shakes are
 * laid over it last and stay out of the brain's pose.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/math/MathAsserts.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/CameraImpulseListener.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/CameraShakeListener.h"
#include "engine/render/DollyBody.h"
#include "engine/render/FollowBody.h"
#include "engine/render/VirtualCamera.h"
#include "engine/spline/Spline.h"
#include "engine/testing/Harness.h"

using namespace engine;
using mathtest::Near;

namespace {

// Adds the same offset and roll at each call, whatever the pose, so a test can tell from the sum
// how often it was applied.
class Shake : public CameraImpulseListener {
public:
    void AddImpulseOffset(const CameraBrain&, const CameraPose&, float, Vector3& position,
                          Quaternion& rotation) override {
        // Position and rotation are passed in and changed in place, so this adds to what is there
        // already. If the shaken result were fed back as the next pose, the offset would grow with
        // each frame.
        position += offset;
        rotation = Quaternion::Euler(0, 0, roll) * rotation;
    }
    Vector3 offset{0, 0.1f, 0};
    float roll = 2.0f;
};

// The harness is a member and so exists before the constructor body creates the first object. The
// camera and the brain belong to their game object; the fixture only borrows the pointers.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // With a cut as the default, one step is enough to land on a new view. Tests that want a
        // blend set their own.
        brain->SetDefaultBlend({CameraBlendStyle::Cut, 0.0f});
    }

    // Cameras made with the default priority tie with each other, and then the one made last is
    // live.
    VirtualCamera* MakeVirtualCamera(const char* name, Vector3 position, int priority = 10) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        VirtualCamera* vcam = go->AddComponent<VirtualCamera>();
        vcam->SetPriority(priority);
        return vcam;
    }
    Transform* MakeTarget(Vector3 position) {
        Transform* t = GameObject::Create("target")->transform();
        t->SetPosition(position);
        return t;
    }
    // Reads the real camera, not a virtual one: what the brain finally wrote, shakes included.
    Vector3 Filmed() const { return camera->transform()->position(); }

    // Frame counts below build on this step of 0.1 s: 10 frames are one second.
    engine::testing::Harness harness{0.1f};
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// The rows run on the same three cameras and build on each other, so their order matters.
// Priorities start at 5, 20 and 20. After row three low leads with 30; switching its object off in
// row four hands the view back to high, which is still newer than tie from being re-enabled in row
// two.
TEST_F(CameraRigTest, LiveCameraIsTheEnabledOneOfHighestPriorityNewestOnATie) {
    VirtualCamera* low = MakeVirtualCamera("low", {0, 0, 0}, 5);
    VirtualCamera* high = MakeVirtualCamera("high", {1, 0, 0}, 20);
    VirtualCamera* tie = MakeVirtualCamera("tie", {2, 0, 0}, 20);
    struct Step {
        const char* what;
        // A plain function pointer only takes lambdas without captures, which is why the cameras
        // come in as arguments.
        void (*change)(VirtualCamera*, VirtualCamera*, VirtualCamera*);
        int live;  // 0 low, 1 high, 2 tie, -1 none
    };
    const std::vector<Step> steps{
        {"equal priorities: the newest", [](VirtualCamera*, VirtualCamera*, VirtualCamera*) {}, 2},
        {"re-enabling makes it the newest",
         [](VirtualCamera*, VirtualCamera* h, VirtualCamera*) {
             h->SetEnabled(false);
             h->SetEnabled(true);
         },
         1},
        {"a raised priority wins",
         [](VirtualCamera* l, VirtualCamera*, VirtualCamera*) { l->SetPriority(30); }, 0},
        {"an inactive object is not live",
         [](VirtualCamera* l, VirtualCamera*, VirtualCamera*) { l->gameObject()->SetActive(false); }, 1},
        {"all off",
         [](VirtualCamera*, VirtualCamera* h, VirtualCamera* t) {
             h->SetEnabled(false);
             t->SetEnabled(false);
         },
         -1},
    };
    VirtualCamera* cams[] = {low, high, tie};
    for (const Step& step : steps) {
        step.change(low, high, tie);
        harness.Step();
        EXPECT_EQ(brain->activeVirtualCamera(), step.live < 0 ? nullptr : cams[step.live]) << step.what;
    }
    // With nothing live the view stays where the last live camera left it.
    EXPECT_TRUE(Near(Filmed(), {1, 0, 0}));
    // The last live camera was high, at x = 1. Moving a camera that is switched off must not pull
    // the view along.
    tie->transform()->SetPosition({9, 9, 9});
    harness.StepFrames(3);
    EXPECT_TRUE(Near(Filmed(), {1, 0, 0}));
}

// Both cameras have equal priority, so switching b off or on is all it takes to change the live
// one. The blend must be set before the change it is meant for.
TEST_F(CameraRigTest, ChangesCutOrEaseInAndOutFromTheCurrentPose) {
    VirtualCamera* a = MakeVirtualCamera("a", {0, 0, 0});
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {0, 0, 0})) << "the first live camera is a cut";

    VirtualCamera* b = MakeVirtualCamera("b", {10, 0, 0});
    harness.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(Filmed(), {10, 0, 0})) << "a cut lands at once";

    brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 2.0f});
    // Camera a takes over again and the view travels from x = 10 to x = 0.
    b->SetEnabled(false);
    // Half the time gives weight 0.5 and so x = 5. An ease that is the same in and out passes
    // through this point just as a steady blend would, so the next check is needed to tell them
    // apart.
    harness.StepFrames(10);  // 1 s of a 2 s blend: the middle of an ease in and out
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_NEAR(brain->activeBlend()->weight(), 0.5f, 1e-4f);
    EXPECT_TRUE(Near(Filmed(), {5, 0, 0}, 1e-3f));
    harness.StepFrames(2);
    // After 12 frames, 0.6 of the time, a steady blend would stand at exactly 4. Being below that
    // shows the faster middle.
    EXPECT_LT(Filmed().x, 5.0f - 1.0f) << "easing: faster in the middle";

    // A change during a blend starts again from where the view is now.
    const Vector3 midway = Filmed();
    b->SetEnabled(true);
    harness.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_TRUE(Near(brain->activeBlend()->from.position, midway, 1e-3f));
    // Together with the step above this makes 2.1 s, just past the 2 s of the blend.
    harness.StepFrames(20);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(Filmed(), {10, 0, 0}));
}

// The camera starts far away at (50, 50, 50), so the first check can only hold if the first frame
// skips the damping: 0.1 + 2 gives y = 2.1.
TEST_F(CameraRigTest, FollowBodyKeepsItsOffsetWithDampingAndStaysWithoutATarget) {
    Transform* ball = MakeTarget({0, 0.1f, 0});
    VirtualCamera* vcam = MakeVirtualCamera("view", {50, 50, 50});
    auto* body = vcam->gameObject()->AddComponent<FollowBody>();
    body->SetFollowOffset({0, 2, -7});
    body->SetDamping(1.0f, 0.0f, 1.0f);
    vcam->SetFollow(ball);
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {0, 2.1f, -7})) << "a freshly enabled camera jumps to its target";

    ball->SetPosition({4, 1.1f, 10});
    // The goal is now (4, 3.1, 3). From x = 0 the camera covers 99 % of 4, which is 3.96, and from
    // z = -7 it covers 99 % of 10, which is 2.9.
    harness.StepFrames(10);  // one damping time: 1 % of the gap left on the damped axes
    EXPECT_NEAR(Filmed().x, 4.0f * 0.99f, 1e-3f);
    EXPECT_NEAR(Filmed().y, 3.1f, 1e-5f) << "no damping on y: rigid";
    EXPECT_NEAR(Filmed().z, -7.0f + 10.0f * 0.99f, 1e-3f);

    // The target is dropped before the ball jumps away, so a body still holding on to it would
    // show in x.
    vcam->SetFollow(nullptr);
    ball->SetPosition({-20, 0, 0});
    harness.StepFrames(5);
    EXPECT_NEAR(Filmed().x, 4.0f * 0.99f, 1e-3f) << "without a target the camera stays";

    body->SetBindingMode(FollowBody::BindingMode::LockToTargetWithWorldUp);
    // Without damping a single step reaches the goal, and the check below sees the binding mode
    // alone.
    body->SetDamping(0, 0, 0);
    // A heading of 90 degrees turns the offset (0, 2, -7) into (-7, 2, 0). If the pitch of 30
    // degrees counted too, the height would not stay at 2.
    ball->SetPositionAndRotation({0, 0, 0}, Quaternion::Euler(30, 90, 0));
    vcam->SetFollow(ball);
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {-7, 2, 0}, 1e-4f)) << "the offset turns with the target's heading only";
}

// First the view without a target, then with one: the look-at target replaces the virtual camera's
// own 45 degrees.
TEST_F(CameraRigTest, LookAtTurnsTheViewAndTheLensReachesTheCamera) {
    VirtualCamera* vcam = MakeVirtualCamera("view", {0, 2, -10});
    vcam->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    // The lens is changed in place on the virtual camera and reaches the real one with the next
    // step.
    vcam->lens().fieldOfView = 35.0f;
    vcam->lens().nearClipPlane = 2.5f;
    harness.Step();
    EXPECT_TRUE(mathtest::SameRotation(camera->transform()->rotation(), Quaternion::Euler(0, 45, 0)))
        << "no look-at target: the camera's own rotation";
    EXPECT_EQ(camera->fieldOfView(), 35.0f);
    EXPECT_EQ(camera->nearClipPlane(), 2.5f);

    Transform* goal = MakeTarget({3, 1, 20});
    vcam->SetLookAt(goal);
    harness.Step();
    // From (0, 2, -10) to (3, 1, 20) is (3, -1, 30), scaled to length one.
    EXPECT_TRUE(Near(camera->transform()->forward(), Vector3::Normalize(Vector3(3, -1, 30)), 1e-5f));
    // The same aim checked through the projection, which would also show a wrong roll or lens
    // centre that the forward vector hides.
    const Vector3 onScreen = camera->WorldToScreenPoint(goal->position());
    EXPECT_NEAR(onScreen.x, camera->pixelWidth() / 2.0f, 0.01f)
        << "the target sits in the middle of the view";
    EXPECT_NEAR(onScreen.y, camera->pixelHeight() / 2.0f, 0.01f);
}

// The path position is a fraction of the track's length and not a distance: on this straight track
// of 10 m, 0.25 is 2.5 m along. Values outside 0 to 1 stop at the ends, so 7 gives the far end and
// -1 the start.
TEST_F(CameraRigTest, DollyBodyRidesItsTrackByArcLength) {
    GameObject* trackObject = GameObject::Create("track");
    // The nodes are given in the track object's own space; raising the object by 5 m must raise
    // the ride as well.
    trackObject->transform()->SetPosition({0, 5, 0});
    auto* track = trackObject->AddComponent<Spline>();
    track->SetNodes({SplineNode({0, 0, 0}, {1, 0, 0}), SplineNode({10, 0, 0}, {11, 0, 0})});
    VirtualCamera* pan = MakeVirtualCamera("pan", {0, 0, 0});
    auto* dolly = pan->gameObject()->AddComponent<DollyBody>();
    dolly->SetPath(track);
    struct Case {
        float position;
        Vector3 expected;
    };
    for (const Case& c : {Case{0.0f, {0, 5, 0}}, Case{0.25f, {2.5f, 5, 0}}, Case{1.0f, {10, 5, 0}},
                          Case{7.0f, {10, 5, 0}}, Case{-1.0f, {0, 5, 0}}}) {
        dolly->SetPathPosition(c.position);
        harness.Step();
        EXPECT_TRUE(Near(Filmed(), c.expected, 1e-3f)) << "path position " << c.position;
    }
    // The last row left the camera at the start of the track, at height 5. Falling back to the
    // place the virtual camera was created at would give height 0.
    dolly->SetPath(nullptr);
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {0, 5, 0}, 1e-3f)) << "no track: stays";
}

// The body works out where the camera wants to be, then the confiner pulls that point to the
// nearest one in the box. Damping is off so that each step shows the final place.
TEST_F(CameraRigTest, ConfinerKeepsTheCameraInItsBox) {
    Transform* ball = MakeTarget({0, 0, 0});
    VirtualCamera* vcam = MakeVirtualCamera("view", {0, 0, 0});
    auto* body = vcam->gameObject()->AddComponent<FollowBody>();
    body->SetDamping(0, 0, 0);
    body->SetFollowOffset({0, 2, -7});
    vcam->SetFollow(ball);
    auto* confiner = vcam->gameObject()->AddComponent<CameraConfiner>();
    // The second value is the full size, not the half size. The body asks for z = -7, and the box
    // ends at -4.
    confiner->SetBoundingBox(Bounds({0, 2, 0}, {4, 4, 8}));  // z from -4 to 4
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {0, 2, -4}));

    // A box on an object moves and turns with it.
    Transform* volume = MakeTarget({0, 0, -10});
    volume->SetRotation(Quaternion::Euler(0, 90, 0));
    confiner->SetBoundingBox(volume, Bounds({0, 2, 0}, {1, 4, 20}));  // local z (world x) -10..10, x +-0.5
    // The body now asks for (30, 2, -7). In world space the turned box covers x from -10 to 10 and
    // z from -10.5 to -9.5, so both axes are cut: to 10 and to -9.5.
    ball->SetPosition({30, 0, 0});
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {10, 2, -9.5f}, 1e-4f));

    // Switching the confiner off gives back the body's wish unchanged, so the clamped place was
    // not stored as the new goal.
    confiner->SetEnabled(false);
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {30, 2, -7}));
}

// The preview camera would win by priority, 50 against 10. It is passed over only because its
// layer is missing from the real camera's culling mask.
TEST_F(CameraRigTest, BrainOnlyConsidersCamerasOnLayersItsCameraDraws) {
    LayerMask::SetLayerName(12, "PreviewCams");
    VirtualCamera* match = MakeVirtualCamera("match", {1, 0, 0}, 10);
    VirtualCamera* preview = MakeVirtualCamera("preview", {2, 0, 0}, 50);
    preview->gameObject()->SetLayer(12);
    // Clears the bit of layer 12 and leaves the others set, so the matching camera's layer stays
    // visible.
    camera->SetCullingMask(LayerMask::Everything & ~LayerMask::ToMask(12));
    harness.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), match);
}

// The listener sits on an object of its own and not on the camera, and the brain still applies it.
TEST_F(CameraRigTest, ImpulseOffsetsShakeTheCameraWithoutMovingThePose) {
    VirtualCamera* vcam = MakeVirtualCamera("view", {0, 1, -5});
    auto* shake = GameObject::Create("impulse")->AddComponent<Shake>();
    // Three frames tell the two cases apart: added afresh each frame, y is 1.1; piled up, it would
    // be 1.3.
    harness.StepFrames(3);
    EXPECT_TRUE(Near(Filmed(), {0, 1.1f, -5})) << "offset added once per frame, not accumulated";
    // The brain keeps the unshaken pose apart from the offset. Reading the camera's transform back
    // as the pose would mix the two.
    EXPECT_TRUE(Near(brain->pose().position, {0, 1, -5}));
    EXPECT_TRUE(Near(brain->impulsePositionOffset(), shake->offset));
    EXPECT_NEAR(camera->transform()->eulerAngles().z, 2.0f, 1e-3f);
    EXPECT_TRUE(Near(vcam->transform()->position(), {0, 1, -5})) << "the virtual camera is not shaken";

    // Nothing has to be undone: the next frame starts from the clean pose and adds nothing.
    shake->SetEnabled(false);
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {0, 1, -5}));
}

// A ball strike's shake reaches the filmed camera through the shake listener, on its channels only, and
// leaves the brain's pose alone.
TEST_F(CameraRigTest, TheShakeListenerBringsTheImpulseSourcesShakesToTheCamera) {
    MakeVirtualCamera("view", {0, 1, 0});
    auto* listener = camera->gameObject()->AddComponent<CameraShakeListener>();
    listener->SetGain(2.0f);
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 0, 10});
    auto* source = ball->AddComponent<CameraImpulseSource>();
    source->SetDefaultVelocity({0, -0.5f, 0});
    source->SetDissipationDistance(100.0f);
    source->SetFrequencyGain(0.25f);  // 2.5 Hz: a frame of 0.1 s is a quarter swing
    // One step before the strike puts the filmed camera at the view's place, so that its distance
    // from the ball is right.
    harness.Step();
    source->GenerateImpulse();
    harness.Step();
    // The shake pushes down by 2 * 0.5 * 0.9 = 0.9, which leaves y at 0.1. The true distance from
    // (0, 1, 0) to the ball is about 10.05 m; that shifts the result by some 0.0005, within the
    // tolerance.
    EXPECT_NEAR(Filmed().y, 1.0f - 2.0f * 0.5f * 0.9f, 1e-3f) << "gain 2, weakened by 10 m of 100";
    EXPECT_TRUE(Near(brain->pose().position, {0, 1, 0}));

    listener->SetChannelMask(2);
    harness.Step();
    EXPECT_TRUE(Near(Filmed(), {0, 1, 0})) << "a shake on another channel";
}

}  // namespace
