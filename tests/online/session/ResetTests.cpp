#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "frame/spine/GlobalCallbacks.h"
#include "online/IOnlineCaches.h"
#include "online/session/SessionTestSupport.h"

using namespace session_test;

namespace {

class ResetTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeServices();
        StartSession();
        ASSERT_TRUE(RunUntil([&] { return Configured(); }));
    }
};

// The reboot drops the client's profile and configuration listeners and keeps the caches; the rebuilt
// first scene logs in afresh.
TEST_F(ResetTest, TheRebootDropsTheClientsListenersAndKeepsItsCaches) {
    const std::shared_ptr<AzureSdk> client = online->SDK();
    int profileEvents = 0;
    client->OnUserProfileCacheUpdated.Register(
        EmptyVoidDelegate::Callback::Keyed(&profileEvents, [&] { ++profileEvents; }));
    client->OnGameConfigCacheUpdated.Register(EmptyVoidDelegate::Callback::Keyed(&profileEvents, [] {}));

    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(client->OnUserProfileCacheUpdated.ListenerCount(), 0u);
    EXPECT_EQ(client->OnGameConfigCacheUpdated.ListenerCount(), 0u);
    EXPECT_NE(online->UserProfile(), nullptr);
    EXPECT_NE(online->GameConfig(), nullptr);
    EXPECT_EQ(online->SDK(), client);
}

// A request waiting to retry when the reboot comes ends at once with its last error, so nothing of the old
// session keeps waiting into the new one.
TEST_F(ResetTest, TheRebootEndsARetryWaitAtOnce) {
    standin::Fault busy =
        ResultCodeFault(static_cast<int>(CustomResultCode::CacheStillLoadingOnServerInstance), 503, 0);
    SetFault("/game/upgrade-character", busy);
    engine::Task<bool> upgrade = online->UpgradeCharacterAsync("Char_Any");
    Settle();
    ASSERT_FALSE(upgrade.IsCompleted());  // waiting 1 s on a clock that does not move

    GlobalCallbacks::OnRebootGame.NotifyAction();
    Settle();
    ASSERT_TRUE(upgrade.IsCompleted());
    EXPECT_FALSE(Finish(upgrade));
    EXPECT_EQ(Hits("/game/upgrade-character"), 1u);
}

// Destroyed with an action still waiting for the backend: the caches slot is cleared, the client is reset,
// and the action ends on its own without touching the object that is gone.
TEST_F(ResetTest, DestructionClearsTheSlotAndLeavesARunningActionSafe) {
    const std::shared_ptr<AzureSdk> client = online->SDK();
    client->OnUserProfileCacheUpdated.Register(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    engine::Task<> renaming = online->ChangeNameAsync("Late", nullptr, nullptr);
    engine::DestroyImmediate(online->gameObject());
    online = nullptr;

    EXPECT_FALSE(AzureOnlineManager::exists());
    EXPECT_EQ(IOnlineCaches::Instance(), nullptr);
    EXPECT_EQ(client->OnUserProfileCacheUpdated.ListenerCount(), 0u);
    Settle();
    EXPECT_TRUE(renaming.IsCompletedSuccessfully()) << renaming.ErrorMessage();
    EXPECT_FALSE(SpinnerShown());
}

}  // namespace
