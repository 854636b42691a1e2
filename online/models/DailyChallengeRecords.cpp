/*
 * Ties the daily challenge records to the keys they travel under, from the configured challenges
 * and tiers to the player's play counts. The schemas nest as the records do: DailyChallengesConfig
 * leads through DailyChallengeModel and TierModel down to Requirements, and DailyChallengesProfile
 * leads to ChallengePlays. Each function keeps its schema in a local static, built on first use
 * and shared by later callers. Keys repeat between records with different meanings, so a key has
 * to be read together with its record.
 */
#include "online/models/DailyChallengeRecords.h"

#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

// TierModel holds this record through a shared_ptr, so a tier can lack it altogether, which is a
// different state from having one whose three numbers are 0.
const json::Schema& Requirements::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Requirements>()
                                           .Field("a", &Requirements::accuracyReq)
                                           .Field("c", &Requirements::curveReq)
                                           .Field("p", &Requirements::powerReq)
                                           .Build();
    return schema;
}

// The limits line up with the counters in ChallengePlays by kind of payment: "fpl" with "fc",
// "ral" with "rac", "gpl" with "gc". The gem price is "gtc", which does not follow its member's
// name, so take keys from this list and not from the initials. The tier under "t" travels as a
// name such as "Tier2", not as its value 20, while the slot is a plain number.
const json::Schema& TierModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TierModel>()
                                           .Field("id", &TierModel::tierId)
                                           .Field("mt", &TierModel::minigameType)
                                           .Field("t", &TierModel::tier)
                                           .Field("s", &TierModel::slot)
                                           .Field("r", &TierModel::bundleRewardId)
                                           .Field("req", &TierModel::requirements)
                                           .Field("fpl", &TierModel::freePlayLimit)
                                           .Field("ral", &TierModel::rewardedAdPlayLimit)
                                           .Field("gpl", &TierModel::gemsPlayLimit)
                                           .Field("gtc", &TierModel::gemsPlayCost)
                                           .Field("ts", &TierModel::targetScore)
                                           .Field("as", &TierModel::allowedShots)
                                           .Build();
    return schema;
}

// The challenge type under "ct" is a name such as "Curve". Tiers are stored by value, so their
// order in the vector is kept and no element can be null, unlike the window under "rd", which is a
// pointer.
const json::Schema& DailyChallengeModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DailyChallengeModel>()
                                           .Field("id", &DailyChallengeModel::id)
                                           .Field("ct", &DailyChallengeModel::DailyChallengeType)
                                           .Field("ti", &DailyChallengeModel::Tiers)
                                           .Field("rdid", &DailyChallengeModel::recurrentDataId)
                                           .Field("rd", &DailyChallengeModel::recurrentData)
                                           .Build();
    return schema;
}

// PublicGameConfig files this whole section under "dc" as well, so the table sits two levels deep:
// "dc" for the section, then "dc" for the map from challenge id to challenge.
const json::Schema& DailyChallengesConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DailyChallengesConfig>()
                                           .Field("dc", &DailyChallengesConfig::dailyChallenges)
                                           .Build();
    return schema;
}

// Two keys change meaning against the neighbouring records: "m" is the whole challenge here but a
// minigame type in Model, and "rd" is a RecurrentDataInstance here but a RecurrentDataModel in
// DailyChallengeModel.
const json::Schema& DailyChallengeInstance::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DailyChallengeInstance>()
                                           .Field("id", &DailyChallengeInstance::instanceId)
                                           .Field("m", &DailyChallengeInstance::model)
                                           .Field("rd", &DailyChallengeInstance::recurrentData)
                                           .Build();
    return schema;
}

// LastTier starts as 0, which is none of the five tiers (10 to 50), so a fresh record is distinct
// from one last played at Tier1. LastPaymentType has no such empty state: it starts as Free, and
// FreeCount tells whether a free play was counted. "st" and "et" belong to the last play, "cst"
// and "cet" to the challenge.
const json::Schema& ChallengePlays::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ChallengePlays>()
                                           .Field("w", &ChallengePlays::WinCount)
                                           .Field("fc", &ChallengePlays::FreeCount)
                                           .Field("rac", &ChallengePlays::RewardedAdCount)
                                           .Field("gc", &ChallengePlays::GemCount)
                                           .Field("t", &ChallengePlays::LastTier)
                                           .Field("st", &ChallengePlays::LastStartDt)
                                           .Field("et", &ChallengePlays::LastEndDt)
                                           .Field("pt", &ChallengePlays::LastPaymentType)
                                           .Field("cst", &ChallengePlays::ChallengeStartDt)
                                           .Field("cet", &ChallengePlays::ChallengeEndDt)
                                           .Build();
    return schema;
}

// "ct" is the current tier here, while in DailyChallengeModel it is the challenge type, which this
// record keeps under "cct". "ccid" fills LastChallengeId despite its leading letters.
// GameInProgress depends on "ps" alone, so that key decides whether a restored profile counts as
// being in a game. The power score is a double and the other two scores are integers, so a reader
// must not treat the three alike.
const json::Schema& DailyChallengesProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DailyChallengesProfile>()
                                           .Field("p", &DailyChallengesProfile::Plays)
                                           .Field("pc", &DailyChallengesProfile::PlayCount)
                                           .Field("ac", &DailyChallengesProfile::AdsCount)
                                           .Field("rac", &DailyChallengesProfile::RewardedAdCount)
                                           .Field("ps", &DailyChallengesProfile::PlayState)
                                           .Field("ccid", &DailyChallengesProfile::LastChallengeId)
                                           .Field("cct", &DailyChallengesProfile::CurrentChallengeType)
                                           .Field("cgt", &DailyChallengesProfile::CurrentGameType)
                                           .Field("cpt", &DailyChallengesProfile::CurrentPaymentType)
                                           .Field("cgst", &DailyChallengesProfile::CurrentGameStartTime)
                                           .Field("ct", &DailyChallengesProfile::CurrentTier)
                                           .Field("sa", &DailyChallengesProfile::ScoreAccuracy)
                                           .Field("sc", &DailyChallengesProfile::ScoreCurve)
                                           .Field("sp", &DailyChallengesProfile::ScorePower)
                                           .Build();
    return schema;
}

// The type is free text rather than the PaymentType enumeration, so no table of names restricts
// what it may hold.
const json::Schema& ChallengeCost::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ChallengeCost>()
                                           .Field("ty", &ChallengeCost::type)
                                           .Field("co", &ChallengeCost::cost)
                                           .Build();
    return schema;
}

// "t" carries an entire TierModel here, not a tier name as in TierModel, ChallengePlays and Play.
// Both it and "rd" are pointers and start out null.
const json::Schema& Model::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Model>()
                                           .Field("t", &Model::tierModel)
                                           .Field("c", &Model::challengeID)
                                           .Field("r", &Model::rewardID)
                                           .Field("m", &Model::minigameType)
                                           .Field("rd", &Model::recurrentData)
                                           .Build();
    return schema;
}

// EndDT is an optional, so a play without an end time can be told apart from one that ended at the
// default date; StartDT has no such empty state.
const json::Schema& Play::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Play>()
                                           .Field("id", &Play::playId)
                                           .Field("uid", &Play::userId)
                                           .Field("gt", &Play::GameType)
                                           .Field("pt", &Play::PaymentType)
                                           .Field("st", &Play::StartDT)
                                           .Field("et", &Play::EndDT)
                                           .Field("w", &Play::Win)
                                           .Field("t", &Play::Tier)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
