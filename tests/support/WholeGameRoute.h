#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptedPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "frame/boot/RebootManager.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/RateUsPopupBehaviour.h"
#include "match/Initialiser.h"
#include "match/model/MatchRandom.h"
#include "match/model/MinigameGameModeData.h"
#include "match/shot/InputManager.h"
#include "match/ui/GameplayUIContainer.h"
#include "menus/battlepass/BattlePassDetailsBehaviour.h"
#include "menus/battlepass/BattlePassMenu.h"
#include "menus/battlepass/BattlePassRewardUiBehaviour.h"
#include "menus/battlepass/BattlePassTrackReward.h"
#include "menus/career/LeagueCarouselItem.h"
#include "menus/career/LeaguesMenuCarousel.h"
#include "menus/dailychallenges/DailyChallengeSingleUIPanel.h"
#include "menus/dailychallenges/DailyChallengesSlot.h"
#include "menus/events/EventMenu.h"
#include "menus/events/EventSubMenu.h"
#include "menus/events/EventSubMenuButton.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/missions/ActiveTaskInstanceBehaviour.h"
#include "menus/missions/MissionDetailsBehaviour.h"
#include "menus/missions/MissionInstanceBehaviour.h"
#include "menus/missions/MissionMenu.h"
#include "menus/tournaments/ActiveTournamentFooter.h"
#include "menus/tournaments/ActiveTournamentFooterAction.h"
#include "menus/tournaments/TournamentMenu.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/MissionManager.h"
#include "minigames/KickControllerMinigameBase.h"
#include "minigames/MinigameFtuePanel.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "minigames/ui/MinigamesEndGameUIPanel.h"
#include "online/IOnlineSession.h"
#include "online/models/MissionRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/TournamentRecords.h"
#include "online/session/AzureOnlineManager.h"
#include "standin/PlayerData.h"
#include "standin/Server.h"
#include "standin/State.h"
#include "support/MinigameSwipe.h"
#include "support/OpenPopups.h"

