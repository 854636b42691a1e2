#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "menus/bars/NotificationDotsManager.h"

// A bubble bound to a set of triggers (and optionally one item id): hidden without a count, else in the
// colour of its strongest trigger, with the count or "!".
class NotificationDotUI : public engine::Behaviour {
public:
    // Scene data.
    NotificationTrigger triggers = NotificationTrigger::None;
    std::string triggerId;
    bool resetTriggerOnClick = false;
    bool showCount = false;
    engine::Ref<engine::GameObject> bubbleContainer;
    engine::Ref<engine::GameObject> greenContainer;
    engine::Ref<engine::GameObject> yellowContainer;
    engine::Ref<engine::GameObject> redContainer;
    engine::Ref<engine::Label> countText;

    void LoadDots();
    void OnClick();
    void SetId(const std::string& id);
    void DisableTriggers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
};
