/*
 * Shows or hides one tutorial hint as FTUEManager's events ask for its step. Showing it through an
 * event also sends a block event for the step, and hiding it sends the matching unblock. Requests
 * made while the popup was disabled are picked up in OnEnable.
 */
#include "menus/tutorial/FtuePopupBehaviour.h"

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "menus/home/TextPlaceholders.h"

void FtuePopupBehaviour::OnEnable() {
    if (FTUEManager* ftue = FTUEManager::instance())
        if (const auto waiting = ftue->GetStepIfRequestedAndRemove(step)) ShowWithText(waiting.get());
    FTUEManager::ShowFtueStepEvent.Register<&FtuePopupBehaviour::Show>(this);
    FTUEManager::ShowFtueStepWithTextEvent.Register<&FtuePopupBehaviour::ShowWithText>(this);
    FTUEManager::HideFtueStepEvent.Register<&FtuePopupBehaviour::Hide>(this);
}

void FtuePopupBehaviour::OnDisable() {
    Unsubscribe();
}

void FtuePopupBehaviour::OnDestroy() {
    Unsubscribe();
}

void FtuePopupBehaviour::Unsubscribe() {
    FTUEManager::ShowFtueStepEvent.Unregister<&FtuePopupBehaviour::Show>(this);
    FTUEManager::ShowFtueStepWithTextEvent.Unregister<&FtuePopupBehaviour::ShowWithText>(this);
    FTUEManager::HideFtueStepEvent.Unregister<&FtuePopupBehaviour::Hide>(this);
}

void FtuePopupBehaviour::SetShown(bool shown) {
    if (engine::GameObject* go = container.Get()) go->SetActive(shown);
}

void FtuePopupBehaviour::Show(FtueStep shown) {
    // Each popup hears the events of all steps and has to pick out its own.
    if (shown != step) return;
    SetShown(true);
    FTUEManager::BlockFtueStepEvent.NotifyAction(step);
}

void FtuePopupBehaviour::ShowWithText(const FtueTextDescription* text) {
    if (!text || text->step != step) return;
    engine::Label* label = description.Get();
    // With no label or no main text the label keeps what it has, and the popup is shown all the
    // same.
    if (label && text->mainText && !text->mainText->empty()) {
        // The parameters are filled in one pass and shown as written.
        std::vector<std::string> values;
        if (text->parameters)
            for (const std::string& parameter : *text->parameters)
                values.push_back(engine::RichText::Escape(parameter));
        label->SetText(FillPlaceholders(*text->mainText, values));
    }
    SetShown(true);
    FTUEManager::BlockFtueStepEvent.NotifyAction(step);
}

void FtuePopupBehaviour::Hide(FtueStep hidden) {
    // StepNone stands for all steps here, so it hides this popup whatever its own step is.
    if (hidden != step && hidden != FtueStep::StepNone) return;
    SetShown(false);
    // The popup's own step: a hide of every step must release the hold this popup took.
    FTUEManager::UnblockFtueStepEvent.NotifyAction(step);
}

// Switches the container alone: no step is compared and no block event is sent, unlike Show.
// HideFtue is its counterpart and sends no unblock.
void FtuePopupBehaviour::ShowFtue() {
    SetShown(true);
}

void FtuePopupBehaviour::HideFtue() {
    SetShown(false);
}
