/*
 * Runs the pre-match screen as one long coroutine that polls shared state: the find-match status
 * in MatchMetaLinks, the opponent in the game mode data and the loading states of
 * SceneTransitionManager. Init checks the options, moves the side panels away and starts that
 * coroutine. The order of its waits is the order of the screen, so a later step may rely on what
 * the earlier waits established. Short animations run beside it without being awaited. The failed
 * and the finished path both put the status back to NotStarted, which the next opening of the
 * screen depends on.
 */
#include "match/ui/LoadingMatchUIPanel.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RichText.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UiRefs.h"
#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/PlayerData.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharacterSelectionController.h"
#include "match/presentation/CharatcerSkinController.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

namespace {

using Status = MatchMetaLinks::FindMatchStatus;

// Read afresh at each poll, so the waits in SearchForMatchSequence notice changes made while they
// are suspended.
Status FindStatus() {
    return MatchMetaLinks::Current().GetFindMatchStatus();
}

float CanvasWidth() {
    const BaseUIContainer* ui = BaseUIContainer::instance();
    // Without a container the panels are still moved by a real distance, computed from 1080.
    return ui ? static_cast<float>(ui->CanvasWidth()) : 1080.0f;
}

void MoveX(engine::RectTransform* rect, float dx) {
    if (rect == nullptr) return;
    engine::Vector2 at = rect->anchoredPosition();
    at.x += dx;
    rect->SetAnchoredPosition(at);
}

// The profile's player name; the match's own name for him without a session.
std::string ProfileName(const PlayerData& local) {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session ? session->GameProfile() : nullptr;
    return profile ? profile->playerProfile.name : local.name;
}

}  // namespace

void LoadingMatchUIPanel::Init(UIPanelOptionsPtr panelOptions) {
    auto loading = std::dynamic_pointer_cast<LoadingMatchMenuOptions>(panelOptions);
    // Options of another type or without a match leave the panel untouched. SearchForMatchSequence
    // reads options->gameModeData unchecked and relies on this test.
    if (loading == nullptr || loading->gameModeData == nullptr) return;
    options = std::move(loading);
    PrepareLeftRightPanels();
    if (CharacterSelectionController* characters = CharacterSelectionController::instance()) {
        characters->DestroyCharacter();
        characters->ActivateLoadingMatchCameras();
    }
    // A second Init would otherwise leave two sequences running, both ending in a scene
    // activation.
    if (sequence_.IsRunning()) StopRoutine(sequence_);
    sequence_ = StartRoutine(SearchForMatchSequence());
    AnimateSpinner();
}

// The shift is relative to where the panels stand: on a canvas 1080 wide it is 648 units outwards
// for each. AnimateLeftRightPanels later slides both to x = 0.
void LoadingMatchUIPanel::PrepareLeftRightPanels() {
    const float offset = 0.6f * CanvasWidth();
    MoveX(leftPanel.Get(), -offset);
    MoveX(rightPanel.Get(), offset);
    ui_refs::SetActive(leftRenderTexture, false);
    ui_refs::SetActive(rightRenderTexture, false);
}

void LoadingMatchUIPanel::AnimateSpinner() {
    engine::GameObject* turning = spinner.Get();
    if (turning == nullptr) return;
    engine::Transform* t = turning->transform();
    // The spinner may still be turning or shrunk to nothing by LoadOpponent, so old tweens are
    // killed and the pose is reset before the new spin.
    engine::Tweens::Kill(t);
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(engine::Vector3::One());
    // One turn takes 360 / 250 = 1.44 seconds. Being relative and incremental, each loop continues
    // from the angle the last one reached, while the ease makes every turn start fast and slow
    // down. It has no end of its own.
    engine::Tweens::LocalRotate(t, {0.0f, 0.0f, -360.0f}, 360.0f / spinnerSpeed)
        .SetRelative()
        .SetEase(engine::Ease::OutCubic)
        .SetLoops(-1, engine::LoopType::Incremental);
}

