#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptedPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "frame/boot/RebootManager.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/RateUsPopupBehaviour.h"
#include "match/Initialiser.h"
#include "match/model/MatchRandom.h"
#include "match/ui/GameplayUIContainer.h"
#include "menus/competition/ActiveTournamentFooter.h"
#include "menus/competition/ActiveTournamentFooterAction.h"
#include "menus/competition/EventMenu.h"
#include "menus/competition/EventSubMenu.h"
#include "menus/competition/LeagueCarouselItem.h"
#include "menus/competition/LeaguesMenuCarousel.h"
#include "menus/competition/TournamentMenu.h"
#include "menus/shell/MainMenuUIContainer.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "online/models/TournamentRecords.h"
#include "online/session/AzureOnlineManager.h"
#include "standin/PlayerData.h"
#include "standin/Server.h"
#include "standin/State.h"
#include "support/OpenPopups.h"

namespace test_support {

using Online::Server::Models::GameProfile;

// A new player's whole game played from the menu as a player would, through the screens' buttons, on a
// driven clock: the intro, league matches from the carousel, a tournament, a daily challenge tier, a
// battle-pass reward and a mission task and reward. The runner (headless test or window test) gives the
// frames, the stand-in and, where it can, pictures of the screens; after each step the route checks that the
// stand-in agrees with what the game shows.
class WholeGameRoute {
public:
    virtual ~WholeGameRoute() = default;

