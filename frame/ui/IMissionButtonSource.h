#pragma once

#include <memory>
#include <vector>

#include "frame/spine/CallbackGenerics.h"
#include "online/models/MissionRecords.h"

// What the missions button reads of the player's missions: whether they have loaded, whether the career
// rating is still too low for them, and the groups of the active ones. Whoever keeps the missions (the
// hub's mission manager) installs it and raises MissionProgressChanged after a refresh that changed the
// active missions or the rating flag. With none installed the button stays hidden. It sits below the meta
// game so that the mission manager can install itself.
class IMissionButtonSource {
public:
    using MissionGroup = Missions::MissionGroup;

    virtual ~IMissionButtonSource() = default;
    virtual bool IsLoaded() const = 0;
    virtual bool CareerRatingTooLow() const = 0;
    virtual std::vector<MissionGroup> ActiveMissionGroups() const = 0;

    static inline EmptyVoidDelegate MissionProgressChanged;

    static void Install(std::shared_ptr<IMissionButtonSource> source) { installed() = std::move(source); }
    static IMissionButtonSource* Current() { return installed().get(); }

private:
    static std::shared_ptr<IMissionButtonSource>& installed() {
        static std::shared_ptr<IMissionButtonSource> source;
        return source;
    }
};