engine::Routine LoadingMatchUIPanel::SearchForMatchSequence() {
    // An own reference keeps the match alive across the suspensions, even if options is replaced
    // meanwhile.
    const std::shared_ptr<FreeKicksGameModeData> model = options->gameModeData;
    const engine::WaitUntil searchStarted{[] { return FindStatus() != Status::NotStarted; }};
    co_await searchStarted;
    co_await engine::NextFrame{};

    const std::shared_ptr<PlayerData> local = model->LocalPlayer();
    if (LoadingMatchVSText* vs = vsText.Get()) vs->ShowFirstStep(vsStepDuration);
    // Not awaited: the panels slide in while the search goes on.
    StartRoutine(AnimateLeftRightPanels(local, sidePanelDelay));
    if (LoadingMatchPlayerStats* stats = playerStats.Get(); stats && local)
        stats->LoadLocalPlayer(ProfileName(*local), *local);

    // A search that is already over passes at once. Only Failed leaves the sequence here; other
    // results go on to wait for the opponent.
    const engine::WaitWhile searchRunning{[] { return FindStatus() == Status::Started; }};
    co_await searchRunning;
    if (FindStatus() == Status::Failed) {
        ShowEndpointErrorAndUnload();
        co_return;
    }

    // The end of the search alone does not prove that the model has its opponent yet, and the code
    // below dereferences it.
    const engine::WaitUntil opponentKnown{[model] { return model->Opponent() != nullptr; }};
    co_await opponentKnown;
    const std::shared_ptr<PlayerData> opponent = model->Opponent();
    // Two players with the same character would look alike, so the opponent then wears the
    // alternative skin. Without a local player the main skin is used.
    const bool sameCharacter = local && local->characterId == opponent->characterId;
    const std::string skin = sameCharacter ? OpponentAltSkinId : MainSkinId;

    const engine::WaitUntil arenaLoaded{[] {
        const SceneTransitionManager* transitions = SceneTransitionManager::instance();
        return transitions && transitions->ArenaLoadingState() == ArenaLoadingState::Loaded;
    }};
    co_await arenaLoaded;
    // Awaited, unlike the left character, so that the load has ended before the right picture is
    // revealed. A failed load does not stop the sequence.
    co_await LoadPlayerCharacter(opponent->characterId, skin, false);

    // Loading and activating are separate steps: the game scene gets ready behind this screen and
    // is entered only after the opponent has been shown.
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
        transitions->PreloadGameScene(Online::Server::Models::GameModeType::FreeKicks);
    const engine::WaitUntil gameSceneReady{[] {
        const SceneTransitionManager* transitions = SceneTransitionManager::instance();
        return transitions && transitions->IsGameSceneReadyForActivation();
    }};
    co_await gameSceneReady;

    ShowOpponent();
    LoadOpponent(*opponent);
    if (LoadingMatchVSText* vs = vsText.Get()) vs->ShowSecondStep(vsStepDuration);
    AnimateLoadingText(LocalizationManager::Text("LOADING_ARENA"));

    co_await engine::WaitSeconds{readOpponentStatsDelay};

    // A status left over from this search would let the next opening of the screen run through its
    // first waits with an old result.
    MatchMetaLinks::Current().SetFindMatchStatus(Status::NotStarted);
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
        transitions->ActivateGameSceneAndUnloadMenuScene(Online::Server::Models::GameModeType::FreeKicks);
}

// The player is taken by value because this routine is suspended after the caller has moved on.
engine::Routine LoadingMatchUIPanel::AnimateLeftRightPanels(std::shared_ptr<PlayerData> localPlayer,
                                                            float delay) {
    if (localPlayer) StartRoutine(LoadPlayerCharacter(localPlayer->characterId, MainSkinId, true));
    co_await engine::WaitSeconds{delay};
    if (engine::RectTransform* left = leftPanel.Get()) {
        // The callback holds the picture itself, so it does not need the panel. The left picture
        // appears only when the slide has ended.
        engine::Ref<engine::GameObject> picture = leftRenderTexture;
        engine::UiTweens::AnchorPos(left, {0.0f, left->anchoredPosition().y}, panelSlideDuration)
            .OnComplete([picture] { ui_refs::SetActive(picture, true); });
    }
    if (engine::RectTransform* right = rightPanel.Get())
        engine::UiTweens::AnchorPos(right, {0.0f, right->anchoredPosition().y}, panelSlideDuration);
    // The right side comes in with the question mark in place of a picture, until ShowOpponent
    // swaps them.
    ShowQuestionMark();
    ui_refs::SetActive(rightRenderTexture, false);
}

// Serves both sides. The ids are taken by value since the load can outlast the caller's strings.
engine::Routine LoadingMatchUIPanel::LoadPlayerCharacter(std::string charId, std::string skinId,
                                                         bool isLeft) {
    CharacterSelectionController* characters = CharacterSelectionController::instance();
    if (characters == nullptr) co_return;
    engine::Task<engine::Ref<CharatcerSkinController>> loading =
        isLeft ? characters->LoadLeftMatchPlayer(charId, skinId)
               : characters->LoadRightMatchPlayer(charId, skinId);
    co_await loading;
    // The result is read only after success; a failed load leaves that side without a character
    // and shows no error.
    if (!loading.IsCompletedSuccessfully()) co_return;
    if (CharatcerSkinController* skin = loading.Result().Get())
        skin->SetAnimationVariant(AnimHashes::LoadingVariant, isLeft ? 1 : 2);
}

