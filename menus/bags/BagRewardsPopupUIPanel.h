#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "frame/ui/rewards/BaseCardUI.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "menus/bags/BagDisplayOptions.h"
#include "menus/bags/BagRewardsPopupItemContainer.h"

// The rewards reveal (panel BagRewardsPopup): every reward that comes as bundles is shown here, over the 3D
// bag of the menu scene. Plain currencies only fly to the top bar. Otherwise the other panels close, the bag
// comes in, each tap reveals the next card, an end screen shows all of the bag's rewards and a last tap moves
// to the next bag or closes the reveal, reopening the panels that were open. The server granted the rewards
// before; the reveal only shows them. While it lives it is the game's installed reveal; rewards handed to it
// while it is open wait for it to close.
class BagRewardsPopupUIPanel : public BaseUIPanel, public IRewardsReveal {
public:
    using CurrencyRewardItem = Online::Server::Models::CurrencyRewardItem;

    enum class State : std::int32_t {
        Init = 0,
        TapToOpen = 1,
        AnimateLargeReward = 2,
        HighlightLargeReward = 3,
        ViewLargeReward = 4,
        EndScreen = 5,
    };

    static constexpr float minClickDelay = 0.05f;
    static constexpr float amountIncrementAnimationDuration = 0.5f;
    static constexpr float tapToContinueShowDelay = 0.75f;

    // Scene data.
    engine::Ref<engine::Transform> tapToOpen;
    engine::Ref<engine::Transform> tapToContinue;
    engine::Ref<engine::Transform> rewardCount;
    engine::Ref<engine::Label> rewardCountText;
    engine::Ref<engine::CanvasGroup> allRewardsCanvasGroup;
    engine::Ref<engine::Transform> allRewardsContainer;
    engine::Ref<engine::Transform> rewardContainer;
    std::string largeItemPrefab;
    std::string smallItemPrefab;
    const BagUIRefs* bagPrefabs = nullptr;
    engine::Ref<engine::Transform> nextBagContainer;
    engine::Ref<engine::Image> nextBagImage;

    BagRewardsPopupUIPanel() { isMainScreenPanel = true; }

    // The entry point: plain currencies fly in (with the shortcut on), anything else opens the reveal.
    static void Show(std::shared_ptr<BagRewardsPopupOptions> options,
                     const BagDisplayOptions& bagDisplayOptions);
    static void ShowOver3DBackground(std::shared_ptr<BagRewardsPopupOptions> options);
    // As the installed reveal: Show with the default display options, queued while this panel is open.
    void Show(std::shared_ptr<BagRewardsPopupOptions> options) override;

    void InAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;

    // The full-screen tap.
    void OnClick();

    // Read by tests and the scene.
    State state = State::Init;
    int rewardIndex = 0;
    bool blockInput = false;
    bool use3dBagModel = false;
    std::string bagModelId;
    int currentRewardIndex = 0;
    std::vector<UIPanel> previousMenuStack;
    std::shared_ptr<BagRewardsPopupOptions> options;
    std::size_t QueuedCount() const { return queued_.size(); }
    std::size_t CardCount() const { return rewards.size(); }

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    struct Queued {
        std::shared_ptr<BagRewardsPopupOptions> options;
        BagDisplayOptions display;
    };

    void ResetState();
    void LoadAllItems();
    void InitBag();
    void ShowBagModel();
    void ShowRewardCount();
    void LoadNextBagIndicator();
    void UpdateRewardCount(int index, bool isInitialValue);
    void ShowFirstReward();
    void FinishLargeItemAnimation();
    void HighlightItem(int index);
    void ShowNextReward();
    void KillGroupAnimations();
    void FadeOutLargeCards();
    void ShowEndScreenDelayed();
    void ShowEndScreenInstantly();
    void OnEndScreenTap();
    // Camera, bag and character back as the menu has them.
    void RestoreScene();
    engine::Routine NextBagRoutine();
    engine::Routine ShowQueuedRoutine(std::size_t framesToWait);
    std::vector<Online::Server::Models::CurrencyValue>& CurrentValues();

    std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;
    std::vector<engine::Ref<BaseCardUI>> rewards;
    std::vector<engine::Ref<BagRewardsPopupItemContainer>> rewardContainers;
    std::shared_ptr<Online::Server::Models::CurrencyRewards> allRewards;
    float lastClikckTime = 0.0f;
    bool sceneRestored_ = true;
    std::deque<Queued> queued_;
};
