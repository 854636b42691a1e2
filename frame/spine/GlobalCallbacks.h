#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "frame/spine/CallbackGenerics.h"

// Payload types of later subsystems; only pointers and references to them cross the hub.
namespace Online::Server::Models {
class CurrencyValue;
class BaseShopItemModel;
class CareerReward;
class Message;
}  // namespace Online::Server::Models

class BaseUIPanel;
class UIPanelOptions;
class BagRewardsPopupOptions;
class LocalPurchaseFinished;  // the purchase manager's purchase outcome
class BagData;                // the bags manager's view of one bag
enum class UIPanel : int;     // panel ids, declared in full by the panel container

// Application-wide events: subsystems that must not know each other meet here. Every member is an event
// object that lives for the whole run; listeners register and unregister themselves.
class GlobalCallbacks {
public:
    using CurrencyValue = Online::Server::Models::CurrencyValue;

    static GenericVoidDelegate<engine::Vector2> OnGoalkeeperMinigameStarted;  // screen point
    static EmptyVoidDelegate OnGoalkeeperMinigameEnded;
    static GenericVoidDelegate<float> OnGoalkeeperMinigameSkillIncrease;  // skill gained
    static EmptyVoidDelegate OnGameStarted;
    static GenericVoidDelegate<const std::vector<CurrencyValue>&> OnCurrenciesUpdated;  // the differences
    static GenericVoidDelegate<std::int64_t> OnMessagesUpdated;                         // messages held
    static GenericVoidDelegate<CurrencyValue*, float> RequestFakeCurrencyDisplay;       // amount, duration
    static EmptyVoidDelegate OnGamePaused;
    static EmptyVoidDelegate OnGameResumed;
    static EmptyVoidDelegate OnGameFinished;
    static EmptyVoidDelegate OnLeavingGame;
    static EmptyVoidDelegate OnLeagueGameFinishedAndReceivedResults;
    static EmptyVoidDelegate OnRebootGame;
    static GenericVoidDelegate<std::string, float> OnLoadingProgressUpdated;  // message, progress 0..1
    static GenericVoidDelegate<BaseUIPanel*, UIPanelOptions*> OnPanelOpened;
    static GenericVoidDelegate<UIPanel, BaseUIPanel*> OnPanelClosed;
    static EmptyVoidDelegate OnEnterMainMenu;
    static EmptyVoidDelegate OnEnterMainMenuNavUI;
    static EmptyVoidDelegate OnCloseMainMenuPanel;
    static EmptyVoidDelegate OnEnterGameScene;
    static GenericVoidDelegate<float> OnAppResumedFromBackground;  // seconds away, below 300
    static EmptyVoidDelegate OnCurrencyPurchaseFinished;
    static EmptyVoidDelegate OnFindMatchStarted;
    static EmptyVoidDelegate OnJoinedTournament;
    static EmptyVoidDelegate OnShopOpened;
    static EmptyVoidDelegate OnShopClosed;
    static GenericVoidDelegate<Online::Server::Models::BaseShopItemModel*> OnShopItemOpened;
    static GenericVoidDelegate<Online::Server::Models::BaseShopItemModel*> OnShopItemPurchaseStart;
    static GenericVoidDelegate<LocalPurchaseFinished*> OnShopItemPurchasedFinished;
    static GenericVoidDelegate<BagRewardsPopupOptions*> OnBundleItemsReceived;
    static GenericVoidDelegate<BagData*> OnBagUnlockedWithCurrency;
    static GenericVoidDelegate<std::string> OnCharacterUpgraded;  // character id
    static GenericVoidDelegate<std::string> OnGearUpgraded;       // gear id
    static GenericVoidDelegate<Online::Server::Models::CareerReward*> OnClaimCareerReward;
    static GenericVoidDelegate<bool> SoundSettingChanged;
    static GenericVoidDelegate<bool> MusicSettingChanged;
    static GenericVoidDelegate<Online::Server::Models::Message*> OnMessageOpen;
    static GenericVoidDelegate<Online::Server::Models::Message*> OnMessageClaimed;
    static EmptyVoidDelegate TournamentStateUpdated;
    static EmptyVoidDelegate OnNotificationsDotUpdated;

    // Drops the listeners of every registered event of the game, not only this hub's. Only the soft
    // reboot calls it.
    static void UnregisterAll();
};
