#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "frame/spine/SceneSingleton.h"
#include "match/MatchMetaLinks.h"
#include "match/presentation/CharatcerSkinController.h"

// Owns the 3D characters shown outside the match: the player's character in the main menu (shown and hidden
// on request, turned by swipes, replaced when the loadout changes) and the two characters of the versus and
// end-of-match screens (left: the local player, right: the opponent), each filmed by its own camera.
//
// Loads finish in the order of the latest request: a menu or versus load that ends after a newer request
// for its place (or after DestroyCharacter / ResetFindingMatch) places nothing, and one whose parent went
// places nothing either, so the menu never holds two characters.
class CharacterSelectionController : public SceneSingleton<CharacterSelectionController> {
public:
    static constexpr const char* loadingCharactersLayer = "LoadingCharacters";
    static constexpr const char* BallPreviewName = "BallPreview";

    // Scene data.
    bool loadMainCharacter = true;
    engine::Ref<engine::GameObject> rotationBone;
    engine::Ref<engine::GameObject> characterContainer;
    engine::Ref<engine::GameObject> characterRoot;
    engine::Ref<engine::GameObject> matchLeftCharacterRoot;
    engine::Ref<engine::GameObject> matchRightCharacterRoot;
    engine::Ref<engine::GameObject> matchLeftCharacterCamera;
    engine::Ref<engine::GameObject> matchRightCharacterCamera;
    engine::Ref<engine::GameObject> loadingLightsContainer;  // optional
    bool setLoadingCharactersLayer = false;

    engine::Ref<CharatcerSkinController> currentCharacter;
    std::string currentCharacterId;
    // Show requests (+1) less hide requests (-1); the character shows while it is above 0. A show never
    // lifts it above 1, so each hide after it hides again.
    int requestShowCharInUI = 0;

    CharatcerSkinController* CurrentCharacter() const { return currentCharacter.Get(); }
    // The character of the current loadout; empty without the manager hub.
    std::string CurrentSelectedCharacter() const;

    // Counted only once the character-select tutorial step is done (or without a tutorial manager).
    void ShowCharacter(bool show);
    void ReplaceCharacter(const std::string& id);
    // Fire and forget: the "main" menu model of id under characterRoot.
    void LoadCharacter(std::string id);
    void DestroyCharacter();
    void RotateCharacter(engine::Vector3 up, float rotation);
    void ResetRotationAndPosition();

    void ActivateLoadingMatchCameras();
    // The placed versus character's skin controller; none when no model came back, the load was overtaken
    // or the root went (callers then skip their animator calls).
    engine::Task<engine::Ref<CharatcerSkinController>> LoadLeftMatchPlayer(std::string characterId,
                                                                           std::string skinId);
    engine::Task<engine::Ref<CharatcerSkinController>> LoadRightMatchPlayer(std::string characterId,
                                                                            std::string skinId);
    void ResetFindingMatch();

    static void SetLayerRecursive(engine::GameObject* gameObject, int layer);
    static void DisableBallForTransitionScreen(CharatcerSkinController* characterSkin);

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    enum class Side { Left, Right };

    engine::Routine LoadDefaultCharacter();
    engine::Routine KeepVisibility();
    engine::Routine PlaceMenuCharacter(std::string id, std::uint64_t request);
    static engine::Task<engine::Ref<CharatcerSkinController>> LoadMatchPlayer(
        engine::Ref<CharacterSelectionController> self, Side side, std::uint64_t request,
        std::string characterId, std::string skinId);
    void OnStepCompleted(MatchMetaLinks::FtueStep step);
    void ClearVersusRoot(const engine::Ref<engine::GameObject>& root,
                         const engine::Ref<engine::GameObject>& keep);

    engine::Subscription stepCompleted_;
    std::uint64_t menuRequest_ = 0;
    std::uint64_t leftRequest_ = 0;
    std::uint64_t rightRequest_ = 0;
};
