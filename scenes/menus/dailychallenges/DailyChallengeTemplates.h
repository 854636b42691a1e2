#pragma once

class DailyChallengesMenu;
class MainMenuUIContainer;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes {

// The daily challenge screens: the single-challenge panel with its tier rows, the not-enough-stats popup and
// the rules popup with one rules content per challenge type; the rows of the events screen's challenge list.
inline constexpr const char* kDailyChallengeSingleTemplate = "menu/DailyChallengeSingle";
inline constexpr const char* kDailyChallengeTierRowTemplate = "menu/DailyChallenges/TierRow";
inline constexpr const char* kNotEnoughStatsPopupTemplate = "menu/NotEnoughStatsPopup";
inline constexpr const char* kDailyChallengesRulesTemplate = "menu/DailyChallengesRules";

void RegisterDailyChallengeTemplates();
// The single-challenge screen, then the two popups (above the dimming overlay), in the menu's container.
void BuildDailyChallengePanels(MainMenuUIContainer& container, engine::Transform* panels);
void BuildDailyChallengePopups(MainMenuUIContainer& container, engine::Transform* panels);
// The challenge list inside the events screen's daily sub-menu (its frame is the events screen's).
void BuildDailyChallengesList(DailyChallengesMenu& menu);
// The templates manager of the challenges, among the first scene's managers under `managers`.
void AddDailyChallengesAssetsManager(engine::GameObject* managers);

}  // namespace scenes
