/*
 * Turns enum values into the fixed texts used as names in tracking events. The functions keep no
 * state: each searches a constant table from the top and takes the first match. They differ in
 * what happens without a match: a screen gives no name, which tells the caller it is not tracked,
 * while a tutorial step or game mode falls back to its number as text.
 */
#include "services/TrackingEventRules.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/text/Ascii.h"

namespace tracking_rules {

// Works on a copy, one character at a time, so the length stays the same and the caller's text is
// untouched: "ShopMenu" becomes "shopmenu".
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = engine::Ascii::ToLower(c);
    return lower;
}

std::optional<std::string_view> TrackedScreenName(UIPanel panel) {
    // The table doubles as the list of tracked screens: a panel without a row is not tracked. The
    // size has to match the rows. Too many rows do not compile, but too few leave zero-valued
    // entries with an empty name, which a panel of value 0 could match.
    static constexpr std::array<std::pair<UIPanel, std::string_view>, 26> screens{{
        {UIPanel::OptionsMenu, "OptionsMenu"},
        {UIPanel::ShopMenu, "ShopMenu"},
        {UIPanel::BundleDetailsPopup, "BundleDetailsPopup"},
        {UIPanel::BagUnlockPopup, "BagUnlockPopup"},
        {UIPanel::BagRewardsPopup, "BagRewardsPopup"},
        {UIPanel::EventMenu, "EventMenu"},
        {UIPanel::LoadingMatchMenu, "LoadingMatchMenu"},
        {UIPanel::CharacterMenu_Main, "CharacterMenu_Main"},
        {UIPanel::CharacterMenu_Character, "CharacterMenu_Character"},
        {UIPanel::CharacterMenu_Skin, "CharacterMenu_Skin"},
        {UIPanel::CharacterMenu_Celebration, "CharacterMenu_Celebration"},
        {UIPanel::CharacterMenu_Gear, "CharacterMenu_Gear"},
        {UIPanel::CharacterMenu_Gear_Popup, "CharacterMenu_Gear_Popup"},
        {UIPanel::PauseMenu, "PauseMenu"},
        {UIPanel::LeaderboardRulesPopup, "LeaderboardRulesPopup"},
        {UIPanel::LeaderboardRewardsPopup, "LeaderboardRewardsPopup"},
        {UIPanel::EventInfoPopup, "EventInfoPopup"},
        {UIPanel::ChangeNamePopup, "ChangeNamePopup"},
        {UIPanel::CareerMenu, "CareerMenu"},
        {UIPanel::ConfirmBagPurchasePopup, "ConfirmBagPurchasePopup"},
        {UIPanel::ConfirmItemPurchasePopup, "ConfirmItemPurchasePopup"},
        {UIPanel::ConfirmCoinPurchasePopup, "ConfirmCoinPurchasePopup"},
        {UIPanel::DailyChallengeSingle, "DailyChallengeSingle"},
        {UIPanel::DailyChallengesLoadingGame, "DailyChallengesLoadingGame"},
        {UIPanel::NotEnoughStatsPopup, "NotEnoughStatsPopup"},
        {UIPanel::InboxMenu2, "InboxMenu2"},
    }};
    for (const auto& [id, name] : screens)
        if (id == panel) return name;
    return std::nullopt;
}

// The ids cannot be worked out from the member names, which is why they are spelled out.
// StepBattlePassShow gives "step_battlepass_show" with no underscore inside "battlepass", and
// StepLeagueNewObsolete gives "step_league_new" without its last word. Renaming a member therefore
// leaves its id as it was, and a new member needs a row of its own to get a readable one.
std::string FtueStepId(FtueStep step) {
    using S = FtueStep;
    static constexpr std::array<std::pair<S, std::string_view>, 42> ids{{
        {S::StepBagNew, "step_bag_new"},
        {S::StepBagUnlock, "step_bag_unlock"},
        {S::StepCharUnlock, "step_char_unlock"},
        {S::StepCharMenu, "step_char_menu"},
        {S::StepCharSelect, "step_char_select"},
        {S::StepCharAttributes, "step_char_attributes"},
        {S::StepChangeName, "step_change_name"},
        {S::StepBagNewGame, "step_bag_new_game"},
        {S::StepBagFree, "step_bag_free"},
        {S::StepBagTimer, "step_bag_timer"},
        {S::StepTournamentShow, "step_tournament_show"},
        {S::StepTournamentDetails, "step_tournament_details"},
        {S::StepTournamentJoin, "step_tournament_join"},
        {S::StepTournamentCannotJoin, "step_tournament_cannot_join"},
        {S::StepTournamentSoon, "step_tournament_soon"},
        {S::StepTournamentNothing, "step_tournament_nothing"},
        {S::StepTournamentRewards, "step_tournament_rewards"},
        {S::StepTournamentEventMenu, "step_tournament_event_menu"},
        {S::StepCareerNew, "step_career_new"},
        {S::StepLeagueNewObsolete, "step_league_new"},
        {S::StepMissionShow, "step_mission_show"},
        {S::StepLeagueShow, "step_league_show"},
        {S::StepBattlePassShow, "step_battlepass_show"},
        {S::StepBattlePassDetails, "step_battlepass_details"},
        {S::StepBattlePassProgress, "step_battlepass_progress"},
        {S::StepBattlePassTicket, "step_battlepass_ticket"},
        {S::StepBattlePassEventMenu, "step_battlepass_event_menu"},
        {S::StepBattlePassClaimReward, "step_battlepass_claim_reward"},
        {S::StepDailyChallengeShow, "step_daily_challenge_play"},
        {S::StepDailyChallengeEventMenu, "step_daily_challenge_event_menu"},
        {S::StepDailyChallengeSingle, "step_daily_challenge_single"},
        {S::StepDailyChallengeObjective, "step_daily_challenge_objective"},
        {S::StepDailyChallengeMinStat, "step_daily_challenge_min_stat"},
        {S::StepDailyChallengeSelection, "step_daily_challenge_selection"},
        {S::StepDailyChallengeNotEnough, "step_daily_challenge_notenough"},
        {S::StepDailyChallengePlay, "step_daily_challenge_play"},
        // The rest go by their member names, lower-cased.
        {S::StepNone, "stepnone"},
        {S::StepGearMainMenu, "stepgearmainmenu"},
        {S::StepGearLoadoutMenu, "stepgearloadoutmenu"},
        {S::StepGearSelectMenu, "stepgearselectmenu"},
        {S::StepGearEquip, "stepgearequip"},
        {S::StepShowPlayButton, "stepshowplaybutton"},
    }};
    // This member has no row in the table; without the test it would come out as its number.
    if (step == S::StepInvalid) return "stepinvalid";
    for (const auto& [member, id] : ids)
        if (member == step) return std::string(id);
    // A step without a row still gets a distinct id, its numeric value in decimal: an unlisted 99
    // gives "99".
    return std::to_string(static_cast<std::int32_t>(step));
}

// The names come from the table that the JSON code holds for this enum, so there is no second list
// to keep in step. A mode missing from that table is given as its number, as with the steps above.
std::string GameModeName(GameModeType mode) {
    for (const auto& [member, name] : json::EnumNames<GameModeType>::names)
        if (member == mode) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(mode));
}

}  // namespace tracking_rules
