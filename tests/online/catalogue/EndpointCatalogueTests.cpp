#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CatalogueClientSupport.h"
#include "CatalogueRows.h"

using namespace catalogue_test;
using Online::Server::CustomResultCode;
using Online::Server::Models::GameProfile;
using Online::Server::Models::UserProfile;

namespace {

// Keeps the baseline that the Expect methods compare with. They are meaningful only after
// PutKnownProfile has run for the current pass, because a full reply from an earlier pass may have
// replaced any of these objects.
class EndpointCatalogueTest : public CatalogueClientTest {
protected:
    // A fatal assertion in the base set-up returns only from that function, so the check stops the
    // login from running on a half-built fixture. Listening starts after the login, which keeps
    // the login's own cache events out of the record.
    void SetUp() override {
        CatalogueClientTest::SetUp();
        if (HasFatalFailure()) return;
        LoginAs("device-catalogue");
        ListenToCacheEvents();
    }

    // A profile the replies can be told apart from; replaced without an event.
    void PutKnownProfile() {
        before = std::make_shared<UserProfile>();
        before->azure_id = "before";
        before->gameProfile = std::make_shared<GameProfile>();
        before->gameProfile->playerProfile.name = "before";
        beforeGame = before->gameProfile;
        sdk->SetUserProfileCache(before);
        // Properties and login response are not planted but read afresh for each pass, since a
        // Shop, Match, Properties or Login row before this one may have put new objects there.
        propertiesBefore = sdk->UserPropertiesCache();
        loginBefore = sdk->loginResponse();
    }

    // Answers the path with this JSON and records what it saw.
    std::shared_ptr<Recorder> Answer(const Row& row, const nlohmann::json& reply) {
        // Shared by the test and the handler: the handler stays registered after this function
        // returns and needs its own hold on the recorder and its own copy of the reply.
        auto seen = std::make_shared<Recorder>();
        server->Handle(row.method, row.path, [seen, reply](const standin::ApiRequest& request) {
            seen->Add(request);
            return standin::ApiReply::Json(reply);
        });
        return seen;
    }

    // Checks both identity and content. Equal pointers rule out a replaced object, while the
    // names, the empty mission list and the absent Currency_Gold rule out an edit inside the same
    // object, which is how the Missions and Shop effects work.
    void ExpectUnchanged() {
        EXPECT_EQ(sdk->userProfileCache().get(), before.get());
        EXPECT_EQ(sdk->userProfileCache()->azure_id, "before");
        EXPECT_EQ(sdk->userProfileCache()->gameProfile.get(), beforeGame.get());
        EXPECT_EQ(beforeGame->playerProfile.name, "before");
        EXPECT_TRUE(beforeGame->missionsProfile.activeMissionsList.empty());
        EXPECT_FALSE(beforeGame->inventoryProfile.currenciesDict.contains("Currency_Gold"));
        EXPECT_EQ(sdk->UserPropertiesCache().get(), propertiesBefore.get());
        EXPECT_EQ(sdk->loginResponse().get(), loginBefore.get());
    }

    // The assertions guard the dereference and the at() lookup that follow them. When one fails,
    // only this helper returns, so callers should have nothing after it that depends on the
    // properties being there.
    void ExpectPropertiesFromReply() {
        ASSERT_TRUE(sdk->UserPropertiesCache());
        EXPECT_EQ(sdk->UserPropertiesCache()->azure_id, kMarker);
        ASSERT_TRUE(sdk->UserPropertiesCache()->userPropertiesDict.contains("Client_Version"));
        EXPECT_EQ(sdk->UserPropertiesCache()->userPropertiesDict.at("Client_Version").ValueAsString(),
                  "9.9.9");
    }

