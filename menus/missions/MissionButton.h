#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "frame/ui/IMissionButtonSource.h"
#include "menus/home/MenuEntryGate.h"

// The home screen's missions button: shown once the missions have loaded, only while the career rating is
// high enough and there is both a daily and a weekly mission; it opens the missions screen.
class MissionButton : public engine::Behaviour {
public:
    using MissionGroup = Missions::MissionGroup;

    // Scene data: the object shown or hidden.
    engine::Ref<engine::Transform> Container;

    void LoadQuests();

    static bool ShouldShow(bool careerRatingTooLow, const std::vector<MissionGroup>& activeGroups);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForMissions();
    void CheckVisibility();
    void SetVisible(bool visible);
    void Unsubscribe();

    MenuEntryGate gate_;
};
