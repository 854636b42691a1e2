/*
 * Fills one row of the battle pass and passes claims from its cells to the details menu. Init has
 * to run before AddTrack: it hides all three cells and stores the mission that AddTrack hands on,
 * and each AddTrack call can show one cell again. A claim travels the other way, from a tapped
 * cell to Claim and on to the details menu with the mission's id and the reward's id.
 */
#include "menus/battlepass/BattlePassRewardUiBehaviour.h"

#include <string>

#include "menus/battlepass/BattlePassDetailsBehaviour.h"

void BattlePassRewardUiBehaviour::Init(BattlePassDetailsBehaviour* details,
                                       std::shared_ptr<MissionInstance> mission, int index,
                                       bool showSeparator) {
    detailsMenu = details;
    missionInstance = std::move(mission);
    if (engine::GameObject* line = lastLine.Get()) line->SetActive(showSeparator);
    // Index 0 gets the ball instead of a number; index 3 gets the text "3" and no ball.
    if (engine::Label* label = indexText.Get()) label->SetText(index == 0 ? "" : std::to_string(index));
    if (engine::GameObject* first = ball.Get()) first->SetActive(index == 0);
    // Shown again by the rewards the tier holds.
    for (const auto* cell : {&freeTrack, &adsTrack, &premiumTrack})
        if (BattlePassTrackReward* track = cell->Get()) track->gameObject()->SetActive(false);
}

BattlePassTrackReward* BattlePassRewardUiBehaviour::GetTrackReward(MissionRewardFilterEnum filter) const {
    switch (filter) {
        case MissionRewardFilterEnum::Filter_Battle_Pass:
            return premiumTrack.Get();
        case MissionRewardFilterEnum::Filter_Ads:
            return adsTrack.Get();
        // Any filter other than the pass and the ads lands in the free cell.
        default:
            return freeTrack.Get();
    }
}

void BattlePassRewardUiBehaviour::AddTrack(const MissionRewardModel& reward) {
    // A later reward with the same filter replaces the stored one, so Claim sends the newest id.
    allRewards.insert_or_assign(reward.filter, reward);
    if (BattlePassTrackReward* cell = GetTrackReward(reward.filter)) {
        cell->gameObject()->SetActive(true);
        cell->Init(this, reward.filter, missionInstance, reward);
    }
}

void BattlePassRewardUiBehaviour::Claim(MissionRewardFilterEnum track) {
    auto found = allRewards.find(track);
    if (found == allRewards.end() || !missionInstance || !missionInstance->model) return;
    if (BattlePassDetailsBehaviour* details = detailsMenu.Get())
        details->ClaimReward(missionInstance->model->id, found->second.id);
}
