#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/events/EventSubMenu.h"
#include "online/models/MissionRecords.h"

// What a row of the events screen opens.
enum class EventTourBattleType : std::int32_t {
    Tournament = 0,
    BattlePass = 1,
    DailyChallenges = 2,
    DailyChallengeSingle = 3,
};

// One row of the events screen (and a single-challenge button): its look follows what it opens, its
// countdown ticks once a second, and a click opens its sub-menu.
class EventSubMenuButton : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Image> eventBack;
    engine::Ref<engine::Label> eventName;
    engine::Ref<engine::Label> inactiveTimerText;
    engine::Ref<engine::Label> activeTimerText;
    engine::Ref<engine::GameObject> active;
    engine::Ref<engine::GameObject> inactive;
    engine::Color activeOutlineColor = engine::Color::White();
    engine::Color inactiveOutlineColor = engine::Color::White();
    engine::Ref<engine::GameObject> ftue;  // this row's tutorial pointer
    engine::Ref<engine::GameObject> subtitleContainer;
    engine::Ref<engine::Label> subtitle;
    engine::Ref<engine::GameObject> lockedContainer;
    engine::Ref<engine::GameObject> notificationContainer;

    engine::Ref<EventSubMenu> eventSubMenu;
    EventTourBattleType eventType = EventTourBattleType::Tournament;
    Missions::MissionGroup missionGroup = Missions::MissionGroup::Group_BattlePass_Goals;
    std::optional<std::string> ChallengeId;

    void Init(EventSubMenu* subMenu, EventTourBattleType type,
              std::optional<std::string> challengeId = std::nullopt);
    void OnClick();

    // The localised id, a blank and the time left, once a second until the end; a past end hides the label.
    void ShowTimer(std::int64_t endTimeSeconds, std::string textId, engine::Label* label);

private:
    void InitTournament();
    void InitBattlePass();
    void InitDailyChallenges();
    void InitDailyChallengeSingle();
    void SetLook(bool isActive);
    void SetTitle(const std::string& text);
    engine::Routine TimerRoutine(std::int64_t endTimeSeconds, std::string textId,
                                 engine::Ref<engine::Label> label);

    engine::RoutineHandle timer_;
};
