#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/ui/MatchPanelOptions.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/hub/GameplayManagerHost.h"

namespace test_support {

// Starts a match from the menu the way the league card and the tournament screen do, without their fees and
// input blocks: the hub's match-making, whose end hands the model to the game scene only when the search
// completed, and the pre-match screen (panel LoadingMatchMenu) opened on the match being found. Null when
// the hub or the menu is missing.
inline std::shared_ptr<FreeKicksGameModeData> StartMatchFromMenu(Online::Server::Models::GameModeType mode,
                                                                 std::optional<std::string> league,
                                                                 float smoothInSeconds = 0.0f) {
    GameplayManagerHost* host = GameplayManagerHost::instance();
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (host == nullptr || menu == nullptr) return nullptr;
    auto match = std::make_shared<FreeKicksGameModeData>(mode, std::move(league));
    host->StartGameModeAndLoadEnviromentScene(
        match,
        [match] {
            const GameplayManagerHost* h = GameplayManagerHost::instance();
            if (!h || h->findMatchEndpointResultStatus() != GameplayManagerHost::FindMatchStatus::Completed)
                return;
            if (SceneTransitionOwnershipHandler* handOver = SceneTransitionOwnershipHandler::instance())
                handOver->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(match);
        },
        smoothInSeconds);
    auto options = std::make_shared<LoadingMatchMenuOptions>();
    options->gameModeData = match;
    menu->ShowPanel(UIPanel::LoadingMatchMenu, options);
    return match;
}

}  // namespace test_support
