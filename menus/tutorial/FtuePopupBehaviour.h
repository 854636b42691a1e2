#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "meta/progress/FTUEManager.h"

// A tutorial hint bound to one step: shown when the step is asked for (at once, or when the popup is
// enabled later and finds the request waiting), hidden when the step or every step is hidden. While shown
// it holds the tutorial's input blocker, and it releases exactly the hold it took.
class FtuePopupBehaviour : public engine::Behaviour {
public:
    using FtueStep = Online::Server::Models::FtueStep;

    // Scene data.
    FtueStep step = FtueStep::StepNone;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Label> description;

    void Show(FtueStep shown);
    void ShowWithText(const FtueTextDescription* text);
    void Hide(FtueStep hidden);
    void ShowFtue();
    void HideFtue();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void SetShown(bool shown);
};
