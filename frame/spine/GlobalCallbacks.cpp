/*
 * Defines the static events through which distant parts of the game notify each other. Each starts
 * without listeners and enters the CallbacksHolder registry with its first registration.
 * NotifyAction then runs the listeners one after another inside the caller's own call.
 * UnregisterAll works through that registry and not through the members, so a new event needs no
 * line there.
 */
#include "frame/spine/GlobalCallbacks.h"

// Constant-initialised, so other files may use the hub from their own static initialisers.
constinit GenericVoidDelegate<engine::Vector2> GlobalCallbacks::OnGoalkeeperMinigameStarted;
// constinit compiles only because the delegate's constructor is constexpr; a member needing
// run-time set-up would break every definition here.
constinit EmptyVoidDelegate GlobalCallbacks::OnGoalkeeperMinigameEnded;
constinit GenericVoidDelegate<float> GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease;
constinit EmptyVoidDelegate GlobalCallbacks::OnGameStarted;
// The list goes by reference, so a listener that wants it after the call must copy it.
constinit GenericVoidDelegate<const std::vector<Online::Server::Models::CurrencyValue>&>
    GlobalCallbacks::OnCurrenciesUpdated;
constinit GenericVoidDelegate<std::int64_t> GlobalCallbacks::OnMessagesUpdated;
// Payload pointers are passed on as they are: the event neither owns nor checks them.
constinit GenericVoidDelegate<Online::Server::Models::CurrencyValue*, float>
    GlobalCallbacks::RequestFakeCurrencyDisplay;
constinit EmptyVoidDelegate GlobalCallbacks::OnGamePaused;
constinit EmptyVoidDelegate GlobalCallbacks::OnGameResumed;
constinit EmptyVoidDelegate GlobalCallbacks::OnGameFinished;
constinit EmptyVoidDelegate GlobalCallbacks::OnLeavingGame;
constinit EmptyVoidDelegate GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults;
constinit EmptyVoidDelegate GlobalCallbacks::OnRebootGame;
// The string goes by value, so each listener has its own copy.
constinit GenericVoidDelegate<std::string, float> GlobalCallbacks::OnLoadingProgressUpdated;
constinit GenericVoidDelegate<BaseUIPanel*, UIPanelOptions*> GlobalCallbacks::OnPanelOpened;
constinit GenericVoidDelegate<UIPanel, BaseUIPanel*> GlobalCallbacks::OnPanelClosed;
constinit EmptyVoidDelegate GlobalCallbacks::OnEnterMainMenu;
constinit EmptyVoidDelegate GlobalCallbacks::OnEnterMainMenuNavUI;
constinit EmptyVoidDelegate GlobalCallbacks::OnCloseMainMenuPanel;
constinit EmptyVoidDelegate GlobalCallbacks::OnEnterGameScene;
constinit GenericVoidDelegate<float> GlobalCallbacks::OnAppResumedFromBackground;
constinit EmptyVoidDelegate GlobalCallbacks::OnCurrencyPurchaseFinished;
constinit EmptyVoidDelegate GlobalCallbacks::OnFindMatchStarted;
constinit EmptyVoidDelegate GlobalCallbacks::OnJoinedTournament;
constinit EmptyVoidDelegate GlobalCallbacks::OnShopOpened;
constinit EmptyVoidDelegate GlobalCallbacks::OnShopClosed;
constinit GenericVoidDelegate<Online::Server::Models::BaseShopItemModel*> GlobalCallbacks::OnShopItemOpened;
constinit GenericVoidDelegate<Online::Server::Models::BaseShopItemModel*>
    GlobalCallbacks::OnShopItemPurchaseStart;
constinit GenericVoidDelegate<LocalPurchaseFinished*> GlobalCallbacks::OnShopItemPurchasedFinished;
constinit GenericVoidDelegate<BagRewardsPopupOptions*> GlobalCallbacks::OnBundleItemsReceived;
constinit GenericVoidDelegate<BagData*> GlobalCallbacks::OnBagUnlockedWithCurrency;
constinit GenericVoidDelegate<std::string> GlobalCallbacks::OnCharacterUpgraded;
constinit GenericVoidDelegate<std::string> GlobalCallbacks::OnGearUpgraded;
constinit GenericVoidDelegate<Online::Server::Models::CareerReward*> GlobalCallbacks::OnClaimCareerReward;
constinit GenericVoidDelegate<bool> GlobalCallbacks::SoundSettingChanged;
constinit GenericVoidDelegate<bool> GlobalCallbacks::MusicSettingChanged;
constinit GenericVoidDelegate<Online::Server::Models::Message*> GlobalCallbacks::OnMessageOpen;
constinit GenericVoidDelegate<Online::Server::Models::Message*> GlobalCallbacks::OnMessageClaimed;
constinit EmptyVoidDelegate GlobalCallbacks::TournamentStateUpdated;
constinit EmptyVoidDelegate GlobalCallbacks::OnNotificationsDotUpdated;

// Reaches every listed event, including ones defined outside this class. A notification already
// running holds its own snapshot, so its remaining listeners are still called after this returns.
// Events stay usable: the next Register lists them again.
void GlobalCallbacks::UnregisterAll() {
    CallbacksHolder::UnregisterAllDelegates();
}
