/*
 * Picks one anchor by a weighted random draw; the AccuracyData overload passes its anchor list to
 * the vector one.
 */
#include "match/field/AccuracyDataHelper.h"

std::optional<AccuracyDataHelper::AnchorData> AccuracyDataHelper::GetAnchorData(
    const std::vector<AnchorData>& anchors, engine::RandomSource& random) {
    if (anchors.empty()) return std::nullopt;
    float total = 0.0f;
    for (const AnchorData& anchor : anchors) total += anchor.weight;
    const float r = random.Range(0.0f, total);
    float sum = 0.0f;
    for (const AnchorData& anchor : anchors) {
        sum += anchor.weight;
        // Weights 1, 3 and 1 total 5: r = 2.5 passes the first sum, 1, and stops at the second, 4.
        if (r <= sum) return anchor;
    }
    return anchors.front();
}

std::optional<AccuracyDataHelper::AnchorData> AccuracyDataHelper::GetAnchorData(
    const AccuracyData& data, engine::RandomSource& random) {
    return GetAnchorData(data.anchors, random);
}
