#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "frame/sheets/CSVDataAsset.h"

struct CatcherRewardSet {
    std::string setID;
    std::vector<std::string> catcherRewardsID;
};

// Reward ids per catcher, one set per row: the set id from the column descriptions[0], the ids from the
// columns after it.
class CatcherRewardsData : public CSVDataAsset {
public:
    void ParseData(const std::vector<CSVData>& rows) override;
    // The catcherIndex-th id of the first set with that id; the empty text when no set matches or the set
    // has no such index.
    std::string GetRewardID(const std::string& setID, int catcherIndex) const;

    std::vector<CatcherRewardSet> rewardsSets;
};
