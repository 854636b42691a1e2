/*
 * Keeps one installed set of links and falls back to a do-nothing default, so callers of Current
 * need no null check.
 */
#include "minigames/MinigameMetaLinks.h"

#include <utility>

namespace {

std::shared_ptr<MinigameMetaLinks>& Installed() {
    static std::shared_ptr<MinigameMetaLinks> links;
    return links;
}

}  // namespace

engine::Task<bool> MinigameMetaLinks::StartMinigameAsync(GameModeType gameType, PaymentType paymentType,
                                                         MinigameTier tier) {
    (void)gameType;
    (void)paymentType;
    (void)tier;
    co_return false;
}

// Gives the caller no ownership: a later Install can destroy the object behind the returned
// reference.
MinigameMetaLinks& MinigameMetaLinks::Current() {
    static MinigameMetaLinks none;
    MinigameMetaLinks* installed = Installed().get();
    return installed ? *installed : none;
}

void MinigameMetaLinks::Install(std::shared_ptr<MinigameMetaLinks> links) {
    Installed() = std::move(links);
}
