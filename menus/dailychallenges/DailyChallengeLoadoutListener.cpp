/*
 * Drops the held subscription before taking the new one, so a replaced callback does not linger.
 */
#include "menus/dailychallenges/DailyChallengeLoadoutListener.h"

#include <utility>

#include "match/MatchMetaLinks.h"

void DailyChallengeLoadoutListener::Listen(std::function<void()> onChange) {
    subscription_.Reset();
    subscription_ = MatchMetaLinks::Current().SubscribeLoadoutChanged(std::move(onChange));
}
