#include <cstdlib>

#include "StandinTestSupport.h"
#include "standin/ContentDirectory.h"
#include "standin/State.h"

using namespace standin_test;
using engine::HttpErrorKind;
using engine::HttpResponse;

namespace {

class LoginAndConfigTest : public StandinTest {
protected:
    // Joins both parts into the path without escaping them, so a test can send malformed or
    // percent-encoded segments just as written.
    HttpResponse GetConfig(const std::string& cohort, const std::string& timestamp) {
        return Run({"GET",
                    server->StaticBaseUrl() + "/" + cohort + "/" + timestamp + "/config",
                    {},
                    std::nullopt,
                    30});
    }
};

TEST_F(LoginAndConfigTest, ALoginNamesTheConfigurationThatIsThenDownloaded) {
    // Written with odd spacing on purpose: the document must arrive exactly as it is on disk.
    const std::string config = "{ \"gs\": {\"maxLevel\": 12},\n  \"ts\": 1714557600 }\n";
    WriteFile(folder / "content/fixtures/config.json", config);

    const Login login = DoLogin("device-a");
    // An assertion rather than an expectation: login is const, so indexing its reply cannot create
    // missing keys and needs a real object.
    ASSERT_TRUE(login.reply.is_object());
    EXPECT_FALSE(login.accountId.empty());
    EXPECT_FALSE(login.accessToken.empty());
    EXPECT_FALSE(login.sessionId.empty());
    const nlohmann::json& profile = login.reply["up"];
    EXPECT_EQ(profile["aid"], login.accountId);
    EXPECT_EQ(profile["did"], "device-a");
    EXPECT_EQ(profile["ch"], "default");
    EXPECT_EQ(profile["gp"]["nu"], true);
    EXPECT_EQ(profile["gp"]["dloc"], (nlohmann::json{{"loc", "DE"}, {"lang", "de"}}));
    EXPECT_EQ(login.reply["atp"]["aid"], login.accountId);
    ASSERT_TRUE(login.reply["cts"].is_number_integer());
    EXPECT_GT(login.reply["cts"].get<long long>(), 0);

    // The path is built from the reply, not from constants: ch "default" and cts 7 would request
    // /default/7/config.
    const HttpResponse download =
        GetConfig(profile["ch"].get<std::string>(), std::to_string(login.reply["cts"].get<long long>()));
    EXPECT_EQ(download.error, HttpErrorKind::None);
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, config);

    const Login again = DoLogin("device-a");
    EXPECT_EQ(again.accountId, login.accountId);
    EXPECT_EQ(again.reply["up"]["gp"]["nu"], false) << "only the first login is a new player's";
    EXPECT_NE(DoLogin("device-b").accountId, login.accountId);
}

TEST_F(LoginAndConfigTest, WithoutFixturesAPlaceholderConfigurationAndAMinimalProfileAreServed) {
    const Login login = DoLogin("device-a");
    const nlohmann::json& game = login.reply["up"]["gp"];
    EXPECT_EQ(game["pp"]["aid"], login.accountId);
    EXPECT_EQ(game["fp"]["imp"], false);
    EXPECT_EQ(game["statp"]["dp"], 1);
    EXPECT_EQ(login.reply["cts"], 1);
    // The same pair the login names when there is no fixture: cohort "default" and cts 1.
    const HttpResponse download = GetConfig("default", "1");
    EXPECT_EQ(download.status, 200);
    // With exceptions turned off, malformed JSON parses to a discarded value, which is not an
    // object, so the check fails instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(download.body, nullptr, false).is_object());
}

TEST_F(LoginAndConfigTest, TheProfileFixtureSeedsNewAccounts) {
    WriteFile(
        folder / "content/fixtures/profile.json",
        R"({"up":{"ch":"cohort_b","gp":{"pp":{"n":"Keeper","aid":"fixture"},"i":{"c_d":{"Currency_Gold":{"id":"Currency_Gold","v":50}}}}}})");
    const Login login = DoLogin("device-a");
    const nlohmann::json& profile = login.reply["up"];
    EXPECT_EQ(profile["ch"], "cohort_b");
    EXPECT_EQ(profile["gp"]["pp"]["n"], "Keeper");
    EXPECT_EQ(profile["gp"]["pp"]["aid"], login.accountId) << "the account's own id, not the fixture's";
    EXPECT_EQ(profile["gp"]["i"]["c_d"]["Currency_Gold"]["v"], 50);
    // The fixture has no "sp" section, so the server must add the session id to the seeded profile
    // itself.
    EXPECT_EQ(profile["sp"]["si"], login.sessionId);
}

