#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "menus/home/MenuEntryGate.h"

// The inbox button: its badge shows while the inbox holds a message of a visible type; a tap opens the
// inbox screen.
class InboxHolder : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> badge;

    void OnClick();
    void SetBadge();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnMessagesUpdated(std::int64_t count);
    void Unsubscribe();

    MenuEntryGate gate_;
};
