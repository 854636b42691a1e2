/*
 * Tests the skin controller on a two-part model: its locked look, which swaps dithered material
 * copies onto the renderers and later restores the originals, and its calls into the animator. The
 * fixture gives both parts one shared material, so a change that leaks out of the copies shows up
 * in it. Fades and animation events advance only as the tests step the harness. The last test
 * follows the kick animation's footstep events into the sound manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioLog.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharacterAnimationTriggerEvents.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/sound/InGameSoundManager.h"
#include "scenes/kit/ModelTemplates.h"
#include "support/SoundsOn.h"

using namespace presentation_test;
using engine::GameObject;

namespace {

constexpr const char* kDither = CharatcerSkinController::DitherProperty;

// A character of two skinned parts sharing one material, playing the stand-in characters' controller.
class SkinControllerTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // Starts at zero so that a dither value read from the shared material later reveals
        // whether the lock wrote to it.
        shared->SetFloat(kDither, 0.0f);
        GameObject* model = GameObject::Create("Model");
        animator = model->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(scenes::CharacterAnimatorController());
        skin = model->AddComponent<CharatcerSkinController>();
        model->AddComponent<CharacterAnimationTriggerEvents>();
        skin->characterAnimator = animator;
        for (const char* name : {"Torso", "Head"}) {
            auto* part =
                GameObject::Create(name, model->transform())->AddComponent<engine::SkinnedMeshRenderer>();
            part->SetSharedMaterial(shared);
            skin->skinnedMeshRenderers.emplace_back(part);
            parts.push_back(part);
        }
    }

    // Reads whatever material the part wears at the moment: the copy while locked or fading, the
    // original otherwise.
    float DitherOf(int part) const { return parts[part]->sharedMaterial()->GetFloat(kDither); }
    // Compares pointers, not property values, so a copy whose dither has faded to zero still
    // counts as not original.
    bool WearsOriginal() const {
        for (engine::SkinnedMeshRenderer* part : parts)
            if (part->sharedMaterial() != shared) return false;
        return true;
    }

    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Character_Dither");
    engine::Animator* animator = nullptr;
    CharatcerSkinController* skin = nullptr;
    std::vector<engine::SkinnedMeshRenderer*> parts;
};

}  // namespace

TEST_F(SkinControllerTest, TheLockedLookDithersCopiesAndComesOffAtOnce) {
    skin->SetLockedVisuals();
    EXPECT_TRUE(skin->lockedVisualsLoaded);
    for (int part = 0; part < 2; ++part) {
        EXPECT_NE(parts[part]->sharedMaterial(), shared) << "each renderer wears its own copy";
        EXPECT_FLOAT_EQ(DitherOf(part), 0.3f);
    }
    EXPECT_NE(parts[0]->sharedMaterial(), parts[1]->sharedMaterial());
    EXPECT_FLOAT_EQ(shared->GetFloat(kDither), 0.0f) << "the shared material stays as it was";

    const std::shared_ptr<engine::Material> copy = parts[0]->sharedMaterial();
    // A second lock that took fresh copies would also record the dithered ones as originals, and
    // the unlock could no longer restore the real material.
    skin->SetLockedVisuals();
    EXPECT_EQ(parts[0]->sharedMaterial(), copy) << "applying it again does nothing";

    // With false the originals are back when the call returns; no step is made before the checks.
    skin->ResetLockedVisuals(false);
    EXPECT_FALSE(skin->lockedVisualsLoaded);
    EXPECT_TRUE(WearsOriginal());
}

TEST_F(SkinControllerTest, AnAnimatedUnlockFadesTheDitherForHalfASecondThenPutsTheOriginalsBack) {
    skin->SetLockedVisuals();
    skin->ResetLockedVisuals(true);
    // Halfway through the half-second fade the value must lie strictly between 0.3 and 0. The next
    // step brings the total to 0.55 s, just past the end.
    harness.Step(0.25f);
    EXPECT_FALSE(WearsOriginal()) << "the copies stay on while the dither fades";
    EXPECT_GT(DitherOf(0), 0.0f);
    EXPECT_LT(DitherOf(0), 0.3f);
    EXPECT_FLOAT_EQ(DitherOf(0), DitherOf(1));
    harness.Step(0.3f);
    EXPECT_TRUE(WearsOriginal());

    // Locking again while an unlock still fades leaves the lock on, with the real originals recorded.
    skin->SetLockedVisuals();
    skin->ResetLockedVisuals(true);
    harness.Step(0.1f);
    skin->SetLockedVisuals();
    // 60 frames of 0.05 s make 3 s, long enough for the interrupted fade to have ended and done
    // its damage if it were still running.
    harness.StepFrames(60, 0.05f);
    EXPECT_TRUE(skin->lockedVisualsLoaded);
    EXPECT_FLOAT_EQ(DitherOf(0), 0.3f) << "the old fade neither finished nor put anything back";
    skin->ResetLockedVisuals(false);
    EXPECT_TRUE(WearsOriginal());
}

TEST_F(SkinControllerTest, AnUnlockBeforeAnyLockDoesNothing) {
    skin->ResetLockedVisuals(false);
    skin->ResetLockedVisuals(true);
    // Two seconds, four times the length of a fade, so one started by mistake would have finished
    // by now.
    harness.StepFrames(40, 0.05f);
    EXPECT_TRUE(WearsOriginal());
    EXPECT_FALSE(skin->lockedVisualsLoaded);
    EXPECT_TRUE(skin->lockedMaterials.empty());
}

TEST_F(SkinControllerTest, AnimatorCallsReachTheModelsAnimator) {
    skin->SetAnimationVariant(AnimHashes::EndGameVariant, AnimHashes::Win);
    skin->SetBoolParam(AnimHashes::LeftFooted, true);
    skin->SetAnimationTrigger(AnimHashes::GreetingAttacker);
    EXPECT_EQ(animator->GetInteger(AnimHashes::EndGameVariant), 1);
    EXPECT_TRUE(animator->GetBool(AnimHashes::LeftFooted));
    EXPECT_EQ(animator->TriggerCount(AnimHashes::GreetingAttacker), 1);

    // With the reference gone, the Lose call must not reach the animator, which therefore keeps
    // the 1 set by Win.
    skin->characterAnimator.Reset();
    skin->SetAnimationVariant(AnimHashes::EndGameVariant, AnimHashes::Lose);  // no animator: nothing happens
    EXPECT_EQ(animator->GetInteger(AnimHashes::EndGameVariant), 1);
}

TEST_F(SkinControllerTest, KickFootstepsSoundThroughTheInMatchSoundManagerWhenThereIsOne) {
    animator->SetInteger(AnimHashes::KickVariantHash, 2);
    harness.StepFrames(30, 0.05f);  // without a sound manager the events go nowhere
    // Variant 0 and two more seconds let the first kick run out, so the counted kick below starts
    // from Idle.
    animator->SetInteger(AnimHashes::KickVariantHash, 0);
    harness.StepFrames(40, 0.05f);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));

    auto table = std::make_shared<SoundsConfig>();
    table->footstepList = {
        {ArenaGroundType::Grass, {test_support::SoundsOn::Entry(SoundType::Footstep_Grass01, "step_grass")}}};
    // Called after the footstep list is filled, so the table is enabled with its entry in place.
    table->OnEnable();
    test_support::SoundsOn sounds(table);
    GameObject::Create("Sounds")->AddComponent<InGameSoundManager>();
    harness.StepFrames(2);
    // Clears what was logged during start-up, leaving only sounds from the kick that follows to be
    // counted.
    engine::AudioLog::Current().Clear();
    animator->SetInteger(AnimHashes::KickVariantHash, 1);
    harness.StepFrames(30, 0.05f);
    EXPECT_EQ(engine::AudioLog::Current().CountClip("step_grass"), 2u) << "the kick's two footsteps";
}