TEST_F(LoginAndConfigTest, ReturningPlayersStartFromTheirOwnFixture) {
    WriteFile(folder / "content/fixtures/profile.json", R"({"gp":{"pp":{"n":"Rookie"},"fp":{"imp":false}}})");
    WriteFile(folder / "content/fixtures/returning_profile.json",
              R"({"gp":{"pp":{"n":"Veteran"},"fp":{"imp":true}}})");
    EXPECT_EQ(DoLogin("device-a").reply["up"]["gp"]["pp"]["n"], "Rookie");
    returningPlayers = true;
    StartServer();
    // Copied, not bound to a reference, because the Login returned here is a temporary and its
    // reply is gone after this statement. The new device id makes the server seed a fresh account
    // instead of finding the one device-a created.
    const nlohmann::json game = DoLogin("device-b").reply["up"]["gp"];
    EXPECT_EQ(game["pp"]["n"], "Veteran");
    EXPECT_EQ(game["fp"]["imp"], true);
}

TEST_F(LoginAndConfigTest, OnlyPlainCohortsAndTimeStampsNameAConfiguration) {
    // Letters of both cases, digits, "_" and "-" pass even though no login named this cohort, so
    // the 404s below come from the form of the names.
    EXPECT_EQ(GetConfig("cohort_B-2", "1714557600").status, 200);
    // Encoded forms are included because they change once decoded: "%2e%2e" becomes "..", and
    // "1%2F2" becomes "1/2", which holds an extra separator.
    const std::pair<std::string, std::string> bad[] = {
        {"..", "1"},          {"%2e%2e", "1"},     {"a.b", "1"},
        {"default", "1%2F2"}, {"de%20fault", "1"}, {"default", "~1"},
    };
    for (const auto& [cohort, timestamp] : bad) {
        SCOPED_TRACE(cohort + "/" + timestamp);
        EXPECT_EQ(GetConfig(cohort, timestamp).status, 404);
    }
    EXPECT_EQ(Run({"GET", server->StaticBaseUrl() + "/default/config", {}, std::nullopt, 30}).status, 404);
}

TEST_F(LoginAndConfigTest, TheStateFileKeepsAccountsAndSessionsButNoToken) {
    const std::string stateFile = folder / "state.json";
    StartServer(std::make_shared<standin::State>(stateFile));
    const Login login = DoLogin("device-a");
    // Read while the server is still running, so the account must have reached the disk by the
    // time the login returned.
    const std::string saved = ReadFile(stateFile);
    EXPECT_NE(saved.find(login.accountId), std::string::npos);
    EXPECT_EQ(saved.find(login.accessToken), std::string::npos) << "only a hash of the token is kept";

    // A second State on the same path knows only what the file holds.
    StartServer(std::make_shared<standin::State>(stateFile));
    server->Handle("POST", "/test/echo",
                   [](const standin::ApiRequest&) { return standin::ApiReply::Json({}); });
    // Sends the token from before the restart. For a session "abc" the request id is "abc-9".
    const HttpResponse resumed =
        Run(Post("/test/echo", {{"rqid", login.sessionId + "-9"}}, SessionHeaders(login)));
    EXPECT_EQ(resumed.status, 200) << "the session outlives a restart: " << resumed.body;
    EXPECT_EQ(DoLogin("device-a").accountId, login.accountId);
}

TEST_F(LoginAndConfigTest, AnUnreadableStateFileIsNeitherUsedNorOverwritten) {
    const std::string stateFile = folder / "state.json";
    WriteFile(stateFile, "{ not json");
    auto state = std::make_shared<standin::State>(stateFile);
    EXPECT_TRUE(state->loadFailed());
    StartServer(state);
    // A login normally writes the new account to the file, so this is what would replace the
    // unreadable content.
    DoLogin("device-a");
    EXPECT_EQ(ReadFile(stateFile), "{ not json");
}

TEST_F(LoginAndConfigTest, TheContentFolderComesFromTheEnvironmentBeforeTheSourceTree) {
    const char* previous = std::getenv("GAME_CONTENT_DIR");
    // Copied into a string because the setenv call below may invalidate the pointer from getenv.
    // The optional keeps an unset variable apart from an empty one.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    const std::string fromEnvironment = folder / "env-content";
    WriteFile(fromEnvironment + "/fixtures/config.json", R"({"from":"environment"})");

    ::setenv("GAME_CONTENT_DIR", fromEnvironment.c_str(), 1);
    EXPECT_EQ(standin::ContentDirectory::Resolve(), fromEnvironment);
    standin::ServerOptions options;
    options.certificates = certificates;  // no content folder of its own
    standin::Server defaults(options);
    ASSERT_TRUE(defaults.Start());
    const HttpResponse download =
        Run({"GET", defaults.StaticBaseUrl() + "/default/1/config", {}, std::nullopt, 30});
    EXPECT_EQ(download.body, R"({"from":"environment"})");
    defaults.Stop();

    ::unsetenv("GAME_CONTENT_DIR");
    EXPECT_EQ(standin::ContentDirectory::Resolve(), std::string(GAME_SOURCE_DIR) + "/content");
    // If the variable was not set at the start, the unsetenv above has already restored that.
    if (saved) ::setenv("GAME_CONTENT_DIR", saved->c_str(), 1);
}

}  // namespace
