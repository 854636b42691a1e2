// The events the tracking manager makes of the game's notifications.
#include <memory>
#include <string>
#include <vector>

#include "frame/tracking/BagSlotSpeedUpEvent.h"
#include "frame/tracking/BundleContentsReceivedEvent.h"
#include "frame/tracking/ClaimCareerRewardEvent.h"
#include "frame/tracking/FTUEEvent.h"
#include "frame/tracking/GameplayFtueEvent.h"
#include "frame/tracking/InboxClaimMessageEvent.h"
#include "frame/tracking/ShopItemEvents.h"
#include "frame/tracking/ShopVisit.h"
#include "frame/tracking/TournamentEvents.h"
#include "frame/tracking/UpgradeEvents.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "meta/economy/BagData.h"
#include "meta/economy/LocalPurchaseFinished.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/BundleExtensions.h"
#include "online/ProfileHelpers/CharacterModelExtensions.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/models/GameConfigRecords.h"
#include "services/TrackingEventRules.h"
#include "services/TrackingManager.h"
#include "services/TrackingSources.h"
#include "services/UniqueEventsTracker.h"

namespace {

namespace Models = Online::Server::Models;
using Models::GameModeType;
using tracking_rules::Lower;

// Null while there is no online session, so callers must check before use. The shared pointer
// keeps the profile alive for as long as a handler holds it, which the upgrade handlers need
// because they keep iterators into its dictionaries.
std::shared_ptr<const Models::GameProfile> Profile() {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->GameProfile() : nullptr;
}

// Null without a session, like Profile(). Handlers keep the result in a local while they use raw
// pointers and references into it, such as bundleConfig.get().
std::shared_ptr<const Models::PublicGameConfig> Config() {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->GameConfig() : nullptr;
}

// Shared by the join event and the match end event. Without a current tournament the fields keep
// their defaults and the caller still sends its event. The round id and name can be unset on their
// own, when the tournament has no current round.
void FillRound(TournamentRoundFields& fields, const std::optional<TrackedTournament>& tournament) {
    if (!tournament) return;
    fields.tournament_id = tournament->id;
    fields.tournament_name = tournament->name;
    fields.round_id = tournament->roundId;
    fields.round_name = tournament->roundName;
}

// Used for tournament matches, where a draw and a forfeit keep words of their own; free-kick
// matches are reported as won or lost instead.
const char* EndState(TrackedMatch::Result result) {
    switch (result) {
        case TrackedMatch::Result::LocalPlayer:
            return "win";
        case TrackedMatch::Result::Draw:
            return "draw";
        case TrackedMatch::Result::Opponent:
            return "lose";
        case TrackedMatch::Result::Forfeit:
            return "abandoned";
    }
    // Reached only by a value outside the four enumerators, since each case above returns.
    return "unknown";
}

// The cost of reaching `level` and the three stats before and after, as the upgrade events carry them.
template <class Model, class Extensions>
void FillUpgrade(UpgradeFields& fields, const Model& model, std::int32_t level,
                 const Models::PublicGameConfig* config) {
    std::vector<Models::CurrencyValue> cost;
    Extensions::TryGetUpgradeCost(&model, level, config, cost);
    // Gold goes to the gold field and an entry in another currency to the shard field. A cost of
    // 500 gold and 20 of another currency gives upgrade_gold_cost 500 and upgrade_shard_cost 20.
    // An empty list leaves both fields at their defaults.
    for (const Models::CurrencyValue& value : cost) {
        if (value.id == CurrenciesConfigExtensions::GoldCurrencyId)
            fields.upgrade_gold_cost = value.value;
        else
            fields.upgrade_shard_cost = value.value;
    }
    using Stat = Models::CharacterStatEnum;
    // `level` is the level just reached, so the level below it gives the "before" values. With
    // level 5 the event compares the stats of level 4 with those of level 5.
    const auto before = Extensions::GetStatsValues(&model, level - 1);
    const auto after = Extensions::GetStatsValues(&model, level);
    // A stat missing from the table counts as 0. The lookup uses find because the tables are const
    // and must not gain entries.
    auto stat = [](const auto& stats, Stat which) {
        auto it = stats.find(which);
        return it == stats.end() ? 0 : it->second;
    };
    fields.original_level = level - 1;
    fields.original_power = stat(before, Stat::Power);
    fields.original_accuracy = stat(before, Stat::Accuracy);
    fields.original_curve = stat(before, Stat::Curvature);
    fields.upgraded_level = level;
    fields.upgraded_power = stat(after, Stat::Power);
    fields.upgraded_accuracy = stat(after, Stat::Accuracy);
    fields.upgraded_curve = stat(after, Stat::Curvature);
}

// The word for item_type in the gear upgrade event. A type outside the two cases becomes "unknown"
// and the event is still sent.
const char* GearTypeName(Models::GearType type) {
    switch (type) {
        case Models::GearType::Ball:
            return "ball";
        case Models::GearType::Shoe:
            return "shoe";
    }
    return "unknown";
}

}  // namespace

