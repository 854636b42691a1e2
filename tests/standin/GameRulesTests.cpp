// The stand-in's refusals and the rules that need more than one request: a refusal changes nothing, a
// retried purchase grants once, the same seed and clock draw the same rewards, and the game's progress
// survives a restart with a state file.
#include <algorithm>

#include "CatalogueTestSupport.h"
#include "online/models/InboxRecords.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/MissionRecords.h"
#include "online/models/RequestRecords.h"
#include "online/models/TournamentRecords.h"
#include "standin/Fixtures.h"
#include "standin/routes/Opponents.h"

using namespace standin_test;
using namespace Online::Server::Models;
using Online::Server::UserTournamentsInfo;

namespace {

// The date in the id is a Monday. The tests' clock starts on the Wednesday of that week, so two
// days later is the Friday on which the final opens.
const char* kWeeklyCup = "Tournament_Weekly_2025_02_24";

template <json::Record T>
T Parsed(const engine::HttpResponse& response) {
    // A body that does not parse is recorded as a failure, but the test goes on with a default
    // record. Callers can therefore read fields at once without meeting an empty optional.
    std::optional<T> parsed = json::Parse<T>(response.body);
    EXPECT_TRUE(parsed) << response.body;
    return parsed ? *parsed : T{};
}

// Slot bags and free bags are claimed with the same request type; the route decides which of the
// two is searched.
ClaimBagRequest Bag(const std::string& id) {
    ClaimBagRequest request;
    request.bagId = id;
    return request;
}

TournamentIdRequest Tournament(const std::string& id) {
    TournamentIdRequest request;
    request.tournamentId = id;
    return request;
}

void Join(CatalogueTest& t) {
    // The fixture's player is refused with 7005 as too low for tournaments, so the career points
    // go up before the registration.
    t.Edit([](GameProfile& g) { g.arenaProfile.maxCareerPoints = 40; });
    // A failed ASSERT leaves only this helper, not the test that called it. RefusalTest looks at
    // HasFatalFailure after the preparation for that reason.
    ASSERT_EQ(t.SendRecord("/server/register-user-on-tournament", Tournament(kWeeklyCup)).status, 200);
}

// The report of the match kept in the row's note, changed by `edit`.
LeagueMatchFinishedRequest NotedReport(CatalogueTest& t, bool win,
                                       const std::function<void(LeagueMatchFinishedRequest&)>& edit) {
    // The note is read without a check, so NoteLeagueMatch must have run first. The report starts
    // out in agreement with `win`, and `edit` then breaks just the point a row is about.
    LeagueMatchFinishedRequest report = t.LeagueReport(*json::Parse<FindMatchResponse>(t.note), win);
    edit(report);
    return report;
}

// A row's two steps share no variables, so the found match travels in the note as JSON. The call
// then reports that very match instead of asking for a new one.
void NoteLeagueMatch(CatalogueTest& t) {
    t.note = json::Write(t.FindLeagueMatch());
}

// A free play of the accuracy challenge's first tier (target 4).
StartMinigameRequest AccuracyPlay() {
    // The payment is left at its default, which the server counts as a free play. The row for
    // used-up free plays depends on that.
    StartMinigameRequest start;
    start.ChallengeId = "DC_Accuracy";
    start.GameType = GameModeType::Minigame_Targets;
    start.Tier = MinigameTier::Tier1;
    return start;
}

// That play running, for a player who may play the challenges.
void StartAccuracyPlay(CatalogueTest& t) {
    t.Edit([](GameProfile& g) { g.arenaProfile.maxCareerPoints = 60; });
    ASSERT_EQ(t.SendRecord("/game/start-minigame", AccuracyPlay()).status, 200);
}

// Each mode has its own score field. Against the target of 4, (true, 3) and (false, 4) contradict
// the result, while (true, 0, 4) puts the score in a field this play does not use.
EndMinigameRequest MinigameEnd(bool win, std::int32_t accuracy, std::int32_t curve = 0) {
    EndMinigameRequest end;
    end.Win = win;
    end.ScoreAccuracy = accuracy;
    end.ScoreCurve = curve;
    return end;
}

// A tournament match waiting, its bot id in the row's note.
void WaitingTournamentMatch(CatalogueTest& t) {
    Join(t);
    const auto info =
        json::Parse<UserTournamentsInfo>(t.SendRecord("/server/request-match", Tournament(kWeeklyCup)).body);
    // The answer covers the player's tournaments by id, and the new match sits under the cup. A
    // missing cup makes at() throw, which also fails the test.
    ASSERT_TRUE(info && info->tournaments.at(kWeeklyCup).currentMatch);
    // player2 is the opponent the server issued. TournamentReport sends it back as the second
    // result, and any other id there is refused with 6003.
    t.note = info->tournaments.at(kWeeklyCup).currentMatch->player2;
}

// A tournament report with its match data: the player first, the noted bot second.
TournamentMatchEnd TournamentReport(CatalogueTest& t, std::vector<bool> mine, std::vector<bool> theirs,
                                    std::int32_t scored, std::int32_t conceded, std::int32_t shots) {
    // Goals and shots are passed apart from the strikes, so a caller can make them agree or
    // contradict each other.
    TournamentMatchEnd end;
    end.tournamentId = kWeeklyCup;
    end.pointsScored = scored;
    end.pointsConceded = conceded;
    end.shots = shots;
    end.metadata = std::make_shared<MatchData>();
    end.metadata->strikeCount = 5;
    end.metadata->gameModeType = GameModeType::Tournament;
    PlayerResult me;
    me.playerId = t.player.accountId;
    me.strikeResults = std::move(mine);
    PlayerResult bot;
    bot.playerId = t.note;
    bot.strikeResults = std::move(theirs);
    // The order matters: the server judges the first result as the player's strikes and the second
    // as the opponent's.
    end.metadata->playerResults = std::vector<PlayerResult>{me, bot};
    end.metadata->localPlayerAcuracyData = std::make_shared<AccuracyData>();
    return end;
}

// The waiting tournament match reported won 3-1 in four rounds, with that many shots.
engine::HttpResponse EndWonThreeOne(CatalogueTest& t, std::int32_t shots) {
    // The first list holds 3 goals in 4 strikes and the second 1 goal, matching the 3 and 1 that
    // are sent. Only `shots` is left to the caller: 4 agrees with the strikes, 5 does not.
    return t.SendRecord("/server/end-tournament-match",
                        TournamentReport(t, {true, true, false, true}, {false, true, false}, 3, 1, shots));
}

// One refusal. `prepare` brings the fixture's player into the needed state and may change the
// profile, since it runs before the snapshot; `call` makes the request that must be refused.
// `code` is the result code in the body and `status` the HTTP status. Ids the server does not know
// get 400 in these rows, while a lack of currency or a timer still running gets 409.
struct RefusalRow {
    std::string name;
    std::function<void(CatalogueTest&)> prepare;  // may be empty
    std::function<engine::HttpResponse(CatalogueTest&)> call;
    int code;
    int status;
};

// The rows are built when the tests are registered, before any fixture exists. The lambdas
// therefore capture nothing and get the running test as their argument. Each name becomes part of
// a test name, so it must be unique and made of letters, digits or underscores.
std::vector<RefusalRow> Refusals() {
    std::vector<RefusalRow> rows;
    // The fixture already has bag-slot-0001 unlocking, so finishing it is a valid request and only
    // the two gems fall short.
    rows.push_back(
        {"NotEnoughGemsToFinishAnUnlock",
         [](CatalogueTest& t) { t.Edit([](GameProfile& g) { CatalogueTest::Set(g, "Currency_Gems", 2); }); },
         [](CatalogueTest& t) {
             FinishBagUnlockWithCurrencyRequest request;
             request.bagId = "bag-slot-0001";
             return t.SendRecord("/game/finish-bag-unlock", request);
         },
         5103, 409});
    // The edit stocks the shards along with the gold, so that the gold is the part of the cost
    // that cannot be met.
    rows.push_back({"NotEnoughGoldToUpgrade",
                    [](CatalogueTest& t) {
                        t.Edit([](GameProfile& g) {
                            CatalogueTest::Set(g, "Currency_Gold", 499);
                            CatalogueTest::Set(g, "Currency_Shard_Male_Human", 45);
                        });
                    },
                    [](CatalogueTest& t) {
                        UpgradeCharacterRequest request;
                        request.character_id = "Male_Human";
                        return t.SendRecord("/game/upgrade-character", request);
                    },
                    5103, 409});
    // The gear is owned and known, so the answer is 5104 for the last level and not a complaint
    // about the id.
    rows.push_back({"StarterGearIsAtItsLastLevel", nullptr,
                    [](CatalogueTest& t) {
                        UpgradeGearRequest request;
                        request.gear_id = "Item_Gear_Ball_Starter";
                        return t.SendRecord("/game/upgrade-gear", request);
                    },
                    5104, 409});
    // The fixture's player has taken this reward already and has not reached the one in the next
    // row. Both rows can do without a preparation, and the codes tell the two reasons apart.
    rows.push_back({"ArenaRewardClaimedBefore", nullptr,
                    [](CatalogueTest& t) {
                        ClaimArenaRewardRequest request;
                        request.arenaRewardId = "Career_1_Reward_10";
                        return t.SendRecord("/game/claim-arena-reward", request);
                    },
                    5507, 409});
    rows.push_back({"ArenaRewardOutOfReach", nullptr,
                    [](CatalogueTest& t) {
                        ClaimArenaRewardRequest request;
                        request.arenaRewardId = "Career_2_Reward_60";
                        return t.SendRecord("/game/claim-arena-reward", request);
                    },
                    1105, 409});
    rows.push_back({"LeagueRewardClaimedTwice",
                    [](CatalogueTest& t) {
                        // The points put the completion reward within reach. The first claim must
                        // then succeed, because a second claim after a failed first one would be
                        // refused for another reason.
                        t.Edit([](GameProfile& g) {
                            g.leagueProfile.leagueProgressDict["League_1"].maxLeaguePoints = 100;
                        });
                        ClaimLeagueCompletionRewardRequest request;
                        request.leagueId = "League_1";
                        ASSERT_EQ(t.SendRecord("/game/claim-league-completion-reward", request).status, 200);
                    },
                    [](CatalogueTest& t) {
                        ClaimLeagueCompletionRewardRequest request;
                        request.leagueId = "League_1";
                        return t.SendRecord("/game/claim-league-completion-reward", request);
                    },
                    1107, 409});
    // Task 1 is already claimed and task 3 in the next row is not done yet. The server gives both
    // the same code, so a client cannot tell them apart by it.
    rows.push_back({"MissionTaskClaimedBefore", nullptr,
                    [](CatalogueTest& t) {
                        ClaimTaskRequest request;
                        request.missionId = "mi-daily-0001";
                        request.taskNumber = 1;
                        return t.SendRecord("/game/claim-mission-task", request);
                    },
                    6220, 409});
    rows.push_back({"MissionTaskNotDone", nullptr,
                    [](CatalogueTest& t) {
                        ClaimTaskRequest request;
                        request.missionId = "mi-daily-0001";
                        request.taskNumber = 3;
                        return t.SendRecord("/game/claim-mission-task", request);
                    },
                    6220, 409});
    // Task number 1 exists on the known mission, so it is the mission id that leads to 8001.
    rows.push_back({"UnknownMission", nullptr,
                    [](CatalogueTest& t) {
                        ClaimTaskRequest request;
                        request.missionId = "Mission_Nope";
                        request.taskNumber = 1;
                        return t.SendRecord("/game/claim-mission-task", request);
                    },
                    8001, 400});
    rows.push_back({"UnknownBag", nullptr,
                    [](CatalogueTest& t) { return t.SendRecord("/game/claim-bag", Bag("no-such-bag")); },
                    1025, 400});
    // The bag exists, but in a slot. The free-bag route looks only among the free bags and answers
    // as for an id it has never seen.
    rows.push_back(
        {"UnknownFreeBag", nullptr,
         [](CatalogueTest& t) { return t.SendRecord("/game/claim-free-bag", Bag("bag-slot-0001")); }, 1025,
         400});
    rows.push_back({"UnknownCharacter", nullptr,
                    [](CatalogueTest& t) {
                        UpgradeCharacterRequest request;
                        request.character_id = "Nobody";
                        return t.SendRecord("/game/upgrade-character", request);
                    },
                    1023, 400});
    rows.push_back({"UnknownShopItem", nullptr,
                    [](CatalogueTest& t) {
                        ShopItemGenericRequest request;
                        request.shopItemId = "ShopItem_Nope";
                        return t.SendRecord("/game/purchase-free-shop-item", request);
                    },
                    5101, 400});
    rows.push_back({"UnknownLeague", nullptr,
                    [](CatalogueTest& t) {
                        FindMatchRequest request;
                        request.gameModeType = GameModeType::FreeKicks;
                        request.leagueId = "League_9";
                        return t.SendRecord("/game/find-match", request);
                    },
                    1100, 400});
    // Raw JSON is needed here because the typed request holds an enum and would not write it as
    // this number. The league is a valid one, so the mode alone makes the body unacceptable.
    rows.push_back({"GameModeAsANumber", nullptr,
                    [](CatalogueTest& t) {
                        return t.SendJson("/game/find-match", {{"gmt", 10}, {"lg", "League_1"}});
                    },
                    1001, 400});
    rows.push_back({"NoGameMode", nullptr,
                    [](CatalogueTest& t) {
                        return t.SendJson("/game/find-match", {{"lg", "League_1"}});
                    },
                    1001, 400});
    // Tournament is a mode the server knows, but its matches are handed out by
    // /server/request-match, after joining.
    rows.push_back({"TournamentThroughFindMatch", nullptr,
                    [](CatalogueTest& t) {
                        FindMatchRequest request;
                        request.gameModeType = GameModeType::Tournament;
                        return t.SendRecord("/game/find-match", request);
                    },
                    1001, 400});
    // The league exists and the mode is valid. It is the combination that is refused, since an
    // intro match belongs to no league.
    rows.push_back({"IntroMatchWithALeague", nullptr,
                    [](CatalogueTest& t) {
                        FindMatchRequest request;
                        request.gameModeType = GameModeType::IntroMatch;
                        request.leagueId = "League_1";
                        return t.SendRecord("/game/find-match", request);
                    },
                    1001, 400});
    // League_2 exists but is not open to this player, which gives 1105 with 409. The unknown
    // League_9 above gives 1100 with 400.
    rows.push_back({"LockedLeague", nullptr,
                    [](CatalogueTest& t) {
                        FindMatchRequest request;
                        request.gameModeType = GameModeType::FreeKicks;
                        request.leagueId = "League_2";
                        return t.SendRecord("/game/find-match", request);
                    },
                    1105, 409});
    rows.push_back({"UnknownTournament", nullptr,
                    [](CatalogueTest& t) {
                        return t.SendRecord("/server/register-user-on-tournament", Tournament("Nope"));
                    },
                    7001, 400});
    // Join is left out on purpose: it would raise the career points and so remove the reason for
    // the refusal.
    rows.push_back({"CareerTooLowForTournaments", nullptr,
                    [](CatalogueTest& t) {
                        return t.SendRecord("/server/register-user-on-tournament", Tournament(kWeeklyCup));
                    },
                    7005, 409});
    rows.push_back(
        {"TournamentMatchNotJoined", nullptr,
         [](CatalogueTest& t) { return t.SendRecord("/server/request-match", Tournament(kWeeklyCup)); }, 7004,
         400});
    // One match may wait at a time. The first request must succeed, and the second then finds that
    // match unreported and gets 7002, not the 7004 of a player who never joined.
    rows.push_back(
        {"TournamentMatchWaiting",
         [](CatalogueTest& t) {
             Join(t);
             ASSERT_EQ(t.SendRecord("/server/request-match", Tournament(kWeeklyCup)).status, 200);
         },
         [](CatalogueTest& t) { return t.SendRecord("/server/request-match", Tournament(kWeeklyCup)); }, 7002,
         409});
    // Join serves directly as the preparation. The player is in the cup but has asked for no
    // match, so there is nothing the report could end.
    rows.push_back({"NoTournamentMatchToEnd", Join,
                    [](CatalogueTest& t) {
                        TournamentMatchEnd end;
                        end.tournamentId = kWeeklyCup;
                        return t.SendRecord("/server/end-tournament-match", end);
                    },
                    7003, 409});
    // This row and the next two rest on the unlock that the fixture has running on bag-slot-0001.
    // Claiming it early, starting another bag beside it and starting the same bag again each have
    // a code of their own.
    rows.push_back({"BagStillUnlocking", nullptr,
                    [](CatalogueTest& t) { return t.SendRecord("/game/claim-bag", Bag("bag-slot-0001")); },
                    5503, 409});
    rows.push_back({"SecondUnlockWhileOneRuns", nullptr,
                    [](CatalogueTest& t) {
                        StartBagUnlockRequest request;
                        request.bagId = "bag-slot-0002";
                        return t.SendRecord("/game/start-bag-unlock", request);
                    },
                    5505, 409});
    rows.push_back({"UnlockStartedTwice", nullptr,
                    [](CatalogueTest& t) {
                        StartBagUnlockRequest request;
                        request.bagId = "bag-slot-0001";
                        return t.SendRecord("/game/start-bag-unlock", request);
                    },
                    5504, 409});
    // The fixture's bag has had its one skip by advertisement, so no preparation is needed to
    // reach the limit.
    rows.push_back({"AdSkipUsedOnTheBag", nullptr,
                    [](CatalogueTest& t) {
                        SkipBagTimerWithAdRequest request;
                        request.bagId = "bag-slot-0001";
                        return t.SendRecord("/game/skip-bag-timer", request);
                    },
                    3001, 409});
    // The item may be bought twice and the fixture's player has bought it once. The preparation
    // makes the second purchase, and the call is the third.
    rows.push_back(
        {"PurchaseCapReached",
         [](CatalogueTest& t) {
             ShopItemGenericRequest request;
             request.shopItemId = "ShopItem_Daily_Shards_1";
             ASSERT_EQ(t.SendRecord("/game/purchase-shop-item-with-ingame-item", request).status, 200)
                 << "the second of two";
         },
         [](CatalogueTest& t) {
             ShopItemGenericRequest request;
             request.shopItemId = "ShopItem_Daily_Shards_1";
             return t.SendRecord("/game/purchase-shop-item-with-ingame-item", request);
         },
         5003, 409});
    // The item is in the catalogue, or the code would be the 5101 of an unknown item. It is just
    // not on sale at the fixture's time.
    rows.push_back({"ShopItemNotOnOffer", nullptr,
                    [](CatalogueTest& t) {
                        ShopItemGenericRequest request;
                        request.shopItemId = "ShopItem_Weekend_Offer";
                        return t.SendRecord("/game/purchase-shop-item-with-ingame-item", request);
                    },
                    5004, 409});
    // The item is known here too, but it is sold for real money. The route for in-game currency
    // refuses it with 400, whatever the player holds.
    rows.push_back({"RealMoneyItemThroughTheGameRoute", nullptr,
                    [](CatalogueTest& t) {
                        ShopItemGenericRequest request;
                        request.shopItemId = "ShopItem_Gems_100";
                        return t.SendRecord("/game/purchase-shop-item-with-ingame-item", request);
                    },
                    5102, 400});
    // The bag id is a number where the record expects a string, so reading the body fails before
    // any bag is looked up.
    rows.push_back({"BodyThatDoesNotRead", nullptr,
                    [](CatalogueTest& t) {
                        return t.SendJson("/game/claim-bag", {{"id", 5}});
                    },
                    1001, 400});
    rows.push_back({"NameTooShort", nullptr,
                    [](CatalogueTest& t) {
                        ChangeNameRequest request;
                        request.name = "abc";
                        return t.SendRecord("/core/change-name", request);
                    },
                    1022, 400});
    rows.push_back(
        {"LockedLoadoutSlot", nullptr,
         [](CatalogueTest& t) {
             UpdateLoadoutRequest request;
             request.selectedLoadoutIndex = 2;
             LoadoutSave slot;
             slot.index = 2;
             // The fixture's player owns this character, which leaves the locked slot 2 as the
             // only thing wrong.
             slot.loadoutModel = std::make_shared<LoadoutModel>(LoadoutModel{"Male_Human", "", ""});
             request.loadouts.push_back(slot);
             return t.SendRecord("/game/update-loadout", request);
         },
         5602, 409});
    rows.push_back(
        {"CharacterNotOwnedInLoadout", nullptr,
         [](CatalogueTest& t) {
             // The slot's index stays at its default, which is an open slot, so the character
             // decides. One that exists but is not owned gets the same 1023 as an unknown one.
             UpdateLoadoutRequest request;
             LoadoutSave slot;
             slot.loadoutModel = std::make_shared<LoadoutModel>(LoadoutModel{"Knight_Human", "", ""});
             request.loadouts.push_back(slot);
             return t.SendRecord("/game/update-loadout", request);
         },
         1023, 400});
    rows.push_back({"UnknownMatchReported", nullptr,
                    [](CatalogueTest& t) {
                        // The report is built by the same helper as the accepted ones, so apart
                        // from the invented match and bot ids it is in order.
                        FindMatchResponse unknown;
                        unknown.matchId = "match-nope";
                        unknown.playerId = "bot-nope";
                        return t.SendRecord("/game/match-finished", t.LeagueReport(unknown, true));
                    },
                    6001, 400});
    rows.push_back({"MatchReportedTwice",
                    [](CatalogueTest& t) {
                        // The first report must be taken, for only that uses the match up.
                        t.note = json::Write(t.FindLeagueMatch());
                        ASSERT_EQ(t.SendRecord("/game/match-finished",
                                               t.LeagueReport(*json::Parse<FindMatchResponse>(t.note), true))
                                      .status,
                                  200);
                    },
                    [](CatalogueTest& t) {
                        // SendRecord gives the second report a new request id, so it does not pass
                        // as a retry of the first. The match is gone by then, and the answer is
                        // the same 6001 as for a match that never existed.
                        return t.SendRecord("/game/match-finished",
                                            t.LeagueReport(*json::Parse<FindMatchResponse>(t.note), true));
                    },
                    6001, 400});
    // The stand-in judges a report against its own strikes and the opponent it issued.
    rows.push_back({"LeagueWinTheStrikesDeny", NoteLeagueMatch,
                    [](CatalogueTest& t) {
                        // The report is built as a loss and only the flag is turned. The strikes
                        // still show the bot ahead.
                        return t.SendRecord("/game/match-finished",
                                            NotedReport(t, false, [](auto& r) { r.win = true; }));
                    },
                    3001, 409});
    rows.push_back({"LeagueLossWithMoreGoals", NoteLeagueMatch,
                    [](CatalogueTest& t) {
                        return t.SendRecord("/game/match-finished",
                                            NotedReport(t, true, [](auto& r) { r.win = false; }));
                    },
                    3001, 409});
    rows.push_back({"LeagueDrawReportedAsALoss", NoteLeagueMatch,
                    [](CatalogueTest& t) {
                        // Both sides score twice, at strikes 1 and 3 against 2 and 4. A league
                        // counts a draw as a win, so the `win` of false that the report was built
                        // with contradicts the strikes.
                        return t.SendRecord("/game/match-finished", NotedReport(t, false, [](auto& r) {
                                                (*r.metadata->playerResults)[0].strikeResults =
                                                    std::vector<bool>{true, false, true, false, false};
                                                (*r.metadata->playerResults)[1].strikeResults =
                                                    std::vector<bool>{false, true, false, true, false};
                                            }));
                    },
                    3001, 409});
    rows.push_back({"LeagueReportOfAnotherOpponent", NoteLeagueMatch,
                    [](CatalogueTest& t) {
                        // Strikes and result still agree; only the opponent's id differs from the
                        // one issued with the match. That gives 6003 and not the 3001 of a false
                        // result.
                        return t.SendRecord("/game/match-finished", NotedReport(t, true, [](auto& r) {
                                                (*r.metadata->playerResults)[1].playerId = "bot-someone-else";
                                            }));
                    },
                    6003, 400});
    rows.push_back({"ForfeitOfAnotherOpponent", NoteLeagueMatch,
                    [](CatalogueTest& t) {
                        ForfeitMatchRequest forfeit;
                        // ForfeitMatchRequest extends the league report. The cast assigns the base
                        // part alone, so a report made by the shared helper can be reused and the
                        // forfeit's own fields keep their defaults.
                        static_cast<LeagueMatchFinishedRequest&>(forfeit) =
                            NotedReport(t, false, [](auto& r) {
                                // A forfeit is sent without strikes. Removing them from both
                                // results leaves the wrong opponent as the only fault.
                                for (PlayerResult& result : *r.metadata->playerResults)
                                    result.strikeResults.reset();
                                (*r.metadata->playerResults)[1].playerId = "bot-someone-else";
                            });
                        return t.SendRecord("/game/forfeit-match", forfeit);
                    },
                    6003, 400});
    rows.push_back({"MinigameWinBelowTheTarget", StartAccuracyPlay,
                    [](CatalogueTest& t) { return t.SendRecord("/game/end-minigame", MinigameEnd(true, 3)); },
                    3001, 409});
    // Reaching the target counts as a win, so 4 out of 4 cannot be a loss. Together with the row
    // above this pins the limit from both sides.
    rows.push_back(
        {"MinigameLossAtTheTarget", StartAccuracyPlay,
         [](CatalogueTest& t) { return t.SendRecord("/game/end-minigame", MinigameEnd(false, 4)); }, 3001,
         409});
    // The value 4 would be enough in the accuracy field. In the curve field it makes the request
    // malformed, hence 1001 with 400 instead of 3001 with 409.
    rows.push_back(
        {"MinigameScoreInAnotherModesField", StartAccuracyPlay,
         [](CatalogueTest& t) { return t.SendRecord("/game/end-minigame", MinigameEnd(true, 0, 4)); }, 1001,
         400});
    // Won 3-1 in four rounds is 3, 1 and 4 shots (5 rounds reached at most).
    rows.push_back({"TournamentValuesTheStrikesDeny", WaitingTournamentMatch,
                    [](CatalogueTest& t) { return EndWonThreeOne(t, 5); }, 3001, 409});
    rows.push_back({"TournamentReportOfAnotherOpponent", WaitingTournamentMatch,
                    [](CatalogueTest& t) {
                        // The match was issued for the bot noted in the preparation. Changing the
                        // note now makes the report name another one, while 4 shots keep the
                        // values right.
                        t.note = "bot-someone-else";
                        return EndWonThreeOne(t, 4);
                    },
                    6003, 400});
    rows.push_back({"MessageWithControlCharacters", nullptr,
                    [](CatalogueTest& t) {
                        SendMessageRequest request;
                        // The hex escape ends at the bracket, so the text holds the ESC byte
                        // followed by [2J, which clears the screen of a terminal that prints it.
                        request.body = std::string("line\x1b[2Jcleared");
                        return t.SendRecord("/server/send-message", request);
                    },
                    1001, 400});
    rows.push_back({"MessageWithRewards", nullptr,
                    [](CatalogueTest& t) {
                        SendMessageRequest request;
                        request.body = "free gems";
                        // Attachments on a message are rewards that can be claimed, as the
                        // division and cup messages further down show. A player's own message may
                        // not carry them.
                        request.attachments = {"Bundle_Reward_Gems_Small"};
                        return t.SendRecord("/server/send-message", request);
                    },
                    1001, 400});
    // The request says a play was won, but none has been started, so the server has nothing to
    // hold the result against.
    rows.push_back({"MinigameEndedWithoutAPlay", nullptr,
                    [](CatalogueTest& t) {
                        EndMinigameRequest request;
                        request.Win = true;
                        return t.SendRecord("/game/end-minigame", request);
                    },
                    3001, 409});
    rows.push_back({"FreeMinigamePlaysUsedUp",
                    [](CatalogueTest& t) {
                        StartAccuracyPlay(t);
                        // The play has to be ended first. Otherwise the next start could be
                        // refused because of the running play and not because the free one is
                        // spent.
                        ASSERT_EQ(t.SendRecord("/game/end-minigame", EndMinigameRequest{}).status, 200);
                    },
                    [](CatalogueTest& t) { return t.SendRecord("/game/start-minigame", AccuracyPlay()); },
                    5003, 409});
    rows.push_back({"SignInOfAnotherPlayer",
                    [](CatalogueTest& t) {
                        // SendRecord speaks for the fixture's own player. The other player's
                        // request is therefore put together by hand, with that login's session
                        // headers and a request id made from its session.
                        const Login other = t.DoLogin("device-b");
                        LoginSnsRequest link;
                        link.sns_type = SnsType::GoogleId;
                        link.sns_id = "google-1";
                        link.requestId = other.sessionId + "-1";
                        ASSERT_EQ(t.Run({"POST", t.server->ApiBaseUrl() + "/core/link-sns-id",
                                         CatalogueTest::SessionHeaders(other), json::Write(link), 30})
                                      .status,
                                  200);
                    },
                    [](CatalogueTest& t) {
                        // The same Google id now comes from the fixture's player. It belongs to
                        // the other account, and the link is refused instead of being moved.
                        LoginSnsRequest link;
                        link.sns_type = SnsType::GoogleId;
                        link.sns_id = "google-1";
                        return t.SendRecord("/core/link-sns-id", link);
                    },
                    2000, 409});
    return rows;
}

// Each row runs as a test of its own with a new fixture, so what one row prepares cannot reach
// another.
class RefusalTest : public CatalogueTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(RefusalTest, IsAFailureWithItsCodeAndChangesNothing) {
    const RefusalRow& row = GetParam();
    if (row.prepare) row.prepare(*this);
    // The ASSERTs inside `prepare` return only from the lambda. Without this line the row would go
    // on from a half-prepared state and might be refused for the wrong reason.
    ASSERT_FALSE(HasFatalFailure());
    // The snapshot is taken after the preparation, so the changes made there do not count. Both
    // reads happen at the same clock time, which lets countdowns in the profile be compared as
    // plain text.
    const std::string before = Send("GET", "/core/refresh-profile", std::nullopt).body;
    const engine::HttpResponse refused = row.call(*this);
    EXPECT_EQ(refused.status, row.status) << refused.body;
    EXPECT_EQ(ResultCodeOf(refused), row.code) << refused.body;
    EXPECT_EQ(Send("GET", "/core/refresh-profile", std::nullopt).body, before);
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusalTest, ::testing::ValuesIn(Refusals()),
                         [](const ::testing::TestParamInfo<RefusalRow>& info) { return info.param.name; });

using DailyChallenges::PaymentType;
using GameRulesTest = CatalogueTest;

// Tier 1 of the accuracy challenge allows 1 free, 2 ad and 3 gem plays; all six lost, a free play is open
// again (the wins are still below six), the other payments stay used up.
TEST_F(GameRulesTest, AFreePlayIsOpenAgainOnceEveryPaymentIsUsedWithWinsLeft) {
    Edit([](GameProfile& g) { g.arenaProfile.maxCareerPoints = 60; });
    // The lambda hands back the whole answer, because the loop expects success while the last call
    // looks at the refusal.
    const auto start = [this](PaymentType payment) {
        StartMinigameRequest request;
        request.ChallengeId = "DC_Accuracy";
        request.GameType = GameModeType::Minigame_Targets;
        request.Tier = MinigameTier::Tier1;
        request.PaymentType = payment;
        return SendRecord("/game/start-minigame", request);
    };
    // The order follows the allowance: one free play, two by advertisement and three for gems.
    // Each is ended with a default request, which reports a loss, so no win is used up.
    for (PaymentType payment : {PaymentType::Free, PaymentType::RewardedAd, PaymentType::RewardedAd,
                                PaymentType::Gems, PaymentType::Gems, PaymentType::Gems}) {
        ASSERT_EQ(start(payment).status, 200);
        ASSERT_EQ(SendRecord("/game/end-minigame", EndMinigameRequest{}).status, 200);
    }
    const engine::HttpResponse again = start(PaymentType::Free);
    EXPECT_EQ(again.status, 200) << again.body;
    // The reopened free play must end before the next start, so that the following refusal can
    // only come from the used-up advertisement plays.
    ASSERT_EQ(SendRecord("/game/end-minigame", EndMinigameRequest{}).status, 200);
    const engine::HttpResponse ad = start(PaymentType::RewardedAd);
    EXPECT_EQ(ad.status, 409);
    EXPECT_EQ(ResultCodeOf(ad), 5003);
}

// Reports that agree with their strikes: a league draw counts as a win; a tournament match decided in
// sudden death scores the winner's extra goal once, over five shots.
TEST_F(GameRulesTest, ReportsThatAgreeWithTheirStrikesAreTaken) {
    const FindMatchResponse match = FindLeagueMatch();
    // The report is built as a win and keeps that flag. The two lists then make it 2-2, the score
    // that is refused in the table above when it is reported as a loss.
    LeagueMatchFinishedRequest draw = LeagueReport(match, true);
    (*draw.metadata->playerResults)[0].strikeResults = std::vector<bool>{true, false, true, false, false};
    (*draw.metadata->playerResults)[1].strikeResults = std::vector<bool>{false, true, false, true, false};
    const engine::HttpResponse drawn = SendRecord("/game/match-finished", draw);
    ASSERT_EQ(drawn.status, 200) << drawn.body;
    EXPECT_EQ(Parsed<LeagueMatchFinishedResponse>(drawn).matchResult->careerPoints, 10) << "a draw is a win";

    WaitingTournamentMatch(*this);
    // After five rounds it stands 3-3, and in the sixth only the player scores. That gives 4-3,
    // and the shots stay at 5 although there are six strikes.
    const engine::HttpResponse ended = SendRecord(
        "/server/end-tournament-match", TournamentReport(*this, {true, false, true, false, true, true},
                                                         {true, true, false, true, false, false}, 4, 3, 5));
    ASSERT_EQ(ended.status, 200) << ended.body;
    const auto board = Parsed<LeaderboardSimpleResult>(
        SendRecord("/core/get-player-tournament-leaderboard-all", Tournament(kWeeklyCup)));
    // The index would be negative if the player were not on the board, and the cast below would
    // turn that into a huge position.
    ASSERT_GE(board.playerEntryIndex, 0);
    // This comes to 40 - 15 + 20 = 45. Taking the sudden-death goal twice would add another 10.
    EXPECT_EQ(board.entries.at(static_cast<std::size_t>(board.playerEntryIndex)).score, 10 * 4 - 5 * 3 + 20);
}

// The rule is that one bag unlocks at a time: a bag whose countdown has ended, even unclaimed, no longer
// counts as unlocking.
TEST_F(GameRulesTest, AFinishedUnclaimedBagDoesNotBlockTheNextUnlock) {
    StartBagUnlockRequest request;
    request.bagId = "bag-slot-0002";
    EXPECT_EQ(ResultCodeOf(SendRecord("/game/start-bag-unlock", request)), 5505) << "the first still runs";
    // Nobody claims the bag, so only the clock separates the refusal above from the success below.
    Advance(1800);  // the fixture's unlocking bag has reached its end
    const engine::HttpResponse started = SendRecord("/game/start-bag-unlock", request);
    ASSERT_EQ(started.status, 200) << started.body;
    // Profile() returns a temporary, so the bags are copied. The iterator found below would
    // otherwise point into a destroyed map.
    const BagsProfile bags = Profile().gameProfile->bagsProfile;
    // The map is keyed by slot, and the request named the bag by its guid, so the entry has to be
    // searched for.
    const auto second = std::find_if(bags.bags.begin(), bags.bags.end(),
                                     [](const auto& slot) { return slot.second.guid == "bag-slot-0002"; });
    ASSERT_NE(second, bags.bags.end());
    EXPECT_TRUE(second->second.isUnlocking);
    EXPECT_EQ(SendRecord("/game/claim-bag", Bag("bag-slot-0001")).status, 200)
        << "the finished one still opens";
}

TEST_F(GameRulesTest, ARetriedPurchaseIsGrantedOnce) {
    ShopItemGenericRequest request;
    request.shopItemId = "ShopItem_Free_Gems";
    // The request id is fixed here and the body goes out through Send, because SendRecord would
    // put in a new id each time and the second call would not be a retry.
    request.requestId = NextRequestId();
    const engine::HttpResponse first = Send("POST", "/game/purchase-free-shop-item", json::Write(request));
    const engine::HttpResponse retried = Send("POST", "/game/purchase-free-shop-item", json::Write(request));
    ASSERT_EQ(first.status, 200) << first.body;
    // The retry gets the first answer back word for word, so a client that lost the reply cannot
    // tell the difference.
    EXPECT_EQ(retried.body, first.body);
    // The fixture's player starts with 85 gems and the item gives 20. A second grant would show
    // 125 here, the amount expected only after the purchase with a new id.
    EXPECT_EQ(Held(Profile(), "Currency_Gems"), 85 + 20);

    EXPECT_EQ(SendRecord("/game/purchase-free-shop-item", request).status, 200)
        << "a new request id buys again";
    EXPECT_EQ(Held(Profile(), "Currency_Gems"), 85 + 40);
}

TEST_F(GameRulesTest, TheSameSeedAndClockDrawTheSameRewards) {
    const std::string first = json::Write(
        Parsed<ClaimBagResponse>(SendRecord("/game/claim-free-bag", Bag("bag-free-0001"))).rewardsList);
    // Restarting without a state file begins again from the fixture. The bag is there once more
    // and the seed is back at its first draw, but the session is gone, so the player logs in
    // again.
    Restart();
    player = DoLogin("device-a");
    const std::string again = json::Write(
        Parsed<ClaimBagResponse>(SendRecord("/game/claim-free-bag", Bag("bag-free-0001"))).rewardsList);
    // Two empty reward lists would be equal as well. This line makes sure that something was drawn
    // before the lists are compared.
    EXPECT_NE(first, R"({"cr":[]})");
    EXPECT_EQ(again, first);
}

TEST_F(GameRulesTest, TheStateFileKeepsTheGameBetweenRuns) {
    const std::string stateFile = folder / "state.json";
    // The state file has to be in place before anything is played, and this server does not know
    // the fixture's earlier session, so a login follows.
    Restart(stateFile);
    player = DoLogin("device-a");
    ShopItemGenericRequest request;
    request.shopItemId = "ShopItem_Free_Gems";
    ASSERT_EQ(SendRecord("/game/purchase-free-shop-item", request).status, 200);
    Advance(900);
    ASSERT_EQ(SendRecord("/game/claim-bag", Bag("bag-slot-0001")).status, 409) << "900 of 1800 seconds";

    // No login follows this restart. The profile read below uses the old session and works only if
    // the file kept that too.
    Restart(stateFile);
    EXPECT_EQ(Held(Profile(), "Currency_Gems"), 85 + 20)
        << "the session and the purchase outlive the restart";
    // The second 900 seconds make up the 1800 together with those before the restart. Had the
    // unlock begun again, the claim would still be refused.
    Advance(900);
    EXPECT_EQ(SendRecord("/game/claim-bag", Bag("bag-slot-0001")).status, 200) << "the unlock kept its end";
}

TEST_F(GameRulesTest, TheBotPlaysByTheRecordedPlaystyle) {
    FindMatchRequest request;
    request.gameModeType = GameModeType::FreeKicks;
    request.leagueId = "League_1";
    const FindMatchResponse match = Parsed<FindMatchResponse>(SendRecord("/game/find-match", request));
    ASSERT_TRUE(match.characterPlaystyleProfile);
    // The expected values are read from the same content folder and through the same record type
    // as the reply, so the test names no recorded value itself.
    const auto recorded = json::Parse<CharacterPlaystyleProfile>(
        standin::Fixtures::PlaystyleTemplate(folder / "content").dump());
    ASSERT_TRUE(recorded);
    const std::vector<ShotServerData>& entries = match.characterPlaystyleProfile->playstyleShotEntries;
    ASSERT_EQ(entries.size(), recorded->playstyleShotEntries.size());
    // front() on an empty vector is undefined, and two empty lists would pass the size check
    // above.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().positionIdentifier, recorded->playstyleShotEntries.front().positionIdentifier);
    ASSERT_TRUE(entries.front().aggregatedData);
    EXPECT_FALSE(entries.front().aggregatedData->anchors.empty());
    // The recording supplies the shots, but its owner is replaced by the id of the bot issued for
    // this match.
    EXPECT_EQ(match.characterPlaystyleProfile->azure_id, match.playerId) << "the bot's own playstyle";
}

TEST_F(GameRulesTest, AFixedNextBotPlaysThatCharacterForOneMatch) {
    FindMatchRequest request;
    request.gameModeType = GameModeType::FreeKicks;
    request.leagueId = "League_1";
    // Both characters in turn: whichever the seed would draw, the fixed one comes.
    for (const char* character : {"Female_Human", "Fox_Hybrid"}) {
        // The character is set on the server object and not in the request. A match request has no
        // say in it, and the next one uses the setting up.
        server->FixNextBot(character);
        const FindMatchResponse match = Parsed<FindMatchResponse>(SendRecord("/game/find-match", request));
        ASSERT_TRUE(match.botModel);
        EXPECT_EQ(match.botModel->characterId, character);
        // Reading the setting also takes it away. An empty result shows that the match had
        // consumed it, and nothing is left over for the next round.
        ASSERT_TRUE(server->TakeFixedNextBot() == std::nullopt) << "taken by that match";
    }
}

TEST_F(GameRulesTest, AWinWithEverySlotTakenBringsNoBag) {
    Edit([](GameProfile& game) {
        // The fixture brings two bags, and slots 2 and 3 fill the remaining ones. The count of
        // four at the end shows that the win neither added a bag nor replaced one.
        for (std::int32_t slot : {2, 3}) {
            BagModel bag;
            bag.guid = "bag-extra-" + std::to_string(slot);
            bag.bundleId = "Bundle_Career_Common_Bag";
            game.bagsProfile.bags[slot] = bag;
        }
    });
    const auto reply = Parsed<LeagueMatchFinishedResponse>(
        SendRecord("/game/match-finished", LeagueReport(FindLeagueMatch(), true)));
    EXPECT_FALSE(reply.bagBundleModel);
    ASSERT_TRUE(reply.matchResult);
    EXPECT_EQ(reply.matchResult->careerPoints, 10) << "the win counts all the same";
    EXPECT_EQ(Profile().gameProfile->bagsProfile.bags.size(), 4u);
}

TEST_F(GameRulesTest, AFullFreeBagQueueWaitsUntilABagIsClaimed) {
    // The fixture starts with one free bag and the second is due after 5400 seconds, which fills
    // the queue.
    Advance(5400);
    EXPECT_EQ(Profile().gameProfile->bagsProfile.freeBags.size(), 2u);
    // Three full intervals pass while the queue is full, and none of them yields a bag.
    Advance(3 * 14400);
    BagsProfile bags = Profile().gameProfile->bagsProfile;
    EXPECT_EQ(bags.freeBags.size(), 2u) << "two at most";
    ASSERT_EQ(SendRecord("/game/claim-free-bag", Bag(bags.freeBags.at(0).guid)).status, 200);
    // The 43200 seconds spent waiting are not credited: the countdown shows a whole interval of
    // 14400 right after the claim.
    EXPECT_EQ(Profile().gameProfile->bagsProfile.secondsToNextFreeBag, 14400)
        << "the countdown starts on the claim";
    // One second short of the interval there is still a single bag. The next second brings the
    // other one and so fixes the exact end.
    Advance(14399);
    EXPECT_EQ(Profile().gameProfile->bagsProfile.freeBags.size(), 1u);
    Advance(1);
    EXPECT_EQ(Profile().gameProfile->bagsProfile.freeBags.size(), 2u);
}

TEST_F(GameRulesTest, ANewDivisionPeriodPaysThePlaceAndMovesThePlayer) {
    // Six days on from the Wednesday lies beyond the Monday, 3 March, on which the new period
    // starts.
    Advance(6 * 86400);  // Tuesday of the next week
    const auto previous = Parsed<Leaderboards::DivisionLeaderboardResult>(
        SendRecord("/game/get-previous-division-leaderboard", EmptyRequest{}));
    auto me = std::find_if(previous.divisionLeaderboard.begin(), previous.divisionLeaderboard.end(),
                           [&](const auto& e) { return e._id == player.accountId; });
    ASSERT_NE(me, previous.divisionLeaderboard.end());
    EXPECT_EQ(me->score, 140) << "the closed period's final score";
    // The board is ordered by rank, so the distance from its start is the zero-based rank and one
    // more is the place.
    const std::int32_t place = static_cast<std::int32_t>(me - previous.divisionLeaderboard.begin()) + 1;

    const LeaderboardProfile ranks = Profile().gameProfile->leaderboardProfile;
    EXPECT_EQ(ranks.divisionPreviousId, 2);
    EXPECT_EQ(ranks.divisionPreviousLeaderboardId, "Division_2_2025_02_24");
    // Which division stands at the front of the id depends on the place, so only the last ten
    // characters, the new period's date, are compared.
    EXPECT_EQ(ranks.divisionLeaderboardId.substr(ranks.divisionLeaderboardId.size() - 10), "2025_03_03");
    EXPECT_EQ(ranks.divisionCurrentScore, 0);
    EXPECT_FALSE(ranks.divisionResultPresented);
    // From division 2 the first 20 places rise to 3, places from 81 on fall to 1 and the rest
    // stay. Place 15 leads to 3, place 50 to 2 and place 90 to 1.
    EXPECT_EQ(ranks.divisionId, place <= 20 ? 3 : place > 80 ? 1 : 2);

    const auto messages =
        Parsed<GetMessagesResponse>(SendRecord("/server/get-user-messages", GetMessagesRequest{})).messages;
    auto reward = std::find_if(messages.begin(), messages.end(),
                               [](const Message& m) { return m.type == "DivisionRewards"; });
    ASSERT_NE(reward, messages.end());
    // The first tag is the division that was closed, not the one the player has moved to; the
    // second is the place.
    EXPECT_EQ(reward->tags, (std::vector<std::string>{"2", std::to_string(place)}));
    // The line for the better bundle is drawn at place 10, well inside the 20 that are promoted.
    // Place 15 rises but gets the ordinary bundle.
    EXPECT_EQ(reward->attachments,
              std::vector<std::string>{place <= 10 ? "Bundle_Division_Top" : "Bundle_Division_Rest"});

    // The period closes once: a second read changes nothing more.
    EXPECT_EQ(Profile().gameProfile->leaderboardProfile.divisionPreviousId, 2);
}

TEST_F(GameRulesTest, ATournamentRoundPromotesItsBestToTheNextRound) {
    Join(*this);
    // Each round asks for a match and reports it before the next, since a second request is
    // refused while one is waiting.
    for (int match = 0; match < 5; ++match) {
        ASSERT_EQ(SendRecord("/server/request-match", Tournament(kWeeklyCup)).status, 200);
        // This report carries no match data, so there are no strikes to hold the 5-0 in 3 shots
        // against.
        TournamentMatchEnd end;
        end.tournamentId = kWeeklyCup;
        end.pointsScored = 5;
        end.pointsConceded = 0;
        end.shots = 3;
        ASSERT_EQ(SendRecord("/server/end-tournament-match", end).status, 200);
    }
    EXPECT_EQ(ResultCodeOf(SendRecord("/server/request-match", Tournament(kWeeklyCup))), 7003)
        << "five matches a round";

    // The round changes with the clock, and nothing has to be called to close it. The read below
    // finds the player already placed.
    Advance(2 * 86400 + 3600);  // Friday: the final is open
    const auto info =
        Parsed<UserTournamentsInfo>(Send("GET", "/server/get-user-tournaments-info", std::nullopt));
    const auto& cup = info.tournaments.at(kWeeklyCup);
    // Rounds count from 0, so 1 is the final.
    EXPECT_EQ(cup.tournament->currentRound, 1);
    EXPECT_EQ(cup.rounds[0].matchesCount, 5);
    // A group is present only in a round the player takes part in, which makes it the sign of
    // promotion. Five matches at 80 points make 400.
    EXPECT_TRUE(cup.rounds[1].group) << "80 points a match beat every rival of the group";
    EXPECT_EQ(SendRecord("/server/request-match", Tournament(kWeeklyCup)).status, 200)
        << "the final's first match";
}

// The board's line stands after the row at index promotableCount (10): the eleventh place goes on to the
// final, the twelfth does not.
struct PromotionCase {
    const char* name;
    int place;
    bool promoted;
};

// Each case gets a new fixture, so the score written into the state for one place does not affect
// the other.
class PromotionTest : public CatalogueTest, public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(PromotionTest, TheLastPromotedPlaceGoesOnAndTheNextDoesNot) {
    const PromotionCase& c = GetParam();
    Join(*this);
    std::string group;
    // The rivals follow from the group's id, which is drawn on joining, so it is read from the
    // stored state. An ASSERT in the lambda leaves only the lambda.
    state->Update([&](nlohmann::json& root) {
        nlohmann::json* account = standin::PlayerData::FindAccount(root, player.accountId);
        ASSERT_NE(account, nullptr);
        group = (*account)["play"]["tournaments"][kWeeklyCup]["rounds"][0]["group"].get<std::string>();
    });
    // The group's rivals as the board shows them: the qualifying round's five matches.
    const std::vector<standin::routes::Opponents::Rival> rivals =
        standin::routes::Opponents::Rivals(group, 19, 5 * 5, 40 * 5);
    // Just below the rival on the place above, above the rival on the place itself.
    const std::int64_t score = rivals.at(static_cast<std::size_t>(c.place - 2)).score - 1;
    // For place 11 the score is one less than that of the rival at index 9, and it must beat the
    // rival at index 10. Ten rivals then stand above the player. If the two were level or a single
    // point apart there would be no score between them, and the test stops here.
    ASSERT_LT(rivals.at(static_cast<std::size_t>(c.place - 1)).score, score) << "a score between the two";
    // The score is written straight into the state, because matches add points in steps and could
    // not be steered to an exact value. The account is known to exist from the first update.
    state->Update([&](nlohmann::json& root) {
        nlohmann::json* account = standin::PlayerData::FindAccount(root, player.accountId);
        (*account)["play"]["tournaments"][kWeeklyCup]["rounds"][0]["score"] = score;
    });
    const auto board = Parsed<LeaderboardSimpleResult>(
        SendRecord("/core/get-player-tournament-leaderboard-all", Tournament(kWeeklyCup)));
    // Before the clock moves, the board itself has to confirm the place. Otherwise a wrong score
    // would look like a wrong promotion.
    ASSERT_EQ(board.playerEntryIndex + 1, c.place);