// Alpha is set to 0 before the object is activated, so the mark does not flash at full strength.
// The scale then swings to 0.95 and back, half a second each way, until ShowOpponent kills it.
void LoadingMatchUIPanel::ShowQuestionMark() {
    engine::Image* mark = questionMark.Get();
    if (mark == nullptr) return;
    engine::Color faded = mark->color();
    faded.a = 0.0f;
    mark->SetColor(faded);
    mark->gameObject()->SetActive(true);
    engine::UiTweens::Fade(mark, 1.0f, 0.15f);
    engine::Tweens::Scale(mark->transform(), 0.95f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void LoadingMatchUIPanel::ShowOpponent() {
    engine::Image* mark = questionMark.Get();
    // With no mark to fade out there is no completion to wait for, so the picture is shown
    // directly.
    if (mark == nullptr) {
        ui_refs::SetActive(rightRenderTexture, true);
        return;
    }
    engine::Ref<engine::Image> markRef(mark);
    engine::Ref<engine::GameObject> picture = rightRenderTexture;
    // The mark is looked up again when the fade ends, as it may be gone by then; the picture is
    // shown in either case.
    engine::UiTweens::Fade(mark, 0.0f, 0.25f).OnComplete([markRef, picture] {
        if (engine::Image* m = markRef.Get()) {
            engine::Tweens::Kill(m);
            engine::Tweens::Kill(m->transform());
            m->gameObject()->SetActive(false);
        }
        ui_refs::SetActive(picture, true);
    });
}

void LoadingMatchUIPanel::LoadOpponent(const PlayerData& opponent) {
    if (engine::GameObject* turning = spinner.Get()) {
        // The endless spin is killed first. Killing after the shrink had started would stop the
        // shrink as well, since both act on the same transform.
        engine::Tweens::Kill(turning->transform());
        engine::Tweens::Scale(turning->transform(), 0.0f, 0.15f);
    }
    if (LoadingMatchPlayerStats* stats = playerStats.Get()) stats->LoadOpponent(opponent.name, opponent);
}

void LoadingMatchUIPanel::AnimateLoadingText(const std::string& text) {
    engine::Label* label = loadingText.Get();
    if (label == nullptr) return;
    engine::Ref<engine::Label> labelRef(label);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.Append(engine::UiTweens::Fade(label, 0.0f, 0.2f));
    // The text changes while the label is invisible, between two fades of 0.2 seconds. The string
    // is captured by value because the callback runs after this method has returned.
    sequence.AppendCallback([labelRef, text] {
        if (engine::Label* l = labelRef.Get()) l->SetText(text);
    });
    sequence.Append(engine::UiTweens::Fade(label, 1.0f, 0.2f));
    sequence.SetTarget(label);
}

std::string LoadingMatchUIPanel::GetTournamentErrorText() {
    const std::shared_ptr<const MatchMetaLinks::EndpointError> error =
        MatchMetaLinks::Current().LastTournamentError();
    if (error == nullptr) return LocalizationManager::Text("ERROR_UNKNOWN");
    // These two codes have texts of their own; any other code falls through to the server's
    // message.
    switch (static_cast<int>(error->code)) {
        case 7001:
            return LocalizationManager::Text("ERROR_OUT_OF_ROUND");
        case 6003:
            return LocalizationManager::Text("ERROR_ALONE");
        default:
            break;
    }
    // The server's message goes into a markup text: shown as written, never as markup.
    const std::string message = engine::RichText::Escape(error->message);
    const LocalizationManager* texts = LocalizationManager::instance();
    // Without a localization manager the bare key in brackets is shown and the message is dropped.
    return texts ? texts->GetStringF("ERROR_ENCOUNTERED", message) : "[ERROR_ENCOUNTERED]";
}

void LoadingMatchUIPanel::ShowEndpointErrorAndUnload() {
    // This method is public and can run before Init has stored any options; the general error text
    // is used then.
    const bool tournament =
        options && options->gameModeData &&
        options->gameModeData->GameMode() == Online::Server::Models::GameModeType::Tournament;
    const std::string description =
        tournament ? GetTournamentErrorText() : LocalizationManager::Text("ERROR_NO_MATCH");
    const std::string title = LocalizationManager::Text("ERROR_ERROR");
    engine::Ref<LoadingMatchUIPanel> self(this);
    // With a popup the screen stays open until the player accepts; without one it closes right
    // away. Both ways end in OnErrorAccepted.
    if (PopupFactory* popups = PopupFactory::instance())
        popups->ShowSimplePopup(title, description, [self] {
            if (LoadingMatchUIPanel* panel = self.Get()) panel->OnErrorAccepted();
        });
    else
        OnErrorAccepted();
    // The next search starts from a clean status, whatever the player does with the popup.
    MatchMetaLinks::Current().SetFindMatchStatus(Status::NotStarted);
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
        transitions->UnloadEnvironment();
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
}

void LoadingMatchUIPanel::OnErrorAccepted() {
    if (CharacterSelectionController* characters = CharacterSelectionController::instance())
        characters->ResetFindingMatch();
    OnCloseButtonClick();
}