// Panels without a tracked name end here without an event. The screen name is itself the event
// name, so no data goes along; AddEvent puts a plain record in place of the null and fills the ids
// there.
void TrackingManager::OnPanelOpened(BaseUIPanel* panel, UIPanelOptions*) {
    Safely("a screen event", [&] {
        if (panel == nullptr) return;
        if (const auto name = tracking_rules::TrackedScreenName(panel->myPanelType))
            AddEvent(std::string(*name), EventType::screen, nullptr);
    });
}

// The event name carries the mode. A free-kick match in league "L3" gives "start_match_L3", a
// tournament match gives "start_match_tournament", and another mode gives "start_" plus its name,
// or plus its number when it has no name. Without a current match nothing is sent.
void TrackingManager::OnGameStarted() {
    Safely("a match start event", [&] {
        const std::optional<TrackedMatch> match = tracking_sources::CurrentMatch();
        if (!match) return;
        std::string name;
        if (match->mode == GameModeType::FreeKicks)
            name = "start_match_" + match->leagueId.value_or("");
        else if (match->mode == GameModeType::Tournament)
            name = "start_match_tournament";
        else
            name = "start_" + tracking_rules::GameModeName(match->mode);
        AddEvent(name, EventType::stats, nullptr);
    });
}

// Free kicks and tournament matches report their end in different shapes: the first puts the
// outcome and the league into the event name, the second fills a record. A match in another mode
// gets no end event here.
void TrackingManager::OnGameFinished() {
    Safely("a match end event", [&] {
        const std::optional<TrackedMatch> match = tracking_sources::CurrentMatch();
        if (!match) return;
        if (match->mode == GameModeType::FreeKicks) {
            // A draw and a forfeit count as lost.
            const bool won = match->result == TrackedMatch::Result::LocalPlayer;
            // A win in league "L3" is sent as "won_match_L3", any other result there as
            // "lost_match_L3". A missing league id adds nothing after the underscore.
            AddEvent((won ? "won_match_" : "lost_match_") + match->leagueId.value_or(""), EventType::stats,
                     nullptr);
        } else if (match->mode == GameModeType::Tournament) {
            // The tournament is read separately from the match and may be absent. The event then
            // goes out with the end state and score, while the round fields and match counts keep
            // their defaults.
            const std::optional<TrackedTournament> tournament = tracking_sources::CurrentTournament();
            auto event = std::make_shared<EndTournamentMatchEvent>();
            FillRound(*event, tournament);
            if (tournament) {
                // The counts come from the round info and are 0 when the tournament has none.
                event->match_number = tournament->matchesCount.value_or(0);
                event->round_match_count = tournament->maxMatches.value_or(0);
            }
            event->end_state = EndState(match->result);
            event->score = match->localPlayerScore;
            event->is_tournament_retry = false;
            AddEvent("end_tournament_match", EventType::tournament, event);
        }
    });
}

void TrackingManager::OnLeagueGameFinishedAndReceivedResults() {
    Safely("the career thresholds", [&] {
        const std::optional<TrackedMatch> match = tracking_sources::CurrentMatch();
        // Tests freeKickMatch rather than the mode, so every kind of free-kick duel counts and
        // minigames do not. Anything but a win by the local player skips the check.
        if (match && match->freeKickMatch && match->result == TrackedMatch::Result::LocalPlayer)
            UniqueEventsTracker::CheckCareerThresholds();
    });
}

// Sent even when no current tournament is found; the round fields then stay unset.
void TrackingManager::OnJoinedTournament() {
    Safely("a tournament join event", [&] {
        auto event = std::make_shared<JoinTournamentEvent>();
        FillRound(*event, tracking_sources::CurrentTournament());
        AddEvent("join_tournament", EventType::tournament, event);
    });
}

// Opens the gate that OnShopItemPurchasedFinished checks: a purchase that ends while this flag is
// false is not reported. A reset of the manager closes it as well.
void TrackingManager::OnShopOpened() {
    shopOpen_ = true;
}

