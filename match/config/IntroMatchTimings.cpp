/*
 * Tells whether the current match is an intro match under the manager hub, looking the state up
 * afresh on every call.
 */
#include "match/config/IntroMatchTimings.h"

#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"

bool IntroMatchTimings::InEffect() {
    if (!MatchMetaLinks::Current().HubExists()) return false;
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser != nullptr && initialiser->gameModeData != nullptr &&
           initialiser->gameModeData->GameMode() == GameModeData::GameModeType::IntroMatch;
}
