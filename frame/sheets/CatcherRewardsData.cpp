/*
 * Turns CSV rows into reward sets and finds an id by scanning those sets in row order; ParseData
 * has to run first, with the column names already in descriptions.
 */
#include "frame/sheets/CatcherRewardsData.h"

#include "engine/core/Log.h"

void CatcherRewardsData::ParseData(const std::vector<CSVData>& rows) {
    rewardsSets.clear();
    if (descriptions.empty()) {
        engine::Log::Warning("CatcherRewardsData: no columns named; nothing read");
        return;
    }
    for (const CSVData& row : rows) {
        CatcherRewardSet set;
        set.setID = row[descriptions[0]];
        // With three column names, columns 1 and 2 become ids 0 and 1, so catcherIndex 0 means
        // descriptions[1].
        for (std::size_t i = 1; i < descriptions.size(); ++i)
            set.catcherRewardsID.push_back(row[descriptions[i]]);
        rewardsSets.push_back(std::move(set));
    }
}

std::string CatcherRewardsData::GetRewardID(const std::string& setID, int catcherIndex) const {
    for (const CatcherRewardSet& set : rewardsSets) {
        if (set.setID != setID) continue;
        if (catcherIndex < 0 || static_cast<std::size_t>(catcherIndex) >= set.catcherRewardsID.size())
            return {};
        return set.catcherRewardsID[static_cast<std::size_t>(catcherIndex)];
    }
    return {};
}
