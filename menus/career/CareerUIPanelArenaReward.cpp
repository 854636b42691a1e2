/*
 * Draws one career reward in its current state and claims it from the server. LoadReward stores
 * the reward and places the slot; LoadRewardState then derives the state from the profile,
 * switches the containers and has LoadBundle draw the content. ClaimReward starts ClaimRoutine,
 * which waits for the server, notifies the listeners, reloads the state and opens the reveal.
 * canClaim and claimRunning_ are shared between these steps and keep a second claim out while one
 * is running.
 */
#include "menus/career/CareerUIPanelArenaReward.h"

#include <memory>

#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizedText.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/UiRefs.h"
#include "frame/ui/rewards/BaseCardUI.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "meta/economy/InventoryManager.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"
#include "online/ProfileHelpers/BundleExtensions.h"
#include "online/models/ProfileRecords.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::BundleItemType;
using Online::Server::Models::CurrencyRewards;
using Online::Server::Models::CurrencyType;

namespace {

// Gives null for an empty id, no session, no config or an unknown id, and LoadBundle draws nothing
// in each case. The result points into the bundle config, so it is used at once and not stored.
const Online::Server::Models::BundleModel* FindBundle(const std::string& id) {
    if (id.empty()) return nullptr;
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto bundles = session ? session->BundlesConfig() : nullptr;
    if (!bundles) return nullptr;
    auto found = bundles->bundleModelsDict.find(id);
    return found == bundles->bundleModelsDict.end() ? nullptr : &found->second;
}

}  // namespace

void CareerUIPanelArenaReward::LoadReward(const CareerReward& reward, float y) {
    myReward = reward;
    if (engine::Label* label = ratingLabel.Get()) label->SetText(std::to_string(reward.points));
    engine::RectTransform* rect = engine::RectTransform::Ensure(gameObject());
    rect->SetAnchoredPosition({rect->anchoredPosition().x, -y});
    LoadRewardState();
}

void CareerUIPanelArenaReward::LoadRewardState() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session ? session->GameProfile() : nullptr;
    const Online::Server::Models::ArenaProfile* arena = profile ? &profile->arenaProfile : nullptr;
    // Claimed wins over the points, and the best points count, not the current ones, so a drop in
    // points does not lock a reward again. For a reward at 500, a best of 499 is locked and a best
    // of 500 is claimable. Without a profile the reward is locked.
    const bool claimed = arena && ArenaProfileExtensions::IsRewardClaimed(arena, &myReward);
    const bool locked = !claimed && (arena == nullptr || arena->maxCareerPoints < myReward.points);
    state_ = claimed ? State::Claimed : (locked ? State::Locked : State::Claimable);
    ui_refs::SetActive(claimedContainer, claimed);
    ui_refs::SetActive(claimedLineContainer, claimed);
    ui_refs::SetActive(lockedContainer, locked);
    ui_refs::SetActive(lockedLineContainer, locked);
    ui_refs::SetActive(claimContainer, state_ == State::Claimable);
    ui_refs::SetActive(claimLineContainer, state_ == State::Claimable);
    // A reload in the middle of a claim must not open the slot again, so the running flag counts
    // here as well as the state.
    canClaim = state_ == State::Claimable && !claimRunning_;
    // Only a spawned card needs the slot of the visible state. Labels, icons and piles are set in
    // all their copies at once, and the containers decide which copy shows.
    engine::Transform* slot = claimed  ? claimedCharOrGearSlot.Get()
                              : locked ? lockedCharOrGearSlot.Get()
                                       : claimCharOrGearSlot.Get();
    LoadBundle(myReward, slot);
    // A locked reward is shown darkened.
    for (const engine::Ref<CurrencyRarityUI>& icon : rarityUI)
        if (CurrencyRarityUI* i = icon.Get(); i && i->image)
            i->image->SetColor(locked ? engine::Color{0.35f, 0.35f, 0.35f, 1.0f} : engine::Color::White());
}

// Empty text also hides the labels, which is how LoadBundle clears them.
void CareerUIPanelArenaReward::SetLabels(const std::string& text) {
    for (const engine::Ref<engine::Label>& label : rewardLabels) {
        if (engine::Label* l = label.Get()) {
            l->SetText(text);
            l->gameObject()->SetActive(!text.empty());
        }
    }
}

void CareerUIPanelArenaReward::ShowRarityIcons(bool shown, const std::string& icon) {
    for (const engine::Ref<CurrencyRarityUI>& rarity : rarityUI) {
        CurrencyRarityUI* r = rarity.Get();
        if (r == nullptr) continue;
        r->gameObject()->SetActive(shown);
        if (shown) r->SelectRarityIcon(icon);
    }
}

// An empty id hides every pile.
void CareerUIPanelArenaReward::ShowPiles(const std::string& currencyId) {
    for (const engine::Ref<engine::GameObject>& pile : currencyUI) {
        engine::GameObject* p = pile.Get();
        if (p == nullptr) continue;
        p->SetActive(!currencyId.empty());
        // Children are matched by object name, so an id without a child of that name leaves the
        // pile active but all its children hidden.
        for (engine::Transform* child : p->transform()->children())
            child->gameObject()->SetActive(child->gameObject()->name() == currencyId);
    }
}

