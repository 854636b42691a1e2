/*
 * Shows the hand at the spot announced when the goalkeeper minigame starts and hides it when the
 * minigame ends. The events drive this between OnEnable and OnDisable. Apart from that,
 * goalkeeperMinigameRef finds the scene's minigame on demand and caches it until the next start.
 */
#include "match/keeper/FindGoalkeeperMinigame.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "frame/spine/GlobalCallbacks.h"

void FindGoalkeeperMinigame::OnEnable() {
    GlobalCallbacks::OnGoalkeeperMinigameStarted.Register<&FindGoalkeeperMinigame::OnMinigameStarted>(this);
    GlobalCallbacks::OnGoalkeeperMinigameEnded.Register<&FindGoalkeeperMinigame::OnMinigameEnded>(this);
    ShowHand(false);
}

void FindGoalkeeperMinigame::OnDisable() {
    GlobalCallbacks::OnGoalkeeperMinigameStarted.Unregister<&FindGoalkeeperMinigame::OnMinigameStarted>(this);
    GlobalCallbacks::OnGoalkeeperMinigameEnded.Unregister<&FindGoalkeeperMinigame::OnMinigameEnded>(this);
    ShowHand(false);
}

GoalkeeperMinigame* FindGoalkeeperMinigame::goalkeeperMinigameRef() {
    // Searches only when nothing is cached. The first match in root order wins, and null is
    // returned if the scene has none.
    if (!_goalkeeperMinigameRef) {
        for (engine::GameObject* root : gameObject()->scene().GetRootGameObjects()) {
            if (GoalkeeperMinigame* found = root->GetComponentInChildren<GoalkeeperMinigame>(true)) {
                _goalkeeperMinigameRef = found;
                break;
            }
        }
    }
    return _goalkeeperMinigameRef.Get();
}

void FindGoalkeeperMinigame::OnMinigameStarted(engine::Vector2 anchoredPosition) {
    // Forgets the cached minigame so that the next lookup finds the one now in the scene.
    _goalkeeperMinigameRef.Reset();
    // Moved before it is shown, so the hand does not appear at its previous spot first.
    engine::RectTransform::Ensure(gameObject())->SetAnchoredPosition(anchoredPosition);
    ShowHand(true);
}

void FindGoalkeeperMinigame::OnMinigameEnded() {
    ShowHand(false);
}

void FindGoalkeeperMinigame::ShowHand(bool shown) {
    if (engine::GameObject* hand = handMoveBehaviour.Get()) hand->SetActive(shown);
}
