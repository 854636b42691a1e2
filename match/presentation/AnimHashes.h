#pragma once

#include "engine/animation/AnimatorController.h"

// The animator parameters the match and its screens set on character models, by name hash. The character
// models' controllers declare them under these names.
struct AnimHashes {
    static constexpr const char* IdleName = "Idle";
    static constexpr const char* KickVariantName = "KickVariant";
    static constexpr const char* GoalKeeperIntroName = "Intro";
    static constexpr const char* GreetingAttackerName = "GreetingAttacker";
    static constexpr const char* GreetingOpponentName = "GreetingOpponent";
    static constexpr const char* LeftFootedName = "LeftFooted";
    static constexpr const char* LoadingVariantName = "LoadingIdleVariant";
    static constexpr const char* EndGameVariantName = "EndGamePoseVariant";
    static constexpr const char* UnlockName = "Unlock";

    static constexpr int Idle = engine::AnimatorNameHash(IdleName);
    static constexpr int KickVariantHash = engine::AnimatorNameHash(KickVariantName);
    static constexpr int GoalKeeperIntro = engine::AnimatorNameHash(GoalKeeperIntroName);
    static constexpr int GreetingAttacker = engine::AnimatorNameHash(GreetingAttackerName);
    static constexpr int GreetingOpponent = engine::AnimatorNameHash(GreetingOpponentName);
    static constexpr int LeftFooted = engine::AnimatorNameHash(LeftFootedName);
    static constexpr int LoadingVariant = engine::AnimatorNameHash(LoadingVariantName);
    static constexpr int EndGameVariant = engine::AnimatorNameHash(EndGameVariantName);
    static constexpr int UnlockHash = engine::AnimatorNameHash(UnlockName);

    // The values of the end-game pose parameter.
    enum EndGamePose { Win = 1, Lose = 2 };
};
