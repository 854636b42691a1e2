// Daily challenges: names on the wire, tier keys and the player's play counts.

#include <string>

#include "online/models/DailyChallengeRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using DailyChallenges::DailyChallengeType;
using DailyChallenges::DcPlayState;
using DailyChallenges::PaymentType;
using test_support::ReadFails;
using test_support::ReadOk;

// One document covers the challenge table, a challenge, its tier and the tier's requirements, so
// each nesting level is read through its short keys. The numbers chosen for the tier's limits,
// cost, target and shots (1, 2, 3, 30, 9, 8) all differ, so two swapped keys would show up.
TEST(DailyChallengeRecordsTest, ChallengeAndTierKeys) {
    const auto config = ReadOk<DailyChallengesConfig>(R"({"dc":{"DC_Curve":{"id":"DC_Curve","ct":"Curve",
        "ti":[{"id":"DC_Curve_Tier3","mt":"Minigame_GoalSize","t":"Tier3","s":2,"r":"Bundle_DailyChallenge_Tier3",
        "req":{"a":0,"c":30,"p":50},"fpl":1,"ral":2,"gpl":3,"gtc":30,"ts":9,"as":8}],
        "rdid":"Repeat_1_day","rd":null}}})");
    // The table's entries are reached through a pointer, and both this reference and the tier
    // below point into config, which has to stay alive for the whole test.
    const DailyChallengeModel& challenge = *config.dailyChallenges.at("DC_Curve");
    EXPECT_EQ(challenge.DailyChallengeType, DailyChallengeType::Curve);
    EXPECT_EQ(challenge.recurrentDataId, "Repeat_1_day");
    // An explicit null for "rd" leaves the pointer null while the id from "rdid" is still kept.
    // Reading this section alone does not turn the id into a record.
    EXPECT_EQ(challenge.recurrentData, nullptr);
    // This has to stop the test when it fails, because the next line takes element 0 without a
    // check.
    ASSERT_EQ(challenge.Tiers.size(), 1u);
    const TierModel& tier = challenge.Tiers[0];
    EXPECT_EQ(tier.minigameType, GameModeType::Minigame_GoalSize);
    EXPECT_EQ(tier.tier, MinigameTier::Tier3);
    EXPECT_EQ(tier.slot, 2);
    EXPECT_EQ(tier.bundleRewardId, "Bundle_DailyChallenge_Tier3");
    EXPECT_EQ(tier.requirements->curveReq, 30);
    EXPECT_EQ(tier.requirements->powerReq, 50);
    EXPECT_EQ(tier.rewardedAdPlayLimit, 2);
    EXPECT_EQ(tier.gemsPlayLimit, 3);
    EXPECT_EQ(tier.gemsPlayCost, 30);  // "gtc"
    EXPECT_EQ(tier.targetScore, 9);
    EXPECT_EQ(tier.allowedShots, 8);

    // Written enumerations must come out as names again. Since numbers are also accepted when
    // reading, a plain round trip would not notice a switch from "Curve" to a number.
    const nlohmann::json written = test_support::Written(config);
    EXPECT_EQ(written["dc"]["DC_Curve"]["ct"], "Curve");
    EXPECT_EQ(written["dc"]["DC_Curve"]["ti"][0]["mt"], "Minigame_GoalSize");
    EXPECT_EQ(written["dc"]["DC_Curve"]["ti"][0]["t"], "Tier3");
}

// An enumeration is read from its name in either case or from its number, so "tier5" gives Tier5
// and 110 gives Minigame_Power. Anything else has to fail the read and not fall back to a default.
TEST(DailyChallengeRecordsTest, NamesReadWithoutRegardToCaseAndAsNumbers) {
    EXPECT_EQ(ReadOk<TierModel>(R"({"mt":110,"t":"tier5"})").minigameType, GameModeType::Minigame_Power);
    EXPECT_EQ(ReadOk<TierModel>(R"({"t":"tier5"})").tier, MinigameTier::Tier5);
    EXPECT_EQ(ReadOk<DailyChallengeModel>(R"({"ct":2})").DailyChallengeType, DailyChallengeType::Power);
    // One step past a known name is already an error, which keeps a mistyped tier from passing as
    // the zero value.
    ReadFails<TierModel>(R"({"t":"Tier6"})");
    // Null is not the same as an absent key here: without "ps" the state is None, with a null the
    // whole profile is refused.
    ReadFails<DailyChallengesProfile>(R"({"ps":null})");
}

// An empty object must give a usable profile, as for a player with no plays yet.
TEST(DailyChallengeRecordsTest, ProfileDefaults) {
    const auto profile = ReadOk<DailyChallengesProfile>("{}");
    EXPECT_TRUE(profile.Plays.empty());
    EXPECT_EQ(profile.PlayState, DcPlayState::None);
    EXPECT_EQ(profile.CurrentChallengeType, DailyChallengeType::Accuracy);
    EXPECT_EQ(profile.CurrentPaymentType, PaymentType::Free);
    // The start time is a plain value and not an optional, so the minimum date is what marks that
    // no game has started.
    EXPECT_EQ(profile.CurrentGameStartTime, engine::DateTime::MinValue());
    // Zero has no named tier or game mode, so these two are compared as integers. The same gap
    // decides how they are written further down.
    EXPECT_EQ(static_cast<std::int32_t>(profile.CurrentTier), 0);
    EXPECT_EQ(static_cast<std::int32_t>(profile.CurrentGameType), 0);
    EXPECT_FALSE(profile.GameInProgress());

    // A value without a name travels as its number.
    const nlohmann::json written = test_support::Written(profile);
    // In the profile "ct" is the current tier, while in a challenge it is the challenge type. The
    // unnamed zero goes out as the number 0, and "ps" below, whose zero has a name, goes out as
    // text.
    EXPECT_EQ(written["ct"], 0);
    EXPECT_EQ(written["cgt"], 0);
    EXPECT_EQ(written["ps"], "None");
    EXPECT_EQ(written["cpt"], "Free");
}

