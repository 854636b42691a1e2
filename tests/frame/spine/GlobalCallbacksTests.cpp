/*
 * Exercises the shared events of GlobalCallbacks: raising them with nobody listening, the order of
 * listeners, and clearing everything on a reboot. Clearing goes through the same CallbacksHolder
 * registry as other delegates, so it also reaches events that do not belong to the hub. The hub
 * events outlive a single test, which is why the fixture clears them before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/spine/GlobalCallbacks.h"

namespace {

class GlobalCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalCallbacks::UnregisterAll(); }
    void TearDown() override { GlobalCallbacks::UnregisterAll(); }

    std::vector<std::string> calls;
    // Only its address matters, as the identity of a keyed listener. The same key can serve
    // several events because each event compares keys within its own list.
    int key = 0;
};

TEST_F(GlobalCallbacksTest, RaisingHubEventsWithoutListenersDoesNothing) {
    GlobalCallbacks::OnGoalkeeperMinigameStarted.NotifyAction(engine::Vector2(10.0f, 20.0f));
    GlobalCallbacks::OnRebootGame.NotifyAction();
    GlobalCallbacks::OnMessagesUpdated.NotifyAction(3);
    // Null pointers and the cast panel numbers below are only payloads here; with no listener
    // registered, nothing reads them.
    GlobalCallbacks::RequestFakeCurrencyDisplay.NotifyAction(nullptr, 1.5f);
    GlobalCallbacks::OnLoadingProgressUpdated.NotifyAction("Loading", 0.5f);
    GlobalCallbacks::OnPanelOpened.NotifyAction(nullptr, nullptr);
    GlobalCallbacks::OnPanelClosed.NotifyAction(static_cast<UIPanel>(3), nullptr);
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(nullptr);
    GlobalCallbacks::OnCharacterUpgraded.NotifyAction("char_01");
    GlobalCallbacks::SoundSettingChanged.NotifyAction(false);
    EXPECT_TRUE(CallbacksHolder::AllDelegates().empty());
}

TEST_F(GlobalCallbacksTest, RebootListenersRunInTheSameCallInRegistrationOrder) {
    // A second address gives the second listener an identity of its own on the same event.
    int other = 0;
    GlobalCallbacks::OnRebootGame.Register(
        EmptyVoidDelegate::Callback::Keyed(&key, [&] { calls.push_back("reboot manager"); }));
    GlobalCallbacks::OnRebootGame.Register(
        EmptyVoidDelegate::Callback::Keyed(&other, [&] { calls.push_back("singleton reset"); }));
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(calls, (std::vector<std::string>{"reboot manager", "singleton reset"}));
}

TEST_F(GlobalCallbacksTest, AfterUnregisterAllNothingOfTheHubOrOfSingleClassesIsCalled) {
    GenericVoidDelegate<int> managerEvent;  // an event a single class would expose
    GlobalCallbacks::OnRebootGame.Register(
        EmptyVoidDelegate::Callback::Keyed(&key, [&] { calls.push_back("reboot"); }));
    GlobalCallbacks::OnLoadingProgressUpdated.Register(
        GenericVoidDelegate<std::string, float>::Callback::Keyed(
            &key, [&](std::string text, float) { calls.push_back(text); }));
    GlobalCallbacks::OnPanelClosed.Register(GenericVoidDelegate<UIPanel, BaseUIPanel*>::Callback::Keyed(
        &key, [&](UIPanel, BaseUIPanel*) { calls.push_back("closed"); }));
    GlobalCallbacks::OnMessageClaimed.Register(
        GenericVoidDelegate<Online::Server::Models::Message*>::Callback::Keyed(
            &key, [&](Online::Server::Models::Message*) { calls.push_back("claimed"); }));
    managerEvent.Register(
        GenericVoidDelegate<int>::Callback::Keyed(&key, [&](int) { calls.push_back("int"); }));

    // Also empties managerEvent, a local delegate the hub knows nothing about, because registering
    // a listener put it in the shared registry.
    GlobalCallbacks::UnregisterAll();
    GlobalCallbacks::OnRebootGame.NotifyAction();
    GlobalCallbacks::OnLoadingProgressUpdated.NotifyAction("Loading", 1.0f);
    GlobalCallbacks::OnPanelClosed.NotifyAction(static_cast<UIPanel>(0), nullptr);
    GlobalCallbacks::OnMessageClaimed.NotifyAction(nullptr);
    managerEvent.NotifyAction(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(CallbacksHolder::AllDelegates().empty());

    // Listeners of the rebuilt scene register again as usual.
    GlobalCallbacks::OnRebootGame.Register(
        EmptyVoidDelegate::Callback::Keyed(&key, [&] { calls.push_back("again"); }));
    // The log was still empty after the clear, so a single "again" shows that the old reboot
    // listener did not come back.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST_F(GlobalCallbacksTest, ClearingAllFromInsideTheRebootRaiseFinishesThatRaise) {
    // The reboot clears every listener while OnRebootGame is being raised; the raise in progress still
    // reaches the listeners it started with, the next one reaches nobody.
    int second = 0;
    GlobalCallbacks::OnRebootGame.Register(EmptyVoidDelegate::Callback::Keyed(&key, [&] {
        calls.push_back("reboot");
        // Empties the list that is being raised. The second listener still runs because the raise
        // works on the copy it took at the start.
        GlobalCallbacks::UnregisterAll();
    }));
    GlobalCallbacks::OnRebootGame.Register(
        EmptyVoidDelegate::Callback::Keyed(&second, [&] { calls.push_back("reset"); }));
    GlobalCallbacks::OnRebootGame.NotifyAction();
    // By now the list is empty, so this raise adds nothing and the log stays at two entries.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(calls, (std::vector<std::string>{"reboot", "reset"}));
}

}  // namespace