void CareerUIPanelArenaReward::LoadBundle(const CareerReward& reward, engine::Transform* slot) {
    // The state is loaded again after a claim, so cards from the previous load go first, or they
    // would pile up. A card that is already gone gives null and is skipped.
    for (const engine::Ref<engine::GameObject>& card : spawnedCards_)
        if (engine::GameObject* c = card.Get()) engine::Destroy(c);
    spawnedCards_.clear();
    const BundleModel* bundle = FindBundle(reward.bundleId);
    if (bundle == nullptr || bundle->items.empty()) {
        ShowRarityIcons(false);
        SetLabels("");
        ShowPiles("");
        return;
    }
    // The look for content that no single picture stands for: just the bundle's name, or its id
    // when it has no details.
    const auto bagLook = [&] {
        ShowRarityIcons(false);
        ShowPiles("");
        SetLabels(bundle->details ? bundle->details->displayName : bundle->id);
    };
    if (bundle->items.size() >= 2) {
        bagLook();
        return;
    }
    const auto& item = bundle->items.front();
    const std::int32_t amount = BundleExtensions::AsInt(item.amount.get());
    if (item.type == BundleItemType::Currency) {
        const InventoryManager* inventory = InventoryManager::instance();
        if (inventory == nullptr) return;
        const CurrencyDetails details = inventory->GetCurrencyDetails(item.referenceId);
        // Shards are shown by a spawned card alone, so the icons, labels and piles are all cleared
        // first. An empty card name or a failed spawn leaves the slot blank.
        if (details.currencyType == CurrencyType::ShardCurrency) {
            ShowRarityIcons(false);
            SetLabels("");
            ShowPiles("");
            const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
            const std::string card = registry ? registry->GetUICard(details.rarityType, false, false) : "";
            engine::GameObject* go = card.empty() ? nullptr : engine::Templates::Instantiate(card, slot);
            if (go != nullptr) {
                go->SetName(engine::Format("{0}x{1}", amount, item.referenceId));
                BaseCardUI::Options options;
                options.showLevelProgressBar = false;
                options.loadoutCharacterImage = false;
                Online::Server::Models::CurrencyValue value;
                value.id = item.referenceId;
                value.value = amount;
                if (auto* ui = go->GetComponent<BaseCardUI>()) ui->LoadCurrencyValue(value, options);
                spawnedCards_.emplace_back(go);
            }
        } else if (details.currencyType == CurrencyType::Generic) {
            ShowPiles(item.referenceId);
            ShowRarityIcons(false);
            SetLabels(std::to_string(amount));
        }
        return;
    }
    // The bundle supplies the icon and the item supplies the text: an amount of 5 reads "x5"
    // followed by the rarity's name in capitals.
    if (item.type == BundleItemType::Rarity) {
        ShowRarityIcons(true, bundle->shardIcon);
        SetLabels(engine::Format("x{0} {1}", amount,
                                 ToDisplayUpper(BundleExtensions::GetRarityName(item.referenceId))));
        ShowPiles("");
        return;
    }
    // Other item types depend on the bundle's icon: with one they show it and the amount, without
    // one they fall back to the bundle's name.
    if (bundle->shardIcon.empty()) {
        bagLook();
        return;
    }
    ShowRarityIcons(true, bundle->shardIcon);
    SetLabels(engine::Format("x{0}", amount));
    ShowPiles("");
}

void CareerUIPanelArenaReward::ClaimReward() {
    if (!canClaim || claimRunning_) return;
    StartRoutine(ClaimRoutine());
}

engine::Routine CareerUIPanelArenaReward::ClaimRoutine() {
    claimRunning_ = true;
    canClaim = false;
    // The destructor runs at every co_return, so each early exit below releases the claim. After a
    // failure state_ is still Claimable and the slot opens again; after a success it follows the
    // state that was just reloaded. The Ref covers a slot that was destroyed during the wait.
    struct Done {
        engine::Ref<CareerUIPanelArenaReward> slot;
        ~Done() {
            if (CareerUIPanelArenaReward* s = slot.Get()) {
                s->claimRunning_ = false;
                s->canClaim = s->state_ == State::Claimable;
            }
        }
    } done{engine::Ref<CareerUIPanelArenaReward>(this)};
    ServerCallSpinner spinner(true);
    AzureOnlineManager* online = AzureOnlineManager::instance();
    if (online == nullptr) co_return;
    engine::Task<std::shared_ptr<CurrencyRewards>> claim = online->ClaimArenaRewardAsync(myReward.rewardId);
    co_await claim;
    // Hidden here because the spinner object lives until the routine ends, which is after the
    // reveal has been opened.
    spinner.Hide();
    std::shared_ptr<CurrencyRewards> rewards = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    // A failed call, a null result and an empty one all end here, before the listeners, the reload
    // and the popup.
    if (!rewards || BagsProfileExtensions::Count(rewards.get()) == 0) co_return;
    // Listeners get the address of a local copy, so one that reloads this slot does not change
    // what the next one reads. The pointer is good only until the routine ends.
    CareerReward reward = myReward;
    GlobalCallbacks::OnClaimCareerReward.NotifyAction(&reward);
    // Cleared before the reload, because LoadRewardState works out canClaim from it.
    claimRunning_ = false;
    LoadRewardState();
    auto options = std::make_shared<BagRewardsPopupOptions>();
    options->multipleRewards = std::move(rewards);
    options->provenience = BundleProvenience::Career;
    IRewardsReveal::ShowRewards(options);
}
