/*
 * Checks that a request repeated with the same id gets the stored reply instead of being carried
 * out again. The fixture adds routes whose handlers bump one shared counter, so a test can tell a
 * replay from a second run by the number in the reply or by the counter itself. The last test
 * works on ReplayStore directly, without a server, to check its bounds and its handling of
 * duplicates.
 */
#include <atomic>

#include "StandinTestSupport.h"
#include "standin/ReplayStore.h"

using namespace standin_test;
using engine::HttpResponse;

namespace {

class ReplayTest : public StandinTest {
protected:
    // The base must go first, because it creates the server that the routes are added to.
    void SetUp() override {
        StandinTest::SetUp();
        // Stands for a purchase: every run of the handler grants once more.
        auto grant = [this](const standin::ApiRequest&) {
            // The new value is taken in the same step as the increment, so the reply carries this
            // run's own number.
            const int count = ++grants;
            return standin::ApiReply::Json({{"granted", count}});
        };
        server->Handle("POST", "/test/grant", grant);
        server->Handle("POST", "/test/other", grant);
        // Counts its runs as well, since the error text is the same each time and could not show
        // whether a second refusal was a replay.
        server->Handle("POST", "/test/refuse", [this](const standin::ApiRequest&) {
            ++grants;
            return standin::ApiReply::Error(5103, "Not enough currency", 400);
        });
    }

    // Shared by the three routes, and zero at the start of each test because gtest builds a new
    // fixture for it. The handlers reach it through this, and the base TearDown drops the server
    // before it is destroyed.
    std::atomic<int> grants{0};
};

TEST_F(ReplayTest, ARetriedLoginGetsTheSameReplyByteForByte) {
    // Built once and sent twice: a second NewGuid would make the retry a new request.
    const nlohmann::json body = LoginBody("device-a", NewGuid());
    const HttpResponse first = Run(Post("/core/login", body, {{"version", "1"}}));
    const HttpResponse retried = Run(Post("/core/login", body, {{"version", "1"}}));
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(retried.status, 200);
    // A login that ran again would have issued a new token and session.
    EXPECT_EQ(retried.body, first.body);

    const HttpResponse fresh = Run(Post("/core/login", LoginBody("device-a", NewGuid()), {{"version", "1"}}));
    EXPECT_NE(fresh.body, first.body);
}

TEST_F(ReplayTest, ARequestIdIsCarriedOutOncePerPath) {
    const Login login = DoLogin("device-a");
    const nlohmann::json body = {{"rqid", login.sessionId + "-4"}};
    const HttpResponse first = Run(Post("/test/grant", body, SessionHeaders(login)));
    const HttpResponse retried = Run(Post("/test/grant", body, SessionHeaders(login)));
    EXPECT_EQ(first.body, R"({"granted":1})");
    EXPECT_EQ(retried.body, first.body);
    EXPECT_EQ(grants, 1);

    EXPECT_EQ(Run(Post("/test/grant", {{"rqid", login.sessionId + "-5"}}, SessionHeaders(login))).body,
              R"({"granted":2})");
    // The body repeats the first id. The counter stands at 2 after the two grants, so a real run
    // on this path answers 3, where a replay would answer 1.
    EXPECT_EQ(Run(Post("/test/other", body, SessionHeaders(login))).body, R"({"granted":3})")
        << "the same id on another path is another request";
}

TEST_F(ReplayTest, AnErrorReplyIsReplayedTooButARejectedRequestIsNotStored) {
    const Login login = DoLogin("device-a");
    const nlohmann::json body = {{"rqid", login.sessionId + "-7"}};
    const HttpResponse refused = Run(Post("/test/refuse", body, SessionHeaders(login)));
    const HttpResponse again = Run(Post("/test/refuse", body, SessionHeaders(login)));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(again.body, refused.body);
    EXPECT_EQ(grants, 1);

    // Rejected by the checks (no version): not carried out, so the same id may still go through later.
    const nlohmann::json later = {{"rqid", login.sessionId + "-8"}};
    // These are the session headers without the version.
    EXPECT_EQ(
        Run(Post("/test/grant", later, {{"auth", login.accessToken}, {"azureid", login.accountId}})).status,
        400);
    // The refusal counted 1, so this first real grant answers 2. Had the rejected request reached
    // the handler, the answer would be 3.
    EXPECT_EQ(Run(Post("/test/grant", later, SessionHeaders(login))).body, R"({"granted":2})");
}

// The fault a retry is for: the server carried the request out, and only its reply was lost.
TEST_F(ReplayTest, ARequestWhoseReplyWasDroppedIsCarriedOutOnceAndItsRetryGetsTheReply) {
    const Login login = DoLogin("device-a");
    standin::Fault lost;
    lost.kind = standin::FaultKind::DropReply;
    // A fault is set by the full API path, while Post takes the path below the API base.
    server->SetFault("/api/v1/test/grant", lost);
    const nlohmann::json body = {{"rqid", login.sessionId + "-3"}};
    const HttpResponse dropped = Run(Post("/test/grant", body, SessionHeaders(login)));
    EXPECT_EQ(dropped.status, 0) << "no reply reached the client";
    EXPECT_EQ(grants, 1) << "but the handler ran";
    const HttpResponse retried = Run(Post("/test/grant", body, SessionHeaders(login)));
    EXPECT_EQ(retried.body, R"({"granted":1})");
    EXPECT_EQ(grants, 1);
}

TEST(ReplayStoreTest, TheOldestRepliesGoFirstWhenEitherBoundIsPassed) {
    // With room for 3 replies and 1048576 bytes, these tiny replies can pass only the count:
    // storing the fourth pushes out "1".
    standin::ReplayStore byCount(3, 1u << 20);
    for (int i = 1; i <= 4; ++i) byCount.Store("/p", std::to_string(i), standin::ApiReply::Json({{"n", i}}));
    EXPECT_EQ(byCount.size(), 3u);
    EXPECT_FALSE(byCount.Find("/p", "1"));
    ASSERT_TRUE(byCount.Find("/p", "4"));
    EXPECT_EQ(byCount.Find("/p", "4")->body, R"({"n":4})");

    // Here the size decides: three bodies of 120 come to 360, over the 300 allowed, while two come
    // to 240. Storing "c" therefore drops "a", far below the count of 100.
    standin::ReplayStore bySize(100, 300);
    const standin::ApiReply big = standin::ApiReply::Text(200, std::string(120, 'x'), "text/plain");
    bySize.Store("/p", "a", big);
    bySize.Store("/p", "b", big);
    bySize.Store("/p", "c", big);
    EXPECT_EQ(bySize.size(), 2u);
    EXPECT_FALSE(bySize.Find("/p", "a"));
    EXPECT_TRUE(bySize.Find("/p", "c"));

    standin::ReplayStore keepsFirst;
    keepsFirst.Store("/p", "x", standin::ApiReply::Json({{"n", 1}}));
    // A second store under the same path and id leaves the first reply in place.
    keepsFirst.Store("/p", "x", standin::ApiReply::Json({{"n", 2}}));
    EXPECT_EQ(keepsFirst.Find("/p", "x")->body, R"({"n":1})");
}

}  // namespace