namespace test_support {

using Missions::MissionRewardFilterEnum;
using Online::Server::Models::GameProfile;
using Online::Server::Models::MissionInstance;
using Online::Server::Models::TaskSave;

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
        ASSERT_TRUE(go->activeInHierarchy())
            << go->name() << " of "
            << (go->transform()->parent() ? go->transform()->parent()->gameObject()->name() : "")
            << " is not on screen";
        auto* rect = engine::RectTransform::Ensure(go);
        rect->ForceUpdateRectTransforms();
        const auto corners = rect->GetWorldCorners();
        const engine::Vector2 at{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
        // The tap lands on the object itself, not on something drawn over it.
        if (const engine::EventSystem* events = engine::EventSystem::current()) {
            const std::vector<engine::RaycastResult> hits = events->RaycastAll(at);
            engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
            EXPECT_TRUE(top && top->transform()->IsChildOf(go->transform()))
                << "a tap on " << go->name() << " lands on " << (top ? top->name() : "nothing") << " of "
                << (top && top->transform()->parent() ? top->transform()->parent()->gameObject()->name()
                                                      : "");
        }
        engine::testing::InputScript input(Frames());
        input.Tap(at);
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

    // The whole route from the first start (the scripted player hired and the launch under way).
    void PlayTheWholeGame() {
        PastTheIntro();
        if (::testing::Test::HasFatalFailure()) return;
        GiveTheFirstTicket();
        CloseGreetings();
        // Up to the daily challenges' rating (60), past the tournament's (40).
        for (int match = 1; match <= 14 && BestRating() < 60; ++match) {
            PlayALeagueMatch(match);
            if (::testing::Test::HasFatalFailure()) return;
            CloseGreetings();
        }
        ASSERT_GE(BestRating(), 60) << "after " << leagueMatches << " league matches";
        JoinAndPlayATournament();
        if (::testing::Test::HasFatalFailure()) return;
        PlayADailyChallengeTier();
        if (::testing::Test::HasFatalFailure()) return;
        ClaimMissionTasksAndReward();
        if (::testing::Test::HasFatalFailure()) return;
        ClaimABattlePassReward();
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
        ASSERT_TRUE(RunUntil([] { return AtHome(); }));
        GoHome();
        if (::testing::Test::HasFailure()) return;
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
        if (number == 1) {
            Wait(45);  // past its pop-in; the versus stays some seconds
            Screen("04-loading-match");
        }
        ASSERT_TRUE(RunUntil(
            [] { return Initialiser::instance() && Initialiser::instance()->IsInitialzed(); }, 6000));
        if (number == 1) {
            Wait(300);
            Screen("05-league-match");
        }
        ASSERT_TRUE(RunUntil([] { return EndScreenShown(); }, 30000)) << "the match never ended";
        if (number == 1) {
            Wait(60);  // past its pop-in
            Screen("06-end-screen");
        }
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
    // Back to the home screen from a bottom-bar screen (the events screen, say) through the centre button.
    void GoHome() {
        // A sub-menu left open under a closed screen is closed from its own button, which brings the bar.
        if (Menu()->IsOpen(UIPanel::EventMenu) && Events())
            for (EventSubMenu* sub :
                 {Events()->tournamentSubMenu.Get(), Events()->dailyChallengesSubMenu.Get(),
                  Events()->battlePassSubMenu.Get()})
                if (sub && sub->isOpen) Tap(sub->container->transform()->Find("CloseButton")->gameObject());
        ASSERT_TRUE(RunUntil(
            [] {
                engine::GameObject* home = Find("Panels/BottomBar/Container/HomeEntry/TouchArea");
                return home && home->activeInHierarchy();
            },
            300))
            << "the bottom bar shows";
        if (Menu()->IsOpen(UIPanel::EventMenu)) {
            Tap(Find("Panels/BottomBar/Container/HomeEntry/TouchArea"));
            ASSERT_TRUE(RunUntil([] { return !Menu()->IsOpen(UIPanel::EventMenu); }, 300))
                << "home closes it";
            Wait(30);
        }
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
        Wait(60);
        for (EventSubMenu* sub : {Events()->tournamentSubMenu.Get(), Events()->dailyChallengesSubMenu.Get()})
            if (sub && sub->isOpen) Tap(sub->container->transform()->Find("CloseButton")->gameObject());
        Wait(30);
        ASSERT_TRUE(Events()->container->activeInHierarchy()) << "the events list shows";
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
        Wait(60);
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

    // The wallets of the game and of the stand-in, by currency.
    static std::map<std::string, std::int32_t> Amounts(
        const Online::Server::Models::InventoryProfile& inventory) {
        std::map<std::string, std::int32_t> amounts;
        for (const auto& [id, value] : inventory.currenciesDict) amounts[id] = value.value;
        return amounts;
    }
    void ExpectWalletsAgree(const char* after) {
        EXPECT_EQ(Amounts(ServerPlayer().game().inventoryProfile),
                  Amounts(IOnlineSession::Instance()->GameProfile()->inventoryProfile))
            << "the wallets after " << after;
    }

    static DailyChallengesManager* Daily() { return DailyChallengesManager::instance(); }
    static DailyChallengeSingleUIPanel* ChallengeScreen() {
        return Menu() ? Menu()->GetPanel<DailyChallengeSingleUIPanel>(UIPanel::DailyChallengeSingle)
                      : nullptr;
    }
    static KickControllerMinigameBase* MinigameKick() {
        Initialiser* initialiser = Initialiser::instance();
        return initialiser
                   ? dynamic_cast<KickControllerMinigameBase*>(initialiser->activeKickController.Get())
                   : nullptr;
    }
    static MinigamesEndGameUIPanel* MinigameEnd() {
        auto* panels = dynamic_cast<MinigameTargetsUIContainer*>(BaseUIContainer::instance());
        return panels ? dynamic_cast<MinigamesEndGameUIPanel*>(panels->endGame.Get()) : nullptr;
    }

    // The events screen's daily row, a challenge, its first tier's play, the minigame (one swipe, then the
    // points the rest would make), its end screen's continue and the challenge's screen again with the
    // reward in both wallets.
    void PlayADailyChallengeTier() {
        OpenEvents();
        if (::testing::Test::HasFailure()) return;
        ASSERT_TRUE(RunUntil([] { return Daily() && Daily()->IsLoaded && Daily()->AreChallengesActive(); }));
        EventMenu* events = Events();
        ASSERT_FALSE(events->dailyChallengesButton->lockedContainer->activeSelf()) << "unlocked at 60";
        Tap(events->dailyChallengesButton->gameObject());
        OpenTheFirstChallenge();
        ASSERT_TRUE(RunUntil([] { return ChallengeScreen() && ChallengeScreen()->challenge(); }))
            << "the challenge's screen opens";
        Wait(30);
        Screen("13-daily-challenge");
        const std::string challengeId = ChallengeScreen()->challenge()->model->id;
        engine::Transform* rows = ChallengeScreen()->listContainer.Get();
        ASSERT_GT(rows->childCount(), 0);
        auto* row = rows->GetChild(0)->gameObject()->GetComponent<DailyChallengesSlot>();
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->options()->PlayMode, ChallengePlayMode::Play) << "the first tier's first play is free";
        const std::map<std::string, std::int32_t> before = Amounts(ServerPlayer().game().inventoryProfile);
        const engine::Ref<MainMenuUIContainer> menu(Menu());
        // The minigame's swipes are the route's own.
        if (player) player->playLocalTurns = false;
        Tap(row->playButtonFree->gameObject());
        // A loadout short of the tier's stat: the warning's yes plays anyway.
        if (menu->IsOpen(UIPanel::NotEnoughStatsPopup))
            Tap(Find("Panels/NotEnoughStatsPopup/Container/YesButton"));
        ASSERT_TRUE(RunUntil([] { return MinigameKick() && MinigameKick()->minigameModel; }, 6000))
            << "the tier's play starts its minigame";
        const std::shared_ptr<MinigameGameModeData> model = MinigameKick()->minigameModel;
        Wait(60);
        Screen("14-minigame");
        Swipe(*model);
        if (::testing::Test::HasFailure()) return;
        model->score = model->targetScore;
        MinigameKick()->OpenEndGameMenu(true);
        ASSERT_TRUE(RunUntil([] {
            const MinigamesEndGameUIPanel* end = MinigameEnd();
            return end && end->continueButton->gameObject()->activeInHierarchy() &&
                   end->continueButton->transform()->localScale().x > 0.99f;
        })) << "the end screen shows";
        Screen("15-minigame-end-screen");
        Tap(MinigameEnd()->continueButton->gameObject());
        ASSERT_TRUE(RunUntil(
            [&] {
                return !menu && AtHome() && Menu()->IsOpen(UIPanel::DailyChallengeSingle) &&
                       ChallengeScreen() && ChallengeScreen()->challenge() && Daily()->PendingRewards.empty();
            },
            6000))
            << "continue goes back to the challenge's screen, which shows the reward";
        if (player) player->playLocalTurns = true;
        Wait(60);
        Screen("16-daily-challenge-after");
        EXPECT_EQ(ChallengeScreen()->challenge()->model->id, challengeId);
        EXPECT_NE(Amounts(ServerPlayer().game().inventoryProfile), before) << "the tier's reward";
        EXPECT_EQ(ServerPlayer().game().dailyChallengesProfile.LastChallengeId, challengeId);
        ExpectWalletsAgree("the daily challenge");
        Tap(Find("Panels/DailyChallengeSingle/Container/Bottom/CloseButton"));
    }

    // The daily sub-menu's first challenge. Until the sub-menu lists the challenges, the running challenge
    // opens as its row would.
    // The daily list's first running challenge row.
    void OpenTheFirstChallenge() {
        EventSubMenu* sub = Events()->dailyChallengesSubMenu.Get();
        ASSERT_TRUE(sub && sub->isOpen) << "the daily row opens the challenge list";
        for (EventSubMenuButton* row : sub->gameObject()->GetComponentsInChildren<EventSubMenuButton>())
            if (row->eventType == EventTourBattleType::DailyChallengeSingle && row->ChallengeId) {
                Tap(row->gameObject());
                return;
            }
        FAIL() << "the challenge list has a row";
    }

    static bool SwipeTaken() {
        const KickControllerMinigameBase* kick = MinigameKick();
        return kick && kick->kickEventData && kick->inputPanel && kick->inputPanel->processDrag &&
               !kick->IsKicking() && ShownTutorialButton() == nullptr;
    }
    static engine::GameObject* ShownTutorialButton() {
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
                for (MinigameFtuePanel* panel : root->GetComponentsInChildren<MinigameFtuePanel>())
                    if (panel->container && panel->container->activeInHierarchy())
                        if (engine::Transform* ok = panel->container->transform()->Find("Close"))
                            return ok->gameObject();
        return nullptr;
    }

    // One shot drawn from the ball to the goal through the scene's own input, the camera behind the ball.
    void Swipe(const MinigameGameModeData& model) {
        // A new player's first minigame explains the swipe first; its OK goes on.
        for (int i = 0; i < 600 && !SwipeTaken(); ++i) {
            if (engine::GameObject* ok = ShownTutorialButton()) {
                Wait(30);
                Tap(ok);
            } else {
                Wait(1);
            }
        }
        ASSERT_TRUE(RunUntil([] {
            const KickControllerMinigameBase* kick = MinigameKick();
            return kick && kick->kickEventData && kick->inputPanel && kick->inputPanel->processDrag &&
                   !kick->IsKicking();
        })) << "the minigame takes a swipe: "
            << (MinigameKick() ? 1 : 0) << (MinigameKick() && MinigameKick()->kickEventData ? 1 : 0)
            << (MinigameKick() && MinigameKick()->inputPanel ? 1 : 0)
            << (MinigameKick() && MinigameKick()->inputPanel && MinigameKick()->inputPanel->processDrag ? 1
                                                                                                        : 0)
            << (MinigameKick() && MinigameKick()->IsKicking() ? 1 : 0);
        Wait(5);
        ASSERT_TRUE(SwipeFromBallToGoal(Frames(), *MinigameKick()));
        framesRun += 22;
        ASSERT_TRUE(RunUntil([&model] { return model.currentShotCount == 1; })) << "the shot was registered";
    }

    static MissionManager* Missions() {
        GameplayManagerHost* host = GameplayManagerHost::instance();
        return host ? host->MissionManager() : nullptr;
    }
    // The stand-in's save of a task of the player's active mission of that model; null without one.
    static const TaskSave* SavedTask(const standin::PlayerData& server, const std::string& model,
                                     std::int32_t task) {
        for (const MissionInstance& mission : server.game().missionsProfile.activeMissionsList)
            if (mission.model && mission.model->id == model && mission.save)
                for (const TaskSave& save : mission.save->taskSaveList)
                    if (save.number == task) return &save;
        return nullptr;
    }
    static const MissionInstance* ServerMission(const standin::PlayerData& server, const std::string& model) {
        for (const MissionInstance& mission : server.game().missionsProfile.activeMissionsList)
            if (mission.model && mission.model->id == model) return &mission;
        return nullptr;
    }
    static bool TaskDone(const standin::PlayerData& server, const std::string& model, std::int32_t task) {
        const MissionInstance* mission = ServerMission(server, model);
        const TaskSave* save = SavedTask(server, model, task);
        if (mission == nullptr || save == nullptr) return false;
        auto found = mission->model->taskDictionary.find(task);
        return found != mission->model->taskDictionary.end() && save->progressValue >= found->second.value1;
    }

    // League matches from the carousel until the stand-in has the condition (at most `most` of them).
    void PlayLeagueMatchesUntil(const std::function<bool(const standin::PlayerData&)>& done, int most) {
        for (int i = 0; i < most && !done(ServerPlayer()); ++i) {
            PlayALeagueMatch(leagueMatches + 1);
            if (::testing::Test::HasFailure()) return;
            CloseGreetings();
        }
        ASSERT_TRUE(done(ServerPlayer())) << "after " << leagueMatches << " league matches";
    }

    static MissionMenu* MissionScreen() {
        return Menu() ? Menu()->GetPanel<MissionMenu>(UIPanel::MissionMenu) : nullptr;
    }
    static ActiveTaskInstanceBehaviour* TaskRow(MissionDetailsBehaviour* page, std::int32_t number) {
        for (const auto& row : page->tasks)
            if (TaskInstanceBehaviour* r = row.Get(); r && r->taskModel && r->taskModel->number == number)
                return dynamic_cast<ActiveTaskInstanceBehaviour*>(r);
        return nullptr;
    }
    void ClaimTask(MissionDetailsBehaviour* page, std::int32_t number) {
        ActiveTaskInstanceBehaviour* row = TaskRow(page, number);
        ASSERT_NE(row, nullptr) << "task " << number << " has a claim";
        ASSERT_TRUE(row->completedContainer->activeSelf()) << "task " << number << " shows as done";
        Tap(row->completedContainer->transform()->Find("ClaimButton")->gameObject());
        ASSERT_TRUE(RunUntil([page] { return !page->IsClaiming(); }));
        Wait(30);
        const standin::PlayerData server = ServerPlayer();
        const TaskSave* saved = SavedTask(server, "Mission_Daily_1", number);
        EXPECT_TRUE(saved && saved->claimed) << "the stand-in has task " << number << " claimed";
        CloseReveal();
    }
    // The reveal of a claimed reward, tapped through as a player does.
    void CloseReveal() {
        for (int i = 0; i < 20 && Menu()->IsOpen(UIPanel::BagRewardsPopup); ++i) {
            if (engine::GameObject* go = Find("Panels/BagRewardsPopup")) {
                auto* rect = engine::RectTransform::Ensure(go);
                const auto corners = rect->GetWorldCorners();
                engine::testing::InputScript input(Frames());
                input.Tap({(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f});
            }
            Wait(30);
        }
    }

    // The missions button, the daily page: the won match's task and the played matches' task claimed from
    // their rows, the second reaching the mission's first reward, on the stand-in as in the game.
    void ClaimMissionTasksAndReward() {
        PlayLeagueMatchesUntil(
            [](const standin::PlayerData& server) {
                return TaskDone(server, "Mission_Daily_1", 1) && TaskDone(server, "Mission_Daily_1", 2);
            },
            6);
        if (::testing::Test::HasFailure()) return;
        ASSERT_TRUE(RunUntil([] { return AtHome() && Missions() && Missions()->IsLoaded; }));
        engine::GameObject* button = Find("Panels/BelowTopBar/Container/Right/MissionsButton/Container");
        ASSERT_TRUE(button && button->activeInHierarchy()) << "the missions button shows";
        Tap(button);
        ASSERT_TRUE(RunUntil([] { return MissionScreen() && Menu()->IsOpen(UIPanel::MissionMenu); }));
        Wait(30);
        MissionDetailsBehaviour* daily = MissionScreen()->dailyMissionDetails.Get();
        if (!daily->gameObject()->activeSelf()) Tap(MissionScreen()->dailyHeaderInactive.Get());
        Screen("17-missions");
        ClaimTask(daily, 2);
        ClaimTask(daily, 1);
        if (::testing::Test::HasFailure()) return;
        Screen("18-missions-tasks-claimed");
        const standin::PlayerData server = ServerPlayer();
        const MissionInstance* mission = ServerMission(server, "Mission_Daily_1");
        ASSERT_NE(mission, nullptr);
        // The daily mission's rewards come with the task claim that reaches them.
        EXPECT_EQ(mission->save->claimedRewardList, std::vector<std::int32_t>{1}) << "the first reward";
        EXPECT_EQ(daily->missionInstanceUi->CurrentXp(), 30);
        CloseReveal();
        Screen("19-missions-reward-claimed");
        ExpectWalletsAgree("the mission reward");
        Tap(Find("Panels/MissionMenu/Container/CloseButton"));
    }

    static BattlePassMenu* PassScreen() {
        return Events() ? dynamic_cast<BattlePassMenu*>(Events()->battlePassSubMenu.Get()) : nullptr;
    }

    // The goals pass's first free reward: its first task (goals) done and counted in the pass's XP, then
    // the events screen's pass row and the reward's cell; the stand-in has it claimed and the wallets agree.
    void ClaimABattlePassReward() {
        const std::string pass = "Mission_BattlePass_Goals_S1";
        // Its first task asks 25 goals (a dozen matches more) and no screen claims a pass's tasks: the
        // stand-in has it done and counted, and the next match's reply brings that to the game.
        const std::string task = pass;
        EditServerPlayer([&task](standin::PlayerData& player) {
            for (MissionInstance& mission : player.game().missionsProfile.activeMissionsList)
                if (mission.model && mission.model->id == task && mission.save)
                    for (TaskSave& save : mission.save->taskSaveList)
                        if (save.number == 1) {
                            save.progressValue =
                                std::max(save.progressValue, mission.model->taskDictionary.at(1).value1);
                            save.claimed = true;
                        }
        });
        PlayALeagueMatch(leagueMatches + 1);
        if (::testing::Test::HasFailure()) return;
        CloseGreetings();

        OpenEvents();
        if (::testing::Test::HasFailure()) return;
        ASSERT_FALSE(Events()->battleButtons.empty()) << "the events screen lists the running pass";
        Tap(Events()->battleButtons.front()->gameObject());
        ASSERT_TRUE(RunUntil([] { return PassScreen() && PassScreen()->currentDetails; }))
            << "the pass shows";
        Wait(60);
        Screen("20-battle-pass");
        BattlePassDetailsBehaviour* details = PassScreen()->currentDetails.Get();
        auto row = details->rewardDictionaryByXp.find(100);
        ASSERT_NE(row, details->rewardDictionaryByXp.end());
        BattlePassTrackReward* cell = row->second->GetTrackReward(MissionRewardFilterEnum::Filter_None);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->state, BattlePassTrackReward::BattlePassRewardState::Unlocked_Enough_CanClaim);
        Tap(cell->gameObject());
        ASSERT_TRUE(RunUntil([] { return !PassScreen()->IsClaiming(); }));
        Wait(30);
        CloseReveal();
        EXPECT_EQ(details->rewardDictionaryByXp.find(100)
                      ->second->GetTrackReward(MissionRewardFilterEnum::Filter_None)
                      ->state,
                  BattlePassTrackReward::BattlePassRewardState::Claimed);
        const standin::PlayerData server = ServerPlayer();
        const MissionInstance* mission = ServerMission(server, pass);
        ASSERT_TRUE(mission && mission->save);
        EXPECT_EQ(mission->save->claimedRewardList, std::vector<std::int32_t>{1}) << "the free 100 XP reward";
        Screen("21-battle-pass-claimed");
        ExpectWalletsAgree("the pass reward");
    }

    // Changes the stand-in's copy of the signed-in player.
    void EditServerPlayer(const std::function<void(standin::PlayerData&)>& change) {
        const AzureOnlineManager* online = AzureOnlineManager::instance();
        ASSERT_TRUE(online && online->UserProfile());
        const std::string id = online->UserProfile()->azure_id;
        Standin().state().Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, id);
            ASSERT_NE(account, nullptr);
            std::optional<standin::PlayerData> data = standin::PlayerData::Load(*account);
            ASSERT_TRUE(data);
            change(*data);
            *account = data->Document();
        });
    }
    // Tickets come from missions, which the stand-in hands out at the first mission refresh (after a
    // tournament match): the new player gets the one ticket the week's cup asks, which the next match's
    // reply brings to the game.
    void GiveTheFirstTicket() {
        EditServerPlayer([](standin::PlayerData& player) {
            player.game().inventoryProfile.currenciesDict["Currency_Tournament_Ticket"].id =
                "Currency_Tournament_Ticket";
            player.game().inventoryProfile.currenciesDict["Currency_Tournament_Ticket"].value = 1;
        });
    }

    int leagueMatches = 0;

    engine::Ref<ScriptedPlayer> player;
    int framesRun = 0;
};

}  // namespace test_support
