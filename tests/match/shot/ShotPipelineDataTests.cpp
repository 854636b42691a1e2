/*
 * Checks that the shipped shot-pipeline settings load in a shape the line fade can use, and that
 * the JSON reader refuses bad settings while naming the cause. Loader and reader share one
 * contract: an empty optional means failure, and the error string then carries the reason. The
 * tests build no scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "scenes/match/ShotPipelineBuilder.h"

namespace {

using Json = nlohmann::json;

TEST(ShotPipelineData, TheShippedDataLoadsWithAFadeableLine) {
    std::string error;
    const std::optional<ShotPipelineBuilder::Data> data = ShotPipelineBuilder::LoadShipped(error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->lineAlphaKeys.size(), 3u) << "the fade moves the second of three keys";
    // The fade needs room between the second and the third key: with the last key at 1.0, the
    // second must lie before 0.95.
    EXPECT_LT(data->lineAlphaKeys[1].time, data->lineAlphaKeys[2].time - 0.05f);
    EXPECT_GE(data->samplesPerSegment, 1);
}

TEST(ShotPipelineData, BadDataIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        Json document;
        const char* reason;
    };
    // Each row holds a single defect and leaves the other settings out, so a refusal can come from
    // that defect alone.
    for (const Case& c : {
             Case{"an unknown key", {{"line", {{"colour", "#FFFFFF"}}}}, "colour"},
             Case{"a wrong type", {{"input", {{"excludedAreaHeight", "tall"}}}}, "excludedAreaHeight"},
             Case{
                 "two alpha keys",
                 {{"line",
                   {{"alphaKeys", Json::array({{{"alpha", 1}, {"time", 0}}, {{"alpha", 0}, {"time", 1}}})}}}},
                 "alphaKeys"},
             Case{"keys out of order",
                  {{"line",
                    {{"alphaKeys", Json::array({{{"alpha", 1}, {"time", 0.6}},
                                                {{"alpha", 1}, {"time", 0.5}},
                                                {{"alpha", 0}, {"time", 1}}})}}}},
                  "alphaKeys"},
             Case{"no samples", {{"line", {{"samplesPerSegment", 0}}}}, "above 0"},
             Case{"no start area", {{"input", {{"validStartArea", {{"x", 0}, {"y", 100}}}}}}, "above 0"},
             Case{"a line colour that is none", {{"line", {{"color", "bright"}}}}, "color"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ShotPipelineBuilder::FromJson(c.document, error));
        // Matching a fragment, such as the key's name, leaves the rest of the wording free.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(ShotPipelineBuilder::FromJson(Json::object(), error))
        << "every value has a default: " << error;
}

}  // namespace