// Every end state counts as not in progress, whether won, lost or forfeited. A new state needs its
// own row here.
TEST(DailyChallengeRecordsTest, GameInProgressOnlyWhilePlaying) {
    const std::pair<DcPlayState, bool> cases[] = {{DcPlayState::None, false},
                                                  {DcPlayState::Playing, true},
                                                  {DcPlayState::EndedWin, false},
                                                  {DcPlayState::EndedLose, false},
                                                  {DcPlayState::Forfeited, false}};
    for (const auto& [state, inProgress] : cases) {
        // A new profile for each row leaves the play state as the only thing that differs between
        // cases.
        DailyChallengesProfile profile;
        profile.PlayState = state;
        EXPECT_EQ(profile.GameInProgress(), inProgress) << static_cast<int>(state);
    }
}

// Several keys occur at more than one level or differ by one letter, so the document gives them
// different values. For example "rac" is 1 inside the play record and 3 on the profile.
TEST(DailyChallengeRecordsTest, ProfileKeys) {
    const auto profile =
        ReadOk<DailyChallengesProfile>(R"({"p":{"DC_Power":{"w":2,"fc":1,"rac":1,"gc":0,"t":"Tier2",
        "st":"2025-03-10T09:00:00Z","et":"2025-03-10T09:05:00Z","pt":"RewardedAd","cst":"2025-03-10T06:00:00Z",
        "cet":"2025-03-10T08:00:00Z"}},"pc":7,"ac":2,"rac":3,"ps":"Playing","ccid":"DC_Power","cct":"Power",
        "cgt":"Minigame_Power","cpt":"Gems","cgst":"2025-03-10T09:00:00Z","ct":"Tier2","sa":10,"sc":11,"sp":12.5})");
    const ChallengePlays& plays = profile.Plays.at("DC_Power");
    EXPECT_EQ(plays.WinCount, 2);
    EXPECT_EQ(plays.FreeCount, 1);
    EXPECT_EQ(plays.RewardedAdCount, 1);
    EXPECT_EQ(plays.LastTier, MinigameTier::Tier2);
    EXPECT_EQ(plays.LastPaymentType, PaymentType::RewardedAd);
    // The play record holds both "et" (09:05) and "cet" (08:00), and expecting 08:00 proves that
    // the challenge's end was taken. The trailing Z makes the result a UTC time.
    EXPECT_EQ(plays.ChallengeEndDt, engine::DateTime(2025, 3, 10, 8, 0, 0, engine::DateTimeKind::Utc));
    // This is the profile's own total of 3, not the 1 stored under "DC_Power".
    EXPECT_EQ(profile.RewardedAdCount, 3);
    EXPECT_TRUE(profile.GameInProgress());
    // The key is "ccid", though the member it fills is named for the last challenge.
    EXPECT_EQ(profile.LastChallengeId, "DC_Power");
    EXPECT_EQ(profile.CurrentGameType, GameModeType::Minigame_Power);
    EXPECT_EQ(profile.CurrentPaymentType, PaymentType::Gems);
    EXPECT_EQ(profile.CurrentTier, MinigameTier::Tier2);
    EXPECT_DOUBLE_EQ(profile.ScorePower, 12.5);
}

TEST(DailyChallengeRecordsTest, InstanceAndUnusedRecords) {
    // An instance embeds the full challenge under "m" and its recurrence window under "rd", each
    // held by pointer.
    const auto instance =
        ReadOk<DailyChallengeInstance>(R"({"id":"DC_Power","m":{"id":"DC_Power","ct":"Power"},
        "rd":{"rm":{"rdid":"w","ru":"Hour"},"cst":"2025-03-10T06:00:00Z","cet":"2025-03-10T08:00:00Z"}})");
    EXPECT_EQ(instance.model->DailyChallengeType, DailyChallengeType::Power);
    EXPECT_EQ(instance.recurrentData->model->refreshUnit, Missions::TimeUnit::Hour);

    const auto play = ReadOk<Play>(R"({"id":"p","uid":"u","gt":"Minigame_Targets","pt":"Gems",
        "st":"2025-03-10T09:00:00Z","et":null,"w":true,"t":"Tier1"})");
    EXPECT_EQ(play.GameType, GameModeType::Minigame_Targets);
    EXPECT_EQ(play.PaymentType, PaymentType::Gems);
    // A null end time is valid and means no value, in contrast to the null play state that is
    // refused above.
    EXPECT_FALSE(play.EndDT.has_value());
    EXPECT_EQ(play.Tier, MinigameTier::Tier1);

    // Here "t" is a whole tier object, whereas in the play record above the same key holds only a
    // tier name.
    const auto model = ReadOk<Model>(R"({"t":{"id":"T"},"c":"DC","r":"R","m":"Minigame_Power"})");
    EXPECT_EQ(model.tierModel->tierId, "T");
    EXPECT_EQ(model.minigameType, GameModeType::Minigame_Power);
    EXPECT_EQ(ReadOk<ChallengeCost>(R"({"ty":"gems","co":30})").cost, 30);
}

}  // namespace