    Advance(2 * 86400 + 3600);  // Friday: the final is open
    const auto info =
        Parsed<UserTournamentsInfo>(Send("GET", "/server/get-user-tournaments-info", std::nullopt));
    const auto& cup = info.tournaments.at(kWeeklyCup);
    EXPECT_EQ(cup.rounds[0].promotableCount, 10);
    // The group is turned into a plain bool so that it can be compared with the expected flag;
    // only its presence matters.
    EXPECT_EQ(static_cast<bool>(cup.rounds[1].group), c.promoted);
}

// The two places lie on either side of the line, so a shift by one in either direction fails one
// of them.
INSTANTIATE_TEST_SUITE_P(Places, PromotionTest,
                         ::testing::Values(PromotionCase{"Eleventh", 11, true},
                                           PromotionCase{"Twelfth", 12, false}),
                         [](const ::testing::TestParamInfo<PromotionCase>& info) { return info.param.name; });

TEST_F(GameRulesTest, APlayerWithoutMatchesIsNotPromoted) {
    // The player joins but plays nothing, so the qualifying round has a place for the player and
    // no matches.
    Join(*this);
    Advance(2 * 86400 + 3600);
    const auto info =
        Parsed<UserTournamentsInfo>(Send("GET", "/server/get-user-tournaments-info", std::nullopt));
    EXPECT_FALSE(info.tournaments.at(kWeeklyCup).rounds[1].group);
    // Without a group in the final the request gets 7004, the same code as for a cup that was
    // never joined.
    EXPECT_EQ(ResultCodeOf(SendRecord("/server/request-match", Tournament(kWeeklyCup))), 7004);
}

TEST_F(GameRulesTest, ACupPaysThePlayersPlaceOnceAtItsEnd) {
    Join(*this);
    // The messages are fetched again on each call and filtered by type, so other mail in the inbox
    // does not disturb the count.
    const auto rewards = [&] {
        const auto messages =
            Parsed<GetMessagesResponse>(SendRecord("/server/get-user-messages", GetMessagesRequest{}))
                .messages;
        std::vector<Message> found;
        for (const Message& m : messages)
            if (m.type == "TournamentReward") found.push_back(m);
        return found;
    };
    Advance(2 * 86400 + 3600);  // the final is open: nothing yet
    // The state is read for its effect and not for its answer. If the cup paid too early, a read
    // after the first round would bring that to light.
    Send("GET", "/server/get-user-tournaments-info", std::nullopt);
    EXPECT_TRUE(rewards().empty());

    // Five days and an hour after the Wednesday is the following Monday, when the week of the cup
    // is over.
    Advance(3 * 86400);  // past the cup's end
    for (int read = 0; read < 2; ++read) Send("GET", "/server/get-user-tournaments-info", std::nullopt);
    const std::vector<Message> paid = rewards();
    ASSERT_EQ(paid.size(), 1u) << "paid once, however often the state is read";
    EXPECT_EQ(paid[0].attachments, std::vector<std::string>{"Bundle_Reward_Gems_Small"});
    // The tags carry the cup and the place. The player still gets a reward, with "0" standing for
    // no place in the final.
    EXPECT_EQ(paid[0].tags, (std::vector<std::string>{kWeeklyCup, "0"})) << "never reached the final";
}

}  // namespace
