#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/widgets/ProgressBar.h"
#include "menus/career/LeagueCarouselTabContent.h"
#include "online/models/ArenaRecords.h"

// One league's card in the carousel: points, progress, fee, prizes and arenas, and the button that either
// claims the league's completion reward or pays the fee and starts a league match. The card is Locked (best
// career points below the league's unlock), Claimable (completed, reward not claimed) or Playable.
//
// One action at a time per card: a press while a match start or a claim of this card runs does nothing, so
// a double tap finds one match and sends one claim.
class LeagueCarouselItem : public engine::Behaviour {
public:
    using ArenaProfile = Online::Server::Models::ArenaProfile;
    using LeagueSave = Online::Server::Models::LeagueSave;
    using NewLeaguesDefinition = Online::Server::Models::NewLeaguesDefinition;

    static constexpr const char* costTextString = "{0} <size=110%>{1}<sprite index=1>";
    // How long the top bar's gold counts down to the balance after the fee, and the wait before the
    // loading screen opens.
    static constexpr float feeDisplaySeconds = 0.5f;
    // The arena's smooth-in waits this much longer than the start.
    static constexpr float smoothInExtraSeconds = 1.3f;

    // Scene data.
    engine::Ref<engine::Label> titleRef;
    engine::Ref<engine::Label> subtitleRef;
    engine::Ref<engine::Label> winValueTextRef;
    engine::Ref<engine::Label> lossValueTextRef;
    engine::Ref<engine::Label> completedTextRef;
    engine::Ref<ProgressBar> leagueProgress;
    engine::Ref<engine::Button> playButtonRef;
    engine::Ref<engine::Label> playTextRef;
    engine::Ref<engine::Button> claimButtonRef;
    engine::Ref<engine::Label> claimTextRef;
    engine::Ref<LeagueCarouselTabContent> tabContent;
    std::vector<engine::Ref<engine::GameObject>> lockedObjectsList;
    engine::Ref<engine::Label> unlockRequireTextRef;

    // The data the card was loaded from.
    NewLeaguesDefinition leaguesDefinition;
    LeagueSave leagueSave;
    ArenaProfile careerProfile;

    bool IsLocked() const { return isLocked_; }
    bool ShouldClaimReward() const { return shouldClaimReward_; }
    // A match start or a claim of this card runs.
    bool IsBusy() const { return startPending_ || claimRunning_; }

    void LoadData(const ArenaProfile& profile, const LeagueSave& save,
                  const NewLeaguesDefinition& definition);
    void RefreshButton();
    // Reads the league's definition and save again from the session and reloads the card.
    void RefreshData();
    void OnPlayButtonPressed();

private:
    engine::Routine ShowPanelDelayed(float waitTimeSec);
    engine::Routine ClaimRoutine();

    bool isLocked_ = false;
    bool shouldClaimReward_ = false;
    bool startPending_ = false;
    bool claimRunning_ = false;
};
