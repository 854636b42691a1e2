#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "frame/spine/SceneSingleton.h"

// Before the first turn of a free-kick match it pans the camera over the player, the opponent and the
// keeper (the camera controller's dolly views), tells its owner when the first two pans end, and opens the
// in-game panel when it ends or is skipped.
// Other match components ask WillShowIntro: input and the kick controller's start-up wait while it is true.
// Modes without an intro clear it through CancelIntro.
class IntroController : public SceneSingleton<IntroController> {
public:
    struct CameraBehaviourData {
        float PreviewDuration = 0.5f;
        float PanDuration = 2.0f;
        float OverviewDuration = 1.0f;
    };

    // Scene data.
    engine::Ref<engine::Label> skipTextRef;
    CameraBehaviourData userStage;
    CameraBehaviourData opponentStage;
    CameraBehaviourData goalKeeperStage;

    // Told 0 after the player's stage and 1 after the opponent's.
    std::function<void(int)> OnIntroStageComplete;
    bool willShowIntro = true;
    bool frameAfterArenaLoaded = false;
    bool goalkeeperSequence = false;  // set from the keeper's stage on; never cleared
    int goalkeeperLaughRequests = 0;  // every laugh event of the keeper's model, heard or not

    // An intro is pending or running.
    bool WillShowIntro() const { return willShowIntro; }
    void StartIntro();
    // Stops the stages and completes at once.
    void SkipIntro();
    // Ends the intro: no more stage calls, the flag cleared, the in-game panel open, the hint hidden.
    void CompleteIntro();
    // Modes without an intro end the wait here (no panel, no cameras).
    void CancelIntro() { willShowIntro = false; }
    // A tap may skip the intro: the frame after the arena came in, with the keeper's model loaded.
    bool ReactToClick() const;
    // The keeper's laugh, heard only from his own stage on.
    void PlayGoalkeeperLaugh();

protected:
    void OnAwake() override { willShowIntro = true; }
    void OnDestroy() override { OnIntroStageComplete = nullptr; }

private:
    engine::Routine IntroSequence();
    static bool ArenaIsIn();
};
