#pragma once

#include <optional>
#include <vector>

#include "engine/math/Random.h"
#include "online/models/MatchRecords.h"

// Draws an aim anchor by weight.
class AccuracyDataHelper {
public:
    using AnchorData = Online::Server::Models::AnchorData;
    using AccuracyData = Online::Server::Models::AccuracyData;

    // r drawn from 0 to the sum of the weights; the first anchor at which the running sum reaches r. The
    // first anchor when none does (weights summing to 0 or less); none for an empty list.
    static std::optional<AnchorData> GetAnchorData(const std::vector<AnchorData>& anchors,
                                                   engine::RandomSource& random);
    static std::optional<AnchorData> GetAnchorData(const AccuracyData& data, engine::RandomSource& random);
};