void TrackingManager::OnShopClosed() {
    shopOpen_ = false;
}

// Turns one ended purchase into exactly one of three events: purchased, canceled or failed. The
// fields they share are filled first, then copied into the event the outcome calls for, so a new
// shared field needs adding in one place only.
void TrackingManager::OnShopItemPurchasedFinished(const TrackedPurchaseOutcome& outcome) {
    Safely("a shop event", [&] {
        if (!shopOpen_ || outcome.shopItem == nullptr) return;
        const Models::BaseShopItemModel& item = *outcome.shopItem;
        ShopItemFields fields;
        fields.shop_open_id = outcome.shopOpenId;
        fields.shop_item_id = item.id;
        fields.bundle_id = item.bundleId;
        using Purchase = Models::BaseShopItemModel::PurchaseType;
        // Each case decides how the price is expressed. A free item sets the type and leaves the
        // value at its default.
        switch (item.purchaseType) {
            case Purchase::Free:
                fields.item_price_type = "free";
                break;
            case Purchase::Ingame: {
                const auto config = Config();
                // The price type is the currency's id in lower case and the value is the amount.
                // `config` must outlive this call because the bundle table is passed as a raw
                // pointer, which is null when no configuration is loaded.
                const Models::CurrencyValue price = BundleExtensions::GetCostBundleCurrencyValue(
                    item.inGameCostBundle.get(), config ? config->bundleConfig.get() : nullptr);
                fields.item_price_type = Lower(price.id);
                fields.item_price_value = static_cast<float>(price.value);
                break;
            }
            case Purchase::Ads:
                fields.item_price_type = "watch_ad";
                // The price of an ad-funded item is the number of ads to watch: an item that costs
                // 3 ads reports "watch_ad" with value 3.
                fields.item_price_value = static_cast<float>(item.numberOfAdsCost);
                break;
            default:
                fields.item_price_type = "unknown";
                break;
        }
        // Success is tested first, so a failure reason left in a successful outcome has no effect.
        if (outcome.success) {
            auto event = std::make_shared<ShopItemPurchasedEvent>();
            // The cast limits the assignment to the shared base part; members the event adds
            // itself keep their defaults. The two other branches copy the same way.
            static_cast<ShopItemFields&>(*event) = fields;
            AddEvent("shop_item_purchased", EventType::shop, event);
        } else if (outcome.failureReason == TrackedPurchaseOutcome::CancelledByPlayer) {
            auto event = std::make_shared<ShopItemCancelledEvent>();
            static_cast<ShopItemFields&>(*event) = fields;
            AddEvent("shop_item_canceled", EventType::shop, event);
        } else {
            auto event = std::make_shared<ShopItemPurchaseFailedEvent>();
            static_cast<ShopItemFields&>(*event) = fields;
            // The first source that is set wins: the purchase manager's reason, then the result of
            // the purchase check, then the server's error. If a reason and a server error are both
            // present, only the reason is reported.
            if (outcome.failureReason)
                event->fail_reason = Lower(outcome.failureReasonName);
            else if (outcome.canPurchaseResultName)
                event->fail_reason = Lower(*outcome.canPurchaseResultName);
            else if (outcome.errorName)
                event->fail_reason = Lower(*outcome.errorName);
            else
                event->fail_reason = "unknown";
            AddEvent("shop_item_purchase_failed", EventType::shop, event);
        }
    });
}

// Sends one event per reward item, so a bundle listed twice is reported twice and an empty list
// sends nothing.
void TrackingManager::OnBundleItemsReceived(const TrackedRewardsShown& rewards) {
    Safely("a bundle contents event", [&] {
        const auto config = Config();
        const Models::BundleConfig* bundles = config ? config->bundleConfig.get() : nullptr;
        // The bag's own bundle id replaces the reward's only when there is a single reward. With
        // two or more, each event keeps its reward's id, since one bag id would make them all look
        // alike.
        const bool single = rewards.rewardBundleIds.size() == 1;
        for (const std::string& rewardBundleId : rewards.rewardBundleIds) {
            const std::string bundleId =
                single && rewards.bagBundleId ? *rewards.bagBundleId : rewardBundleId;
            // This type stands when the configuration is not loaded, the bundle is not in it, or
            // its details are absent or name no model. Otherwise the model name in lower case
            // replaces it.
            std::string type = "rookie";
            if (bundles != nullptr) {
                auto it = bundles->bundleModelsDict.find(bundleId);
                if (it != bundles->bundleModelsDict.end() && it->second.details &&
                    !it->second.details->model.empty())
                    type = Lower(it->second.details->model);
            }
            auto event = std::make_shared<BundleContentsReceivedEvent>();
            event->bundle_id = bundleId;
            event->bundle_type = type;
            event->bundle_provenience = Lower(rewards.provenienceName);
            AddEvent("bundle_contents_received", EventType::shop, event);
        }
    });
}

