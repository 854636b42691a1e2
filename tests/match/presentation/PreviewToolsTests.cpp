/*
 * Checks two small presentation components on a stepped harness. The preview controller is driven
 * through its public calls, and the results are read from the animator and the camera body it acts
 * on. The texture component is only given a new object scale and must pick it up on the next
 * frame.
 */
#include <gtest/gtest.h>

#include "PresentationTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/render/FollowBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "match/presentation/CharacterPreviewController.h"
#include "match/presentation/MaintainTextureScale.h"
#include "scenes/kit/ModelTemplates.h"

using namespace presentation_test;
using engine::GameObject;

TEST_F(PresentationTest, TheCharacterPreviewSwitchesTheAnimatorStateAndNudgesTheCamera) {
    // The fixture's own templates are empty, so the kit's models are registered to get one that
    // has an Animator.
    ASSERT_TRUE(scenes::RegisterModelTemplates(catalogue()));
    GameObject* root = GameObject::Create("CharacterRoot");
    engine::Templates::Instantiate("models/characters/Fox_Hybrid/main/preview", root->transform());
    GameObject* camera = GameObject::Create("PreviewCamera");
    auto* body = camera->AddComponent<engine::FollowBody>();
    body->SetFollowOffset({0.0f, 1.0f, -3.0f});
    CharacterPreviewController* preview = nullptr;
    {
        test_support::BuildScope build;
        preview = GameObject::Create("Preview")->AddComponent<CharacterPreviewController>();
        preview->characterRoot = root;
        preview->cmvCamera = camera->AddComponent<engine::VirtualCamera>();
    }
    harness.Step();
    engine::Animator* animator = root->GetComponentInChildren<engine::Animator>();
    // The test never assigns characterAnimator; the controller has to find it beneath
    // characterRoot by itself.
    ASSERT_EQ(preview->characterAnimator.Get(), animator);

    preview->TestClipState();
    EXPECT_EQ(animator->GetInteger(CharacterPreviewController::StateParameter), 1);
    preview->ToIdleState();
    EXPECT_EQ(animator->GetInteger(CharacterPreviewController::StateParameter), 0);

    // Each call moves the offset by 0.5. Two closer take z from -3 to -2 and one upper takes y
    // from 1 to 1.5; then one further gives z -2.5 and two lower give y 0.5.
    preview->GetCloser();
    preview->GetCloser();
    preview->GetUpper();
    EXPECT_FLOAT_EQ(body->followOffset().z, -2.0f);
    EXPECT_FLOAT_EQ(body->followOffset().y, 1.5f);
    preview->GetFurther();
    preview->GetLower();
    preview->GetLower();
    EXPECT_FLOAT_EQ(body->followOffset().z, -2.5f);
    EXPECT_FLOAT_EQ(body->followOffset().y, 0.5f);
}

TEST_F(PresentationTest, TheTextureTilesAlongTheObjectsWidth) {
    GameObject* banner = GameObject::Create("Banner");
    auto* renderer = banner->AddComponent<engine::MeshRenderer>();
    banner->AddComponent<MaintainTextureScale>();
    harness.Step();
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->mainTextureScale().x, 1.0f);
    // Width and height get different values so that a mix-up shows: x tiling must follow 3.5,
    // while y stays 1 despite the height of 2.
    banner->transform()->SetLocalScale({3.5f, 2.0f, 1.0f});
    harness.Step();
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->mainTextureScale().x, 3.5f);
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->mainTextureScale().y, 1.0f);
}
