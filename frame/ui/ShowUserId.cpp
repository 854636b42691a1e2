#include "frame/ui/ShowUserId.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/DeviceIdHelper.h"

void ShowUserId::Start() {
    if (auto* label = gameObject()->GetComponent<engine::Label>()) label->SetText(DeviceIdHelper::GetDeviceId());
}