    // One frame with the worker jobs come back.
    virtual void Step() = 0;
    virtual engine::testing::Harness& Frames() = 0;
    virtual standin::Server& Standin() = 0;
    // A named point of the route where a main screen shows; the window runner takes its picture.
    virtual void Screen(const std::string&) {}

    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
            ++framesRun;
        }
        return condition();
    }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            ++framesRun;
        }
    }

    // A tap at the middle of the object on screen, through the hit test, then half a second.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name() << " is not on screen";
        auto* rect = engine::RectTransform::Ensure(go);
        rect->ForceUpdateRectTransforms();
        const auto corners = rect->GetWorldCorners();
        engine::testing::InputScript input(Frames());
        input.Tap({(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f});
        framesRun += 2;
        Wait(30);
    }

    static MainMenuUIContainer* Menu() { return MainMenuUIContainer::Menu(); }
    static bool AtHome() {
        MainMenuUIContainer* menu = Menu();
        return menu != nullptr && !RebootManager::isReboot && !menu->IsShowingStartingPanels();
    }
    static engine::GameObject* Find(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("MenuUI");
        engine::Transform* found = root ? root->transform()->Find(path) : nullptr;
        return found ? found->gameObject() : nullptr;
    }

    // The scripted player who plays every match's local side and taps the end screens' continue; the
    // matches draw from one seed.
    void HireThePlayer(std::uint32_t seed) {
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(seed));
        engine::GameObject* go = engine::GameObject::Create("Autoplay");
        go->SetActive(false);
        auto* scripted = go->AddComponent<ScriptedPlayer>();
        scripted->seed = seed;
        scripted->pressContinueAtEnd = true;
        go->SetActive(true);
        engine::DontDestroyOnLoad(go);
        player = engine::Ref<ScriptedPlayer>(scripted);
    }
    void LetThePlayerGo() {
        if (player) engine::DestroyImmediate(player->gameObject());
        MatchRandom::SetSeedSource(nullptr);
    }

    // The signed-in player as the stand-in holds them.
    standin::PlayerData ServerPlayer() {
        const AzureOnlineManager* online = AzureOnlineManager::instance();
        const std::string id =
            online && online->UserProfile() ? online->UserProfile()->azure_id : std::string();
        return Standin().state().Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, id);
            std::optional<standin::PlayerData> data =
                account ? standin::PlayerData::Load(*account) : std::optional<standin::PlayerData>();
            EXPECT_TRUE(data) << "the stand-in has the player " << id;
            return data ? *data : standin::PlayerData{};
        });
    }

    // ---- The steps ----

    // The first start: the intro match played by the scripted player, its end screen's continue, the menu.
    void PastTheIntro() {
        ASSERT_TRUE(
            RunUntil([] { return Initialiser::instance() && Initialiser::instance()->IsInitialzed(); }, 6000))
            << "the intro match never started";
        Wait(240);
        Screen("01-intro-match");
        ASSERT_TRUE(RunUntil([] { return AtHome(); }, 30000)) << "the intro never ended at the menu";
        Wait(60);
        Screen("02-home");
        EXPECT_TRUE(ServerPlayer().game().ftueProfile.introMatchPlayed) << "the stand-in marks the intro";
    }

    static LeaguesMenuCarousel* Carousel() {
        return Menu() ? Menu()->GetPanel<LeaguesMenuCarousel>(UIPanel::LeaguesMenuCarousel) : nullptr;
    }
    static std::int64_t BestRating() {
        return IOnlineSession::Instance()->GameProfile()->arenaProfile.maxCareerPoints;
    }

    // From the home screen: the play button, the carousel's most advanced league's play, the loading
    // screen, the match, the end screen's continue and the menu again; the stand-in's rating is the game's.
    void PlayALeagueMatch(int number) {
        ASSERT_TRUE(AtHome());
        Tap(Find("Panels/BottomBar/Container/HomeEntry/TouchArea"));
        ASSERT_TRUE(RunUntil([] {
            return Carousel() && Carousel()->isActiveAndEnabled() && !Carousel()->IsInitRunning() &&
                   !Carousel()->instantiatedCarouselItems.empty();
        })) << "the play button opens the carousel";
        Wait(30);
        if (number == 1) Screen("03-league-carousel");
        LeaguesMenuCarousel* carousel = Carousel();
        const int at = std::max(carousel->mostAdvancedElement, 0);
        ASSERT_LT(at, static_cast<int>(carousel->instantiatedCarouselItems.size()));
        LeagueCarouselItem* item = carousel->instantiatedCarouselItems[at].Get();
        ASSERT_NE(item, nullptr);
        const engine::Ref<MainMenuUIContainer> menu(Menu());
        Tap(item->playButtonRef->gameObject());
        ASSERT_TRUE(RunUntil([&] { return !menu || menu->IsOpen(UIPanel::LoadingMatchMenu); }, 120))
            << "the league's play opens the loading screen";
        if (number == 1) Screen("04-loading-match");
        ASSERT_TRUE(RunUntil(
            [] { return Initialiser::instance() && Initialiser::instance()->IsInitialzed(); }, 6000));
        if (number == 1) {
            Wait(300);
            Screen("05-league-match");
        }
        ASSERT_TRUE(RunUntil([] { return EndScreenShown(); }, 30000)) << "the match never ended";
        if (number == 1) Screen("06-end-screen");
        ASSERT_TRUE(RunUntil([&] { return !menu && AtHome(); }, 6000)) << "continue goes back to the menu";
        Wait(60);
        const GameProfile& game = *IOnlineSession::Instance()->GameProfile();
        const standin::PlayerData server = ServerPlayer();
        EXPECT_EQ(server.game().arenaProfile.careerPoints, game.arenaProfile.careerPoints);
        EXPECT_EQ(server.game().arenaProfile.maxCareerPoints, game.arenaProfile.maxCareerPoints);
        ++leagueMatches;
        std::printf("[whole game] league match %d: career rating %lld, best %lld\n", number,
                    static_cast<long long>(game.arenaProfile.careerPoints),
                    static_cast<long long>(game.arenaProfile.maxCareerPoints));
    }
    static bool EndScreenShown() {
        auto* ui = dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance());
        return ui && (ui->IsOpen(UIPanel::EndGame) || ui->IsOpen(UIPanel::TournamentEndGame));
    }

    // Closes what the menu greets a player with (the shop's offer, the period's standings).
    void CloseGreetings() {
        Wait(30);
        for (MainMenuTriggeredBundlePopup* offer : OpenPopups<MainMenuTriggeredBundlePopup>())
            offer->DisableObject();
        // "Later", as a player in a hurry answers.
        for (RateUsPopupBehaviour* rate : OpenPopups<RateUsPopupBehaviour>())
            if (rate->noAction) Tap(rate->noAction->gameObject());
        Wait(30);
    }

    static EventMenu* Events() {
        engine::GameObject* go = Find("Panels/EventMenu");
        return go ? go->GetComponent<EventMenu>() : nullptr;
    }
    static TournamentMenu* Tournament() {
        EventMenu* events = Events();
        return events ? dynamic_cast<TournamentMenu*>(events->tournamentSubMenu.Get()) : nullptr;
    }
    static TournamentManager* Tournaments() {
        GameplayManagerHost* host = GameplayManagerHost::instance();
        return host ? host->TournamentManager() : nullptr;
    }

    // The events screen from the bottom bar's button (or as it is, when it shows), with no sub-menu over it.
    void OpenEvents() {
        ASSERT_TRUE(RunUntil([] { return AtHome(); }));
        if (!Menu()->IsOpen(UIPanel::EventMenu))
            Tap(Find("Panels/BottomBar/Container/EventsEntry/TouchArea"));
        ASSERT_TRUE(RunUntil([] { return Events() && Events()->registeredForCallbacks; }))
            << "the events button opens the events screen";
        for (EventSubMenu* sub : {Events()->tournamentSubMenu.Get(), Events()->dailyChallengesSubMenu.Get()})
            if (sub && sub->isOpen) Tap(sub->container->transform()->Find("CloseButton")->gameObject());
        Wait(30);
    }

    // The events screen's tournament row, the footer's join, then its play: the match and its end screen's
    // continue bring the tournament back with one match played, on the stand-in as in the game.
    void JoinAndPlayATournament() {
        OpenEvents();
        if (::testing::Test::HasFailure()) return;
        Screen("07-events");
        ASSERT_TRUE(RunUntil([] { return Tournaments() && Tournaments()->IsLoaded(); }));
        Tap(Events()->tournamentButton->gameObject());
        ASSERT_TRUE(RunUntil([] { return Tournament() && Tournament()->isOpen && Tournament()->tournament; }))
            << "the tournament row opens the tournament";
        Wait(30);
        Screen("08-tournament-join");
        ActiveTournamentFooter* footer = FooterOf(Tournament());
        ASSERT_NE(footer, nullptr);
        engine::GameObject* join = nullptr;
        for (ActiveTournamentFooterAction* action :
             {footer->ftueJoinContainer.Get(), footer->joinContainer.Get()})
            if (action && action->gameObject()->activeInHierarchy()) join = action->gameObject();
        ASSERT_NE(join, nullptr) << "a new player may join the week's cup";
        Tap(join);
        ASSERT_TRUE(RunUntil([] {
            return !Tournament()->IsJoinRunning() &&
                   Tournaments()->CurrentState() == TournamentManager::EventState::StateInRound;
        })) << "the join puts the player in the round";
        const std::string id = Tournaments()->CurrentTournament()->id;
        {
            standin::PlayerData server = ServerPlayer();
            EXPECT_TRUE(server.Side("tournaments").contains(id)) << "the stand-in registered the player";
        }
        Wait(30);
        Screen("09-tournament-play");
        ASSERT_TRUE(footer->playContainer && footer->playContainer->gameObject()->activeInHierarchy());
        const engine::Ref<MainMenuUIContainer> menu(Menu());
        Tap(footer->playContainer->gameObject());
        ASSERT_TRUE(
            RunUntil([] { return Initialiser::instance() && Initialiser::instance()->IsInitialzed(); }, 6000))
            << "play starts the tournament match";
        Wait(300);
        Screen("10-tournament-match");
        ASSERT_TRUE(RunUntil([] { return EndScreenShown(); }, 30000)) << "the match never ended";
        Screen("11-tournament-end-screen");
        ASSERT_TRUE(RunUntil([&] { return !menu && AtHome() && Tournament() && Tournament()->isOpen; }, 6000))
            << "continue goes back to the tournament";
        Wait(60);
        Screen("12-tournament-after-match");
        const TournamentManager::UserTournamentInfo* info = Tournaments()->CurrentTournamentInfo();
        ASSERT_TRUE(info && !info->rounds.empty());
        EXPECT_EQ(info->rounds[0].matchesCount, 1);
        standin::PlayerData server = ServerPlayer();
        EXPECT_EQ(server.Side("tournaments")[id]["rounds"][0].value("matches", 0), 1);
    }
    static ActiveTournamentFooter* FooterOf(TournamentMenu* menu) {
        if (menu == nullptr) return nullptr;
        auto footers = menu->gameObject()->GetComponentsInChildren<ActiveTournamentFooter>();
        return footers.empty() ? nullptr : footers.front();
    }

    int leagueMatches = 0;

    engine::Ref<ScriptedPlayer> player;
    int framesRun = 0;
};

}  // namespace test_support