// The timer decides both the state and what the seconds mean. No timer gives "not_started" with
// the full unlock time; a timer with 90 seconds left gives "in_progress" with 90; one at 0 gives
// "ready_to_open" with 0.
void TrackingManager::OnBagUnlockedWithCurrency(const TrackedBagSpeedUp& bag) {
    Safely("a bag speed-up event", [&] {
        auto event = std::make_shared<BagSlotSpeedUpEvent>();
        event->bundle_id = bag.bundleId;
        event->gems_paid = bag.gemsPaid;
        if (!bag.hasTimer) {
            event->pending_state = "not_started";
            event->pending_timer_seconds = bag.unlockTimeInSeconds;
        } else {
            event->pending_state = bag.timerSecondsRemaining > 0 ? "in_progress" : "ready_to_open";
            event->pending_timer_seconds = bag.timerSecondsRemaining;
        }
        AddEvent("bag_slot_speedup", EventType::bags, event);
    });
}

// Translates the application's purchase object into the plain outcome and passes it on. The shop
// gate is not checked here but in OnShopItemPurchasedFinished.
void TrackingManager::OnShopItemPurchasedFinishedEvent(LocalPurchaseFinished* purchase) {
    if (purchase == nullptr) return;
    TrackedPurchaseOutcome outcome;
    // Borrowed, not owned: the pointer is good while `purchase` holds the item, which covers the
    // call below. The outcome must not be kept beyond it.
    outcome.shopItem = purchase->shopItem.get();
    outcome.shopOpenId = ShopVisit::CurrentId().value_or("");
    if (purchase->failureReason) {
        // The reason is kept both as a number, which is compared with CancelledByPlayer, and as a
        // name, which becomes the reported text.
        outcome.failureReason = static_cast<std::int32_t>(*purchase->failureReason);
        outcome.failureReasonName = PurchaseFailureReasonName(*purchase->failureReason);
    }
    // A purchase the server refused is no purchase, whatever the local step said.
    outcome.success = purchase->Granted();
    if (purchase->canPurchaseResult)
        outcome.canPurchaseResultName = CanPurchaseResultName(*purchase->canPurchaseResult);
    if (purchase->error) outcome.errorName = Online::Server::CustomResultCodeName(*purchase->error);
    OnShopItemPurchasedFinished(outcome);
}

// The reward list decides how many events follow. Options with a bag model but no multipleRewards
// leave it empty, so nothing is reported for them.
void TrackingManager::OnBundleItemsReceivedEvent(BagRewardsPopupOptions* options) {
    if (options == nullptr) return;
    TrackedRewardsShown rewards;
    if (options->multipleRewards)
        for (const Models::CurrencyRewardItem& item : options->multipleRewards->currencyRewards)
            rewards.rewardBundleIds.push_back(item.bundleId);
    if (options->bagModel) rewards.bagBundleId = options->bagModel->bundleId;
    rewards.provenienceName = BundleProvenienceName(options->provenience);
    OnBundleItemsReceived(rewards);
}

// Copies what the bag has and leaves defaults for the parts it lacks. Both the remaining time and
// the full unlock time are passed on; hasTimer later selects which one is reported.
void TrackingManager::OnBagUnlockedWithCurrencyEvent(BagData* bag) {
    if (bag == nullptr) return;
    TrackedBagSpeedUp speedUp;
    if (bag->bagModel) speedUp.bundleId = bag->bagModel->bundleId;
    if (bag->unlockCost) speedUp.gemsPaid = bag->unlockCost->value;
    speedUp.hasTimer = bag->timer != nullptr;
    if (bag->timer) speedUp.timerSecondsRemaining = bag->timer->SecondsRemaining();
    if (bag->unlockSettings) speedUp.unlockTimeInSeconds = bag->unlockSettings->unlockTimeInSeconds;
    OnBagUnlockedWithCurrency(speedUp);
}

