/*
 * Sets up the shared part of the end screens and leads back to the menu. InitCommon fills the
 * result block and framing, then starts a routine that loads the two characters one after the
 * other, poses them, reveals their pictures and plays the end sound. BackToMainMenu runs the
 * BeforeLeaving hook and then activates the menu scene, through the curtain when a popup factory
 * exists.
 */
#include "match/ui/EndGameScreenPanel.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UiRefs.h"
#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/PlayerData.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharacterSelectionController.h"
#include "match/presentation/CharatcerSkinController.h"

std::shared_ptr<FreeKicksGameModeData> EndGameScreenPanel::CurrentMatch() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser ? std::dynamic_pointer_cast<FreeKicksGameModeData>(initialiser->gameModeData)
                       : nullptr;
}

std::string EndGameScreenPanel::OpponentSkin(const FreeKicksGameModeData& model) {
    // If either player is missing they count as different, which gives the main skin.
    const bool same = model.LocalPlayer() && model.Opponent() &&
                      model.LocalPlayer()->characterId == model.Opponent()->characterId;
    return same ? OpponentAltSkinId : MainSkinId;
}

bool EndGameScreenPanel::IsLocalVictory(const FreeKicksGameModeData& model) {
    const MatchResultType result = model.GetMatchResultType();
    return result == MatchResultType::LocalPlayer || result == MatchResultType::Draw;
}

void EndGameScreenPanel::SetAnimationVariant(CharatcerSkinController* character, bool isWinning) {
    if (character == nullptr) return;
    character->SetAnimationVariant(AnimHashes::EndGameVariant,
                                   isWinning ? AnimHashes::EndGamePose::Win : AnimHashes::EndGamePose::Lose);
}

void EndGameScreenPanel::PopIn(engine::GameObject* object) {
    if (object == nullptr) return;
    object->SetActive(true);
    // The tween starts from the object's present scale, so it only looks like a pop when the
    // object was first hidden at scale zero.
    engine::Tweens::Scale(object->transform(), 1.0f, popInDuration).SetEase(engine::Ease::OutBack);
}

void EndGameScreenPanel::InitCommon(const std::shared_ptr<FreeKicksGameModeData>& model) {
    // Cleared at each opening; otherwise a panel used before would ignore its continue button.
    leaving_ = false;
    ui_refs::HideAtScaleZero(continueButton.Get());
    if (model == nullptr) return;
    if (EndGameMatchResult* result = endGameMatchResult.Get()) result->LoadMathchResult(*model);
    isLocalPlayerVictory = IsLocalVictory(*model);
    if (EndGamePlayerDetails* left = leftPlayer.Get()) left->LoadDetails(isLocalPlayerVictory);
    // The right side is the plain opposite of the left, so a draw frames the left as winner and
    // the right as loser.
    if (EndGamePlayerDetails* right = rightPlayer.Get()) right->LoadDetails(!isLocalPlayerVictory);
    StartRoutine(LoadCharacterModels(model));
}

engine::Routine EndGameScreenPanel::LoadCharacterModels(std::shared_ptr<FreeKicksGameModeData> model) {
    // What the routine needs from the model is copied before the first wait, so later changes to
    // the match cannot alter the poses or the sound.
    const std::string localCharacter = model->LocalPlayer() ? model->LocalPlayer()->characterId : "";
    const std::string opponentCharacter = model->Opponent() ? model->Opponent()->characterId : "";
    const std::string skin = OpponentSkin(*model);
    const bool localWins = IsLocalVictory(*model);
    const engine::WaitUntil selectionExists{[] { return CharacterSelectionController::exists(); }};
    co_await selectionExists;
    co_await engine::NextFrame{};
    if (CharacterSelectionController* characters = CharacterSelectionController::instance())
        characters->ActivateLoadingMatchCameras();

    // The controller is looked up again after each wait, since it may have gone in the meantime;
    // its part is then skipped. The right load starts only after the left one has ended.
    if (CharacterSelectionController* characters = CharacterSelectionController::instance()) {
        engine::Task<engine::Ref<CharatcerSkinController>> left =
            characters->LoadLeftMatchPlayer(localCharacter, MainSkinId);
        co_await left;
        if (left.IsCompletedSuccessfully()) SetAnimationVariant(left.Result().Get(), localWins);
    }
    co_await engine::NextFrame{};
    if (CharacterSelectionController* characters = CharacterSelectionController::instance()) {
        engine::Task<engine::Ref<CharatcerSkinController>> right =
            characters->LoadRightMatchPlayer(opponentCharacter, skin);
        co_await right;
        if (right.IsCompletedSuccessfully()) SetAnimationVariant(right.Result().Get(), !localWins);
    }
    co_await engine::NextFrame{};

    // Comes after both loads, so the two pictures appear together.
    if (EndGamePlayerDetails* left = leftPlayer.Get()) left->ActivateRenderTexture();
    if (EndGamePlayerDetails* right = rightPlayer.Get()) right->ActivateRenderTexture();
    if (SoundManager* sound = SoundManager::instance())
        sound->PlaySound(localWins ? SoundType::UI_EndGame_Win : SoundType::UI_EndGame_Lose);
}

void EndGameScreenPanel::BackToMainMenu() {
    // A second press while the curtain comes down would load the menu twice.
    if (leaving_) return;
    leaving_ = true;
    BeforeLeaving();
    const auto activate = [] {
        if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
            transitions->ActivateMenuScene();
    };
    // The activation is handed to the curtain as a callback; with no factory it runs at once, so
    // leaving does not depend on the curtain.
    if (PopupFactory* popups = PopupFactory::instance())
        popups->ShowSceneTransition(activate, false);
    else
        activate();
}
