#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "match/model/MinigameGameModeData.h"
#include "match/shot/KickControllerBase.h"
#include "online/models/GameModeType.h"

class AttackerContainer;
struct UserProfileLink;

// What the four minigame kick controllers share: the local player alone takes shot after shot, with no
// bot, keeper or intro; the model counts the shots; the first play of a mode waits for its tutorial; the
// end screen opens with the verdict.
class KickControllerMinigameBase : public KickControllerBase {
public:
    using GameModeType = Online::Server::Models::GameModeType;
    using MinigameTier = Online::Server::Models::MinigameTier;

    // One tier's level of a mode.
    template <class Level>
    struct MinigameLevelData {
        MinigameTier minigameTier = MinigameTier::Tier1;
        engine::Ref<Level> levelElement;
    };

    engine::Ref<AttackerContainer> playerWorldContainer;
    std::shared_ptr<GameplayCharacterInstance> playerInstance;
    // The model of the minigame; null when the handed model was not of the controller's mode.
    std::shared_ptr<MinigameGameModeData> minigameModel;

    // Opens the end screen (panel EndGame) with the verdict, once.
    void OpenEndGameMenu(bool isWin);
    bool EndScreenOpened() const { return endScreenOpened_; }

    // No minigame plays an intro.
    engine::Routine HandleIntroRoutine(engine::Ref<IntroController> introController) override;
    engine::Routine LoadCharacterSkinsRoutine() override;
    void SelectAttackerInstance(std::shared_ptr<GameplayCharacterInstance>& instance) override;
    engine::Routine PreShotDelay() override;
    void ApplyAfterKickAnimation() override;
    void StartGoalkeeperReaction() override {}
    void OnKickComplete() override;
    void ForfeitMatch() override { OpenEndGameMenu(false); }

protected:
    // Binds the model when it is a T; otherwise logs and opens the end screen as lost.
    template <class T>
    bool BindModel(const std::shared_ptr<GameModeData>& gameModeData, const char* controller) {
        minigameModel = std::dynamic_pointer_cast<T>(gameModeData);
        if (minigameModel) return true;
        RefuseModel(gameModeData, controller);
        return false;
    }
    // The tier's level among the records: every matching one is shown, the last of them is chosen; the
    // others are hidden. Null (logged, end screen as lost) when none matches.
    template <class Level>
    Level* ChooseLevel(const std::vector<MinigameLevelData<Level>>& allLevels, const char* controller) {
        Level* chosen = nullptr;
        for (const auto& record : allLevels) {
            Level* level = record.levelElement.Get();
            if (level == nullptr) continue;
            const bool matches = record.minigameTier == minigameModel->minigameTier;
            level->gameObject()->SetActive(matches);
            if (matches) chosen = level;
        }
        if (chosen == nullptr) RefuseLevel(controller);
        return chosen;
    }
    // The attacker and the HUD (panel InGame).
    void InitAttackerAndHud();
    // The result record every mode ends its RegisterResult with.
    void RegisterCommonResult(ShotResult result);
    // The round the next turn is set up with.
    virtual int NextTurnRound() const { return minigameModel ? minigameModel->currentRound() : 0; }
    virtual bool IsWinAtEnd() const { return minigameModel && minigameModel->IsMinigameWon(); }

    // The mask of the layer of the minigames' obstacles (hoops, score boxes), cached.
    int SpecialLayerMask();
    // The result once the mode's flight check (hoops, boxes, targets) has had its last step, so its points
    // are in whatever order the step's callbacks come; at once when none runs.
    void RegisterResultAfter(engine::RoutineHandle check, ShotResult result);
    virtual void RegisterResultNow(ShotResult result) { RegisterCommonResult(result); }

    // The mode's game mode value (its tutorial is recorded under it).
    virtual GameModeType MinigameMode() const = 0;
    // The tutorial gate of the level modes.
    engine::Routine ShowMinigameFtueIfNeeded();
    void OnFtueCompleted();
    // Hooks of the gate: the targets mode starts its round timer there.
    virtual void OnTutorialAlreadySeen() {}
    virtual void OnTutorialDone() {}
    virtual bool WaitEndOfFrameAfterGate() const { return false; }

    void OnDisable() override;

private:
    void RefuseModel(const std::shared_ptr<GameModeData>& gameModeData, const char* controller);
    void RefuseLevel(const char* controller);
    engine::Routine SendFtueStep(GameModeType mode);
    engine::Routine RegisterWhenDone(engine::RoutineHandle check, ShotResult result);

    bool endScreenOpened_ = false;
    bool listeningToFtue_ = false;
    int specialLayerMask_ = -1;
};