// Reads the level from the saved profile and the costs and stats from the configuration, both
// looked up by the same id. If either source or either entry is missing, no event is sent.
void TrackingManager::OnCharacterUpgraded(std::string characterId) {
    Safely("a character upgrade event", [&] {
        const auto profile = Profile();
        const auto config = Config();
        if (!profile || !config || !config->charactersConfig) return;
        const auto save = profile->charactersProfile.charactersDict.find(characterId);
        const auto& models = config->charactersConfig->characterModelsDict;
        const auto model = models.find(characterId);
        // Both lookups must be checked before either iterator is read below.
        if (save == profile->charactersProfile.charactersDict.end() || model == models.end()) return;
        auto event = std::make_shared<CharacterUpgradeEvent>();
        event->character_id = save->second.charId;
        // The saved level is treated as the one already reached, so the notification has to come
        // after the profile holds the new level.
        FillUpgrade<Models::CharacterModel, CharacterModelExtensions>(*event, model->second,
                                                                      save->second.level, config.get());
        AddEvent("character_upgrade_action", EventType::character, event);
    });
}

// Works like the character handler, with the gear dictionaries and GearSaveExtensions supplying
// cost and stats. The item type comes from the configured model, the id and level from the
// player's save.
void TrackingManager::OnGearUpgraded(std::string gearId) {
    Safely("a gear upgrade event", [&] {
        const auto profile = Profile();
        const auto config = Config();
        if (!profile || !config || !config->gearConfig) return;
        const auto save = profile->gearProfile.gearDict.find(gearId);
        const auto& models = config->gearConfig->gearModelsDict;
        const auto model = models.find(gearId);
        if (save == profile->gearProfile.gearDict.end() || model == models.end()) return;
        auto event = std::make_shared<ItemUpgradeEvent>();
        event->item_id = save->second.gearId;
        event->item_type = GearTypeName(model->second.type);
        FillUpgrade<Models::GearModel, GearSaveExtensions>(*event, model->second, save->second.level,
                                                           config.get());
        AddEvent("character_upgrade_action", EventType::character, event);
    });
}

void TrackingManager::OnClaimCareerReward(Models::CareerReward* reward) {
    Safely("a career reward event", [&] {
        if (reward == nullptr) return;
        auto event = std::make_shared<ClaimCareerRewardEvent>();
        event->reward_threshold = reward->points;
        // The player's points are an extra: without a profile the event still goes out, with the
        // threshold and bundle id alone.
        if (const auto profile = Profile()) event->player_career_points = profile->arenaProfile.careerPoints;
        event->bundle_id = reward->bundleId;
        AddEvent("claim_career_reward", EventType::career, event);
    });
}

void TrackingManager::OnMessageClaimed(Models::Message* message) {
    Safely("an inbox claim event", [&] {
        if (message == nullptr) return;
        auto event = std::make_shared<InboxClaimMessageEvent>();
        event->message_id = message->id;
        event->message_type = Lower(message->type);
        // Only the first attachment is reported, however many the message has. The emptiness check
        // is required because front() on an empty list is undefined.
        if (!message->attachments.empty()) event->reward = message->attachments.front();
        AddEvent("inbox_claim_message", EventType::inbox, event);
    });
}

// Showing and completing a step share one event name; the state field tells them apart.
void TrackingManager::OnShowFtueStep(FtueStep step) {
    Safely("a tutorial event", [&] {
        auto event = std::make_shared<FTUEEvent>();
        event->ftue_step_id = tracking_rules::FtueStepId(step);
        event->state = "discovered";
        AddEvent("ftue_event", EventType::ftue, event);
    });
}

// Steps shown with text go through the same handler, so they give the same "discovered" event as
// steps shown without it.
void TrackingManager::OnShowFtueStepWithText(const FtueTextDescription* description) {
    if (description != nullptr) OnShowFtueStep(description->step);
}

void TrackingManager::OnStepCompleted(FtueStep step) {
    Safely("a tutorial event", [&] {
        auto event = std::make_shared<FTUEEvent>();
        event->ftue_step_id = tracking_rules::FtueStepId(step);
        event->state = "completed";
        // Completed steps are counted with the statistics, shown ones with the tutorial.
        AddEvent("ftue_event", EventType::stats, event);
    });
}

// Sends the step as its bare number, without the name lookup the other tutorial events use.
void TrackingManager::OnGameplayFtueStep(std::int32_t step) {
    Safely("an in-match tutorial event", [&] {
        auto event = std::make_shared<GameplayFtueEvent>();
        event->step = step;
        AddEvent("ftue_gameplay_event", EventType::stats, event);
    });
}
