/*
 * Pins how an intent stores values under keys and matches its action and target, including
 * repeated keys, absent keys and reads with the wrong type.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "frame/spine/Intent.h"

namespace {

TEST(IntentTest, PairsKeepTheirOrderAndALaterKeyWins) {
    Intent intent(IntentActions::Open, IntentTargets::DailyChallengeSingle,
                  {{"challenge_id", std::string("dc_1")}, {"count", 3}, {"challenge_id", "dc_2"}});
    EXPECT_EQ(intent.GetData<std::string>("challenge_id"), "dc_2") << "a later pair with the same key wins";
    EXPECT_EQ(intent.GetData<int>("count"), 3);
    // Adding under a key already present replaces its value, here 3 by 4, just as a repeated key
    // does in the constructor.
    intent.AddData("count", 4);
    EXPECT_EQ(intent.GetData<int>("count"), 4);
    intent.AddData("label", "text as characters");
    EXPECT_EQ(intent.GetData<std::string>("label"), "text as characters") << "texts are kept as strings";
}

TEST(IntentTest, AnAbsentKeyGivesTheTypesDefaultAndAnotherTypeIsAnError) {
    const Intent intent("open", "tournament", {{"count", 7}});
    EXPECT_EQ(intent.GetData<std::string>("missing"), "");
    EXPECT_EQ(intent.GetData<int>("missing"), 0);
    EXPECT_EQ(intent.GetData<float>("missing"), 0.0f);
    // The int 7 is neither converted nor replaced by a default, so a wrong type cannot pass for an
    // absent key.
    EXPECT_THROW(intent.GetData<std::string>("count"), std::bad_any_cast);
}

TEST(IntentTest, MatchesIsExact) {
    const Intent intent("open", "tournament");
    EXPECT_TRUE(intent.Matches("open", "tournament"));
    EXPECT_FALSE(intent.Matches("Open", "tournament"));
    EXPECT_FALSE(intent.Matches("open", "Tournament"));
    // A trailing space is enough to differ: nothing is trimmed and case is not folded.
    EXPECT_FALSE(intent.Matches("open", "tournament "));
    EXPECT_EQ(intent.ToString(), "open tournament");
}

}  // namespace
