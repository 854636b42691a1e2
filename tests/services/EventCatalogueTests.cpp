/*
 * Compares the JSON of each tracking record with a fixed expected text, and checks the names and
 * numbers of the event types. Records() holds a table of builders and texts, and the parameterised
 * suite turns each entry into a test of its own. Small helpers fill the fields that several
 * records share, so an entry sets just what is particular to it. The comparison covers the
 * complete text, so renaming, moving, adding or retyping a field in a record shows up here and
 * needs a matching change to the expected text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/tracking/BagSlotSpeedUpEvent.h"
#include "frame/tracking/BundleContentsReceivedEvent.h"
#include "frame/tracking/CenversionDataEvent.h"
#include "frame/tracking/ClaimCareerRewardEvent.h"
#include "frame/tracking/EventType.h"
#include "frame/tracking/FTUEEvent.h"
#include "frame/tracking/GameplayFtueEvent.h"
#include "frame/tracking/InboxClaimMessageEvent.h"
#include "frame/tracking/InterruptEvent.h"
#include "frame/tracking/LoadoutChangedEvent.h"
#include "frame/tracking/MinigameEvent.h"
#include "frame/tracking/MissionEvents.h"
#include "frame/tracking/ShopItemEvents.h"
#include "frame/tracking/TournamentEvents.h"
#include "frame/tracking/UpgradeEvents.h"

namespace {

// One record as the event-analytics client writes it: every field in declared order, the shared ids first,
// texts left unset as null.
struct Golden {
    // Becomes the name of the test, so it has to be unique and limited to letters, digits and
    // underscores.
    const char* name;
    // A builder rather than a finished record, so each record is created inside its own test. It
    // hands back the base pointer, and ToJson still has to write the fields of the derived type.
    std::function<std::shared_ptr<EventObject>()> make;
    // The exact text expected, without spaces or line breaks. Long texts are split into adjacent
    // raw literals, which the language joins into one.
    const char* json;
};

template <class T>
std::shared_ptr<T> WithIds() {
    // Returns a pointer to the concrete type, so the caller can set the record's own fields
    // without a cast. The conversion to the base pointer happens when the builder returns.
    auto record = std::make_shared<T>();
    record->user_id = "u1";
    record->session_id = "s1";
    return record;
}

// A template, so it works for any record that has these five fields, whether or not the records
// share a base that declares them.
template <class T>
void FillShop(T& record) {
    record.shop_open_id = "open-1";
    record.shop_item_id = "item_gold_pack";
    record.bundle_id = "bundle_gold";
    record.item_price_type = "currency_gems";
    // 0.1 has no exact binary form, and widened to double this float would print as
    // 0.10000000149011612. The expected text is 0.1, so the writer has to format the value as a
    // float.
    record.item_price_value = 0.1f;
}

// All ten values differ, so two fields that were swapped or copied from the wrong source would
// change the text.
template <class T>
void FillUpgrade(T& record) {
    record.upgrade_gold_cost = 100;
    record.upgrade_shard_cost = 20;
    record.original_level = 2;
    record.original_power = 10;
    record.original_accuracy = 11;
    record.original_curve = 12;
    record.upgraded_level = 3;
    record.upgraded_power = 13;
    record.upgraded_accuracy = 14;
    record.upgraded_curve = 15;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The first entry is the bare base record with both ids unset, which fixes that they are written
// as null and not left out.
const std::vector<Golden>& Records() {
    static const std::vector<Golden> records{
        {"EventObject", [] { return std::make_shared<EventObject>(); },
         R"({"user_id":null,"session_id":null})"},
        {"InterruptEvent", [] { return WithIds<InterruptEvent>(); }, R"({"user_id":"u1","session_id":"s1"})"},
        {"MinigameEvent",
         [] {
             // status is left unset, to show that a missing text keeps its key and its place with
             // the value null.
             auto r = WithIds<MinigameEvent>();
             r->type = "Minigame_Targets";
             r->tier = "Tier2";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","type":"Minigame_Targets","tier":"Tier2","status":null})"},
        {"CenversionDataEvent",
         [] {
             // Mixes set and unset fields: the three texts left alone come out as null, while
             // is_retargeting, a flag that was not set either, comes out as false.
             auto r = WithIds<CenversionDataEvent>();
             r->is_first_launch = true;
             r->af_status = "Non-organic";
             r->media_source = "ad_network";
             r->campaign = "spring";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","is_first_launch":true,"af_status":"Non-organic",)"
         R"("media_source":"ad_network","adgroup_id":null,"campaign":"spring","campaign_id":null,)"
         R"("is_retargeting":false,"retargeting_conversion_type":null})"},
        {"LoadoutChangedEvent",
         [] {
             // The shoe is left unset. Its id is a text and becomes null, its level is a plain
             // number and becomes 0, so a reader of the data can tell a missing shoe by the id.
             auto r = WithIds<LoadoutChangedEvent>();
             r->character_id = "Char_Anna";
             r->character_level = 4;
             r->football_id = "Item_Gear_Ball_Starter";
             r->football_level = 1;
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","character_id":"Char_Anna","character_level":4,)"
         R"("football_id":"Item_Gear_Ball_Starter","football_level":1,"shoe_id":null,"shoe_level":0})"},
        {"ShopItemPurchasedEvent",
         [] {
             auto r = WithIds<ShopItemPurchasedEvent>();
             FillShop(*r);
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","shop_open_id":"open-1","shop_item_id":"item_gold_pack",)"
         R"("bundle_id":"bundle_gold","item_price_type":"currency_gems","item_price_value":0.1})"},
        {"ShopItemCancelledEvent",
         [] {
             auto r = WithIds<ShopItemCancelledEvent>();
             FillShop(*r);
             // Replaces the 0.1 from FillShop. A whole price must keep its decimal part, 25.0 and
             // not 25, so that the field stays a floating-point number in the JSON.
             r->item_price_value = 25.0f;
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","shop_open_id":"open-1","shop_item_id":"item_gold_pack",)"
         R"("bundle_id":"bundle_gold","item_price_type":"currency_gems","item_price_value":25.0})"},
        {"ShopItemPurchaseFailedEvent",
         [] {
             auto r = WithIds<ShopItemPurchaseFailedEvent>();
             FillShop(*r);
             // The reason belongs to this record alone and is written after the shared shop
             // fields.
             r->fail_reason = "notenoughcurrency";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","shop_open_id":"open-1","shop_item_id":"item_gold_pack",)"
         R"("bundle_id":"bundle_gold","item_price_type":"currency_gems","item_price_value":0.1,)"
         R"("fail_reason":"notenoughcurrency"})"},
        {"BundleContentsReceivedEvent",
         [] {
             auto r = WithIds<BundleContentsReceivedEvent>();
             r->bundle_id = "bag_wood";
             r->bundle_type = "rookie";
             r->bundle_provenience = "freebag";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","bundle_id":"bag_wood","bundle_type":"rookie",)"
         R"("bundle_provenience":"freebag"})"},
        {"BagSlotSpeedUpEvent",
         [] {
             auto r = WithIds<BagSlotSpeedUpEvent>();
             r->bundle_id = "bag_wood";
             r->gems_paid = 12;
             r->pending_state = "in_progress";
             // Five billion does not fit in 32 bits, whose signed limit is 2147483647, so the
             // field has to be 64 bits wide from the record through to the text.
             r->pending_timer_seconds = 5000000000LL;
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","bundle_id":"bag_wood","gems_paid":12,)"
         R"("pending_state":"in_progress","pending_timer_seconds":5000000000})"},
        {"CharacterUpgradeEvent",
         [] {
             auto r = WithIds<CharacterUpgradeEvent>();
             // The record's own id is written before the upgrade fields. The order in which the
             // builder assigns them has no influence on the text.
             r->character_id = "Char_Anna";
             FillUpgrade(*r);
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","character_id":"Char_Anna","upgrade_gold_cost":100,)"
         R"("upgrade_shard_cost":20,"original_level":2,"original_power":10,"original_accuracy":11,)"
         R"("original_curve":12,"upgraded_level":3,"upgraded_power":13,"upgraded_accuracy":14,"upgraded_curve":15})"},
        {"ItemUpgradeEvent",
         [] {
             auto r = WithIds<ItemUpgradeEvent>();
             // Has two fields of its own ahead of the same upgrade block, so a change to that
             // block affects this text and the character one alike.
             r->item_id = "Ball_Fire";
             r->item_type = "ball";
             FillUpgrade(*r);
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","item_id":"Ball_Fire","item_type":"ball","upgrade_gold_cost":100,)"
         R"("upgrade_shard_cost":20,"original_level":2,"original_power":10,"original_accuracy":11,)"
         R"("original_curve":12,"upgraded_level":3,"upgraded_power":13,"upgraded_accuracy":14,"upgraded_curve":15})"},
        {"FTUEEvent",
         [] {
             auto r = WithIds<FTUEEvent>();
             r->ftue_step_id = "first_login";
             r->state = "completed";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","ftue_step_id":"first_login","state":"completed"})"},
        {"GameplayFtueEvent",
         [] {
             auto r = WithIds<GameplayFtueEvent>();
             // A number is written without quotes.
             r->step = 7;
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","step":7})"},
        {"ClaimCareerRewardEvent",
         [] {
             auto r = WithIds<ClaimCareerRewardEvent>();
             r->reward_threshold = 150;
             r->player_career_points = 162;
             r->bundle_id = "bag_silver";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","reward_threshold":150,"player_career_points":162,)"
         R"("bundle_id":"bag_silver"})"},
        {"ClaimTaskEvent",
         [] {
             auto r = WithIds<ClaimTaskEvent>();
             // The mission records use mixed-case keys, unlike the others, and ToJson writes them
             // as declared; any lower-casing happens outside it.
             r->missionId = "daily_1";
             r->taskNumber = 2;
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","missionId":"daily_1","taskNumber":2})"},
        {"ClaimMissionEvent",
         [] {
             auto r = WithIds<ClaimMissionEvent>();
             // taskNumber is left unset and comes out as null rather than 0. It therefore has to
             // be a field that can be empty, unlike the plain level numbers in the loadout record.
             r->missionId = "weekly_1";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","missionId":"weekly_1","taskNumber":null})"},
        {"BattlePassEvent",
         [] {
             auto r = WithIds<BattlePassEvent>();
             r->reward = 3;
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","reward":3})"},
        {"JoinTournamentEvent",
         [] {
             auto r = WithIds<JoinTournamentEvent>();
             // Joining sets no round here, so both round fields are written as null.
             r->tournament_id = "t1";
             r->tournament_name = "Spring Cup";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","tournament_id":"t1","tournament_name":"Spring Cup",)"
         R"("round_id":null,"round_name":null})"},
        {"EndTournamentMatchEvent",
         [] {
             auto r = WithIds<EndTournamentMatchEvent>();
             // The same four leading fields as in the joining record, here all filled, followed by
             // the match data. The retry flag is left unset and is written as false.
             r->tournament_id = "t1";
             r->tournament_name = "Spring Cup";
             r->round_id = "r1";
             r->round_name = "Round 1";
             r->match_number = 2;
             r->round_match_count = 5;
             r->end_state = "abandoned";
             r->score = 5;
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","tournament_id":"t1","tournament_name":"Spring Cup",)"
         R"("round_id":"r1","round_name":"Round 1","match_number":2,"round_match_count":5,)"
         R"("end_state":"abandoned","score":5,"is_tournament_retry":false})"},
        {"InboxClaimMessageEvent",
         [] {
             auto r = WithIds<InboxClaimMessageEvent>();
             // reward is left unset and is written as null at the end of the record.
             r->message_id = "m1";
             r->message_type = "leaderboardreward";
             return r;
         },
         R"({"user_id":"u1","session_id":"s1","message_id":"m1","message_type":"leaderboardreward","reward":null})"},
    };
    return records;
}

class EventRecordJson : public ::testing::TestWithParam<Golden> {};

// The texts are compared as strings and not as parsed JSON, because parsing would hide a change in
// the order of the fields.
TEST_P(EventRecordJson, WritesEveryFieldInDeclaredOrderWithNullTexts) {
    EXPECT_EQ(GetParam().make()->ToJson(), GetParam().json);
}

// An entry added to Records() becomes a test without any change here.
INSTANTIATE_TEST_SUITE_P(Catalogue, EventRecordJson, ::testing::ValuesIn(Records()),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             return std::string(info.param.name);
                         });

// The member name goes out as "event_type"; the numbers are part of the data too.
TEST(EventTypeNames, AreTheMemberNames) {
    // The order of the entries matters: the position in the list is the number that the member
    // must have, from test_event at 0 to generic at 15.
    const std::vector<std::pair<EventType, std::string>> names{{EventType::test_event, "test_event"},
                                                               {EventType::monetization, "monetization"},
                                                               {EventType::core_platform, "core_platform"},
                                                               {EventType::screen, "screen"},
                                                               {EventType::shop, "shop"},
                                                               {EventType::bags, "bags"},
                                                               {EventType::character, "character"},
                                                               {EventType::ftue, "ftue"},
                                                               {EventType::career, "career"},
                                                               {EventType::tournament, "tournament"},
                                                               {EventType::inbox, "inbox"},
                                                               {EventType::stats, "stats"},
                                                               {EventType::attribution, "attribution"},
                                                               {EventType::missions, "missions"},
                                                               {EventType::battlepass, "battlepass"},
                                                               {EventType::generic, "generic"}};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A member inserted in the middle of the enumeration would shift the numbers behind it and
        // fail here, even though its names were still right.
        EXPECT_EQ(static_cast<std::size_t>(names[i].first), i);
        EXPECT_EQ(EventTypeName(names[i].first), names[i].second);
    }
    // A value outside the enumeration gives its number as text instead of failing or returning an
    // empty name.
    EXPECT_EQ(EventTypeName(static_cast<EventType>(42)), "42");
}

}  // namespace