    // The cases differ in which pointer may change. Profile needs a new outer object, GameProfile
    // the old outer object with a new inner one, and Missions and Shop need both old objects with
    // new content inside. Call it after Settle, when the reply has been applied.
    void ExpectEffect(Effect effect) {
        const std::shared_ptr<UserProfile>& now = sdk->userProfileCache();
        ASSERT_TRUE(now);
        switch (effect) {
            case Effect::None:
                ExpectUnchanged();
                return;
            case Effect::Profile:
                EXPECT_NE(now.get(), before.get());
                EXPECT_EQ(now->azure_id, kMarker);
                ASSERT_TRUE(now->gameProfile);
                EXPECT_EQ(now->gameProfile->playerProfile.name, kMarker);
                EXPECT_EQ(sdk->UserPropertiesCache().get(), propertiesBefore.get());
                return;
            case Effect::GameProfile:
                EXPECT_EQ(now.get(), before.get()) << "the profile stays; only its game profile is new";
                EXPECT_EQ(now->azure_id, "before");
                ASSERT_TRUE(now->gameProfile);
                EXPECT_NE(now->gameProfile.get(), beforeGame.get());
                EXPECT_EQ(now->gameProfile->playerProfile.name, kMarker);
                EXPECT_EQ(sdk->UserPropertiesCache().get(), propertiesBefore.get());
                return;
            case Effect::Missions:
                EXPECT_EQ(now.get(), before.get());
                EXPECT_EQ(now->gameProfile.get(), beforeGame.get());
                EXPECT_EQ(beforeGame->playerProfile.name, "before");
                // The planted game profile starts with no missions, so a single entry carrying the
                // marker must have come from the reply.
                ASSERT_EQ(beforeGame->missionsProfile.activeMissionsList.size(), 1u);
                EXPECT_EQ(beforeGame->missionsProfile.activeMissionsList[0].instanceId, kMarker);
                return;
            case Effect::Shop:
                EXPECT_EQ(now.get(), before.get());
                EXPECT_EQ(now->gameProfile.get(), beforeGame.get()) << "parts are replaced in place";
                ASSERT_TRUE(beforeGame->inventoryProfile.currenciesDict.contains("Currency_Gold"));
                EXPECT_EQ(beforeGame->inventoryProfile.currenciesDict.at("Currency_Gold").value, kGoldMarker);
                EXPECT_EQ(beforeGame->playerProfile.name, "before");
                ExpectPropertiesFromReply();
                return;
            case Effect::Match:
                EXPECT_EQ(now.get(), before.get());
                ASSERT_TRUE(now->gameProfile);
                // Only the name is compared here, not the address, so a Match reply may either
                // replace the game profile or change it in place.
                EXPECT_EQ(now->gameProfile->playerProfile.name, kMarker);
                ExpectPropertiesFromReply();
                return;
            case Effect::Properties:
                EXPECT_EQ(now.get(), before.get());
                EXPECT_EQ(now->gameProfile.get(), beforeGame.get());
                ExpectPropertiesFromReply();
                return;
            case Effect::Login: {
                const auto& login = sdk->loginResponse();
                ASSERT_TRUE(login);
                EXPECT_NE(login.get(), loginBefore.get());
                // The caches must share the objects of the login response rather than hold copies,
                // so a change made through one is seen through the other.
                EXPECT_EQ(now.get(), login->userProfile.get());
                EXPECT_EQ(sdk->attributionProfileCache().get(), login->attributionProfile.get());
                ASSERT_TRUE(now->gameProfile);
                // The two sides must agree: properties are cached exactly when the game profile of
                // the login carries them, and a login without them leaves that cache null.
                EXPECT_EQ(sdk->UserPropertiesCache() != nullptr, now->gameProfile->userProperties != nullptr);
                return;
            }
        }
    }

