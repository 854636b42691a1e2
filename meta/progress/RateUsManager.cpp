/*
 * Each entry into the main menu starts a routine that waits for the session, its configuration and
 * the cached profile, then decides whether to open the rating popup. The popup's callback hands
 * the stars to a second routine, which records a low answer at once and takes a high one through
 * the store's review first. Both ways end in RecordAnswer, which stamps the cached profile with
 * the time of asking. DaysSinceLastAsked reads that stamp at a later entry, so the two halves meet
 * only through the profile.
 */
#include "meta/progress/RateUsManager.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "frame/services/IInAppReview.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/RateUsPopupBehaviour.h"
#include "meta/progress/SessionCaches.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"

using session_caches::CachedGameProfile;
using session_caches::Sdk;

namespace {

using Online::Server::Models::GameProfile;

}  // namespace

void RateUsManager::OnAwake() {
    GlobalCallbacks::OnEnterMainMenu.Register<&RateUsManager::OnEnterMainMenu>(this);
    listening_ = true;
}

void RateUsManager::ResetInstance() {
    // Both a reset and the singleton's destruction come through here; the flag makes the second
    // call do nothing.
    if (listening_) GlobalCallbacks::OnEnterMainMenu.Unregister<&RateUsManager::OnEnterMainMenu>(this);
    listening_ = false;
}

void RateUsManager::OnSingletonDestroy() {
    ResetInstance();
}

void RateUsManager::OnEnterMainMenu() {
    if (check_.IsRunning()) return;
    // The reference can still lead to a popup that is on its way out, so its state is tested as
    // well as its presence.
    if (const RateUsPopupBehaviour* popup = popup_.Get();
        popup && popup->state() != BasePopup::State::Closing && popup->state() != BasePopup::State::Closed)
        return;
    check_ = StartRoutine(WaitForManagersAndCheck());
}

std::int64_t RateUsManager::DaysSinceLastAsked(std::int64_t lastRequestedRateUs) {
    try {
        const engine::DateTime asked = TimerUtility::ConvertToDateTime(lastRequestedRateUs);
        const engine::TimeSpan since = TimerUtility::CurrentTime() - asked;
        // Integer division drops the part day: 47 hours give 1, so a repeat of 2 days is reached
        // only at 48 hours.
        return since.Ticks() / engine::TimeSpan::TicksPerDay;
    } catch (const std::out_of_range&) {
        // The largest value passes the >= test against whatever number of days is configured.
        return std::numeric_limits<std::int64_t>::max();
    }
}

engine::Routine RateUsManager::WaitForManagersAndCheck() {
    const engine::WaitUntil sessionExists{[] { return IOnlineSession::Instance() != nullptr; }};
    co_await sessionExists;
    const engine::WaitUntil dataKnown{[] {
        const std::shared_ptr<AzureSdk> sdk = Sdk();
        return sdk && sdk->GameConfigCache() && CachedGameProfile();
    }};
    co_await dataKnown;
    // There is no wait between here and the last use of these pointers, so what the condition has
    // just proved still holds.
    const GameProfile* game = CachedGameProfile();
    const auto& config = Sdk()->GameConfigCache();
    const auto& rating = game->ratingProfile;
    // With 3 wins and 7 days configured, a player with 3 league wins who was asked 6 days and 23
    // hours ago is not asked: the wins pass, but 6 >= 7 fails.
    const bool ask =
        isLastGameWin && rating.hasRatedGame != 1 &&
        game->statisticsProfile.leagueMatchesWon >= config->generalConfig.NumberWinsBeforeFirstRateUs &&
        DaysSinceLastAsked(rating.lastRequestedRateUs) >= config->generalConfig.RepeatRateUsInDays;
    if (!ask) co_return;
    PopupFactory* factory = PopupFactory::instance();
    if (!factory) co_return;
    // The answer can come after the manager is gone, so the callback holds a reference it can test
    // instead of a bare this.
    const engine::Ref<RateUsManager> self(this);
    PopupFactory::IntCallback answered = [self](int stars) {
        if (RateUsManager* manager = self.Get())
            manager->StartRoutine(manager->ShowRatingPopupAndroid(stars));
    };
    popup_ = engine::Ref<RateUsPopupBehaviour>(factory->ShowRateUs(std::move(answered)));
}

void RateUsManager::RecordAnswer(int stars, int rated, bool keepLocally) {
    const std::int64_t now = TimerUtility::CurrentTs();
    if (const std::shared_ptr<AzureSdk> sdk = Sdk()) {
        auto sending = sdk->TrackRateGame(stars, rated, now);
        (void)sending;
    }
    GameProfile* game = CachedGameProfile();
    if (!game) return;
    if (keepLocally) {
        game->ratingProfile.localRating = stars;
        game->ratingProfile.hasRatedGame = rated;
    }
    // Moved for every answer, also when the rating itself is not kept, because the check measures
    // its days from here.
    game->ratingProfile.lastRequestedRateUs = now;
}

engine::Routine RateUsManager::ShowRatingPopupAndroid(int ratedStars) {
    // Three stars end here and four go on. The recorded 1 makes the check's hasRatedGame test
    // refuse later prompts.
    if (ratedStars <= 3) {
        RecordAnswer(ratedStars, 1, true);
        co_return;
    }
    // Shared with the store's callbacks, which may come after this routine has gone.
    struct Flow {
        bool requested = false;
        bool launched = false;
        std::string requestError;
        std::string launchError;
        std::shared_ptr<ReviewFlowDescription> description;
    };
    const auto flow = std::make_shared<Flow>();
    IInAppReview::Request(
        [flow](const std::string& error, std::shared_ptr<ReviewFlowDescription> description) {
            flow->requestError = error;
            flow->description = std::move(description);
            // Raised last, so the waiting routine finds the error and the description in place
            // once it sees the flag.
            flow->requested = true;
        });
    const engine::WaitUntil requestEnded{[flow] { return flow->requested; }};
    co_await requestEnded;
    if (!flow->requestError.empty()) {
        engine::Log::Warning("The store's review could not be requested: " + flow->requestError);
        // The rating record keeps its answer; only the time of asking moves on.
        RecordAnswer(ratedStars, 0, false);
        co_return;
    }
    IInAppReview::Launch(flow->description, [flow](const std::string& error) {
        flow->launchError = error;
        flow->launched = true;
    });
    const engine::WaitUntil launchEnded{[flow] { return flow->launched; }};
    co_await launchEnded;
    // A failed launch keeps the stars but records 0, so the player may be asked again after the
    // configured days.
    RecordAnswer(ratedStars, flow->launchError.empty() ? 1 : 0, true);
}
