#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/ShotResultData.h"
#include "meta/hub/GameplayManagerHost.h"

namespace test_support {

// Steps frames until the condition holds; false when it never did.
using RunUntilFn = std::function<bool(const std::function<bool()>&)>;

// A league match of the signed-in player found through the manager hub and played to its end, kick by kick
// ('G' a goal, anything else a miss, the local player first in each round), then reported; true once the
// server's reply is in.
inline bool PlayLeagueMatch(const RunUntilFn& runUntil, const std::string& local, const std::string& opponent,
                            const std::string& league = "League_1") {
    GameplayManagerHost* host = GameplayManagerHost::instance();
    if (host == nullptr) return false;
    auto match =
        std::make_shared<FreeKicksGameModeData>(Online::Server::Models::GameModeType::FreeKicks, league);
    bool found = false;
    host->StartGameModeAndLoadEnviromentScene(
        match, [&] { found = true; }, 0.0f);
    if (!runUntil([&] { return found; }) || !match->ServerMatchId) return false;
    for (std::size_t round = 0; round < std::max(local.size(), opponent.size()); ++round) {
        for (const std::string* kicks : {&local, &opponent}) {
            if (round >= kicks->size()) continue;
            ShotResultData shot;
            shot.player = match->CurrentPlayerTurn();
            shot.round = match->CurrentRound();
            shot.shotResult = (*kicks)[round] == 'G' ? Online::Server::Models::ShotResult::Goal
                                                     : Online::Server::Models::ShotResult::Miss;
            match->RegisterResult(shot);
        }
    }
    int replies = 0;
    const auto listener = EmptyVoidDelegate::Callback::Keyed(&replies, [&] { ++replies; });
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Register(listener);
    MatchMetaLinks::Current().OnLeagueGameFinishedAsync(match);
    const bool replied = runUntil([&] { return replies > 0; });
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.Unregister(listener);
    return replied;
}

}  // namespace test_support