    // Shared ownership keeps the old objects alive after the SDK drops them. Without it, a new
    // object could be allocated at the same address and a pointer comparison would miss the
    // replacement.
    std::shared_ptr<UserProfile> before;
    std::shared_ptr<GameProfile> beforeGame;
    std::shared_ptr<AzureSdk::UserProperties> propertiesBefore;
    std::shared_ptr<AzureSdk::LoginResponse> loginBefore;
};

// Every operation three times: with a reply that carries every part, with one that carries none, and with a
// failure. Each time exactly one request goes out, on the operation's path and method with the record's keys;
// only the full reply changes a cache and raises events, in their order.
TEST_F(EndpointCatalogueTest, EveryOperationSendsItsRecordAndAppliesOnlyWhatItsReplyCarries) {
    enum class Variant { Full, Bare, Failure };
    const std::vector<Row> rows = CatalogueRows();
    // A set, so rows that share a path count once in the total checked at the end.
    std::set<std::string> paths;
    for (const Row& row : rows) {
        paths.insert(row.path);
        for (const Variant variant : {Variant::Full, Variant::Bare, Variant::Failure}) {
            const char* variantName = variant == Variant::Full   ? "full reply"
                                      : variant == Variant::Bare ? "bare reply"
                                                                 : "failure";
            SCOPED_TRACE(row.name + ", " + variantName);
            PutKnownProfile();
            events.clear();
            server->ClearRequests();
            ClearFault(row.path);

            std::shared_ptr<Recorder> seen;
            // A row whose reply is null installs no handler: `seen` stays empty and the body
            // checks below are skipped. Its full pass is answered by the route already there, its
            // bare pass by an empty-body fault.
            if (!row.reply.is_null()) seen = Answer(row, variant == Variant::Full ? row.reply : row.bare);
            // The failure pass has the bare reply installed as well, and the fault must win over
            // it: ResultCodeFault(3001, 400) has to come out as GameLogicError.
            if (variant == Variant::Failure) SetFault(row.path, ResultCodeFault(3001, 400));
            if (variant == Variant::Bare && row.reply.is_null())
                SetFault(row.path, KindFault(standin::FaultKind::EmptyBody));

            // The call starts the operation and returns a function that reads its outcome, which
            // is why that function is called only after Settle.
            const Started started = row.call(*sdk);
            Settle();
            const Outcome outcome = started();
            ClearFault(row.path);

            // The wire: one request, this path and method.
            const std::vector<standin::LoggedRequest> all = server->Requests();
            // Fatal because the lines below index the first entry. Exactly one also means that the
            // failure pass is not retried.
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0].path, "/api/v1" + row.path);
            EXPECT_EQ(all[0].method, row.method);
            if (seen && variant != Variant::Failure) {
                ASSERT_EQ(seen->Count(), 1u);
                const SeenRequest request = seen->Last();
                if (row.method == "GET") {
                    EXPECT_TRUE(request.body.empty());
                    EXPECT_EQ(all[0].bodySize, 0u);
                } else {
                    std::vector<std::string> keys = KeysOf(request.json);
                    std::vector<std::string> expected = row.keys;
                    // Both lists are sorted because the order of keys does not matter: b, a
                    // matches a, b, while a missing or extra key still fails.
                    std::sort(keys.begin(), keys.end());
                    std::sort(expected.begin(), expected.end());
                    EXPECT_EQ(keys, expected) << request.body;
                    EXPECT_FALSE(request.RequestId().empty());
                    // Values are compared only for the keys the row lists here; for the others,
                    // the key check above is enough.
                    if (row.values.is_object()) {
                        for (const auto& item : row.values.items()) {
                            EXPECT_EQ(request.json[item.key()], item.value())
                                << item.key() << " in " << request.body;
                        }
                    }
                }
            }

            // The outcome and the caches.
            ASSERT_TRUE(outcome.completed);
            switch (variant) {
                case Variant::Full:
                    EXPECT_FALSE(outcome.isError);
                    EXPECT_TRUE(outcome.hasPayload);
                    // Compared as a list, so the order of events and any repeats count.
                    EXPECT_EQ(events, row.events);
                    ExpectEffect(row.effect);
                    break;
                case Variant::Bare:
                    // A reply without any parts is still a success, and so is the empty body given
                    // to rows without a reply. Neither may touch a cache.
                    EXPECT_FALSE(outcome.isError);
                    EXPECT_TRUE(events.empty());
                    ExpectUnchanged();
                    break;
                case Variant::Failure:
                    EXPECT_TRUE(outcome.isError);
                    EXPECT_EQ(outcome.code, CustomResultCode::GameLogicError);
                    EXPECT_TRUE(events.empty());
                    ExpectUnchanged();
                    break;
            }
        }
    }
    // One path per endpoint object of the client.
    EXPECT_EQ(paths.size(), 56u);
}

// The same calls against the stand-in's own routes: whatever its game rules answer, it must understand every
// request (no refusal of the body, no unknown route) and its success replies must read as the reply records.
TEST_F(EndpointCatalogueTest, TheStandInUnderstandsEveryRequestAndItsRepliesReadAsTheRecords) {
    // The rows run in table order on one account until it is deleted, so a later row meets
    // whatever state the earlier ones left on the server.
    for (const Row& row : CatalogueRows()) {
        SCOPED_TRACE(row.name);
        server->ClearRequests();
        const Started started = row.call(*sdk);
        Settle();
        const Outcome outcome = started();
        const std::vector<standin::LoggedRequest> all = server->Requests();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].path, "/api/v1" + row.path);
        EXPECT_EQ(all[0].method, row.method);
        ASSERT_TRUE(outcome.completed);
        // A refusal by the game rules passes, for example a GameLogicError with a status other
        // than 404. The codes listed here would instead mean that the body, the session or the
        // route was not understood.
        if (outcome.isError) {
            EXPECT_NE(outcome.code, CustomResultCode::InvalidPayload) << outcome.message;
            EXPECT_NE(outcome.code, CustomResultCode::NotAuthorized) << outcome.message;
            EXPECT_NE(outcome.code, CustomResultCode::InvalidToken) << outcome.message;
            EXPECT_NE(outcome.httpCode, 404) << "no route";
            EXPECT_NE(outcome.code, CustomResultCode::GenericError)
                << outcome.httpCode << " " << outcome.message;
        } else {
            EXPECT_FALSE(outcome.parseFailed) << "the reply does not read as the record";
        }
        // The account is gone: the rest needs a new one.
        if (row.path == "/game/delete-user") LoginAs("device-after-delete");
    }
}

}  // namespace
