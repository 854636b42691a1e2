/*
 * Turns an Escape key press into an event. The service below hooks the input phase, checks the key
 * there and raises its event, which OnBack hands out by reference.
 */
#include "engine/ui/BackAction.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

class BackActionService final : public RuntimeService {
public:
    BackActionService() : runtime_(Runtime::Require()) {
        hook_ = runtime_.AddPhaseHook(FramePhase::Input, [this] { Check(); });
    }
    // The hook's lambda captures this, so it must not outlive the service.
    ~BackActionService() override { runtime_.RemovePhaseHook(hook_); }

    Event<> back;

private:
    void Check() {
        Input::EnsureFrameUpdated();
        if (!Input::GetKeyDown(KeyCode::Escape)) return;
        // With no event system, no selection or no InputField on the selected object, the press
        // falls through to Raise.
        if (EventSystem* es = EventSystem::current())
            if (GameObject* selected = es->currentSelectedGameObject())
                if (auto* field = selected->GetComponent<InputField>(); field && field->isFocused()) return;
        back.Raise();
    }

    Runtime& runtime_;
    std::uint64_t hook_ = 0;
};

}  // namespace

Event<>& BackAction::OnBack() {
    return Runtime::Require().Service<BackActionService>().back;
}

}  // namespace engine
