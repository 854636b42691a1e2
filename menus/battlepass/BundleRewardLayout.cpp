/*
 * Lays out the contents of a bundle together with an XP amount. LoadBundle destroys what the
 * previous load spawned, lets ShowItems sort the items, and puts the fixed containers in order at
 * the end. Gems, gold and tickets fill containers that already exist in the scene, while shard
 * cards and other items are spawned from templates. Each spawned object is recorded in
 * otherRewards, the list through which the next load finds it.
 */
#include "menus/battlepass/BundleRewardLayout.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "frame/ui/rewards/RewardAmountText.h"
#include "frame/ui/rewards/RewardConfigLookup.h"

namespace Models = Online::Server::Models;

namespace {

void Show(const engine::Ref<engine::Transform>& container, bool shown) {
    if (engine::Transform* t = container.Get()) t->gameObject()->SetActive(shown);
}

// Switches the container on even when its label is absent. The text is set and not added to, so of
// two items with the same currency the later one is shown.
void ShowAmount(const engine::Ref<engine::Transform>& container, const engine::Ref<engine::Label>& text,
                const Models::ValueRange* amount) {
    Show(container, true);
    if (engine::Label* label = text.Get()) label->SetText(RewardAmountText::Of(amount));
}

}  // namespace

// Works on the caller's list. Objects that are already gone are skipped, and the emptied list
// makes a second call harmless.
void BundleRewardLayout::DestroySpawned(std::vector<engine::Ref<engine::GameObject>>& spawned) {
    for (const engine::Ref<engine::GameObject>& object : spawned) {
        if (engine::GameObject* go = object.Get()) {
            go->SetActive(false);
            engine::Destroy(go);
        }
    }
    spawned.clear();
}

void BundleRewardLayout::LoadBundle(const std::string& bundleId, int xp) {
    // Stands outside the try block, so the old objects go even when the new bundle cannot be read.
    DestroySpawned(otherRewards);
    try {
        const auto config = IRewardDataSource::Config();
        if (const Models::BundleModel* bundle = RewardConfigLookup::FindBundle(config.get(), bundleId))
            ShowItems(*bundle);
    } catch (const std::exception& error) {
        // A broken bundle shows what it showed until the failure; the XP still shows.
        engine::Log::Warning(std::string("BundleRewardLayout: ") + error.what());
    }
    if (xp > 0) {
        if (engine::Label* label = xpText.Get()) label->SetText(std::to_string(xp));
        Show(xpContainer, true);
    }
    // Each call moves its container to the end, so the order of this list becomes the order on
    // screen among siblings: portraits, gold, gems, tickets, XP.
    for (const engine::Ref<engine::Transform>* container :
         {&portraitContainer, &goldContainer, &gemContainer, &ticketContainer, &xpContainer})
        if (engine::Transform* t = container->Get()) t->SetAsLastSibling();
}

void BundleRewardLayout::ShowItems(const Models::BundleModel& bundle) {
    // The loop below only switches containers on, so those left from an earlier bundle have to go
    // off first.
    Show(portraitContainer, false);
    Show(gemContainer, false);
    Show(goldContainer, false);
    Show(ticketContainer, false);
    const auto config = IRewardDataSource::Config();
    for (const Models::BundleItemAmount& item : bundle.items) {
        // A character's currency is recognised by lookup and tested first; the three plain
        // currencies are matched by their exact ids, and whatever remains gets a general widget.
        if (const Models::CharacterModel* character =
                RewardConfigLookup::FindCharacterByCurrency(config.get(), item.referenceId)) {
            Show(portraitContainer, true);
            SpawnShardCard(item, *character);
        } else if (item.referenceId == "Currency_Gems") {
            ShowAmount(gemContainer, gemText, item.amount.get());
        } else if (item.referenceId == "Currency_Tournament_Ticket") {
            ShowAmount(ticketContainer, ticketText, item.amount.get());
        } else if (item.referenceId == "Currency_Gold") {
            ShowAmount(goldContainer, goldText, item.amount.get());
        } else {
            SpawnOther(item);
        }
    }
}

void BundleRewardLayout::SpawnShardCard(const Models::BundleItemAmount& item,
                                        const Models::CharacterModel& character) {
    engine::Transform* portraits = portraitContainer.Get();
    const std::string cardTemplate = RankingRewardDetailsUI::SmallShardCardTemplate(character);
    // An empty template name means there is no card to spawn for this character, and the item is
    // passed over.
    if (portraits == nullptr || cardTemplate.empty()) return;
    engine::GameObject* card = engine::Templates::Instantiate(cardTemplate, portraits);
    if (card == nullptr) return;
    // Recorded before it is filled: if filling throws, LoadBundle catches it and the next load
    // still destroys the card.
    otherRewards.emplace_back(card);
    RankingRewardDetailsUI::LoadSmallShardCard(*card, item);
}

void BundleRewardLayout::SpawnOther(const Models::BundleItemAmount& item) {
    engine::Transform* container = rewardContainer.Get();
    if (container == nullptr || rewardPrefab.empty()) return;
    engine::GameObject* widget = engine::Templates::Instantiate(rewardPrefab, container);
    if (widget == nullptr) return;
    // Recorded before filling for the same reason as the shard cards.
    otherRewards.emplace_back(widget);
    RankingRewardDetailsUI::LoadItemWidget(*widget, item);
}
