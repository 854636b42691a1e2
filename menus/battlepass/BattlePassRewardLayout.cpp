/*
 * Turns a bundle into a single visible look. Loading by id removes the cards spawned earlier,
 * finds the bundle in the reward config and passes it to the other overload, which hides the
 * containers, writes the amount and switches on the first item's type. Currencies split further:
 * shards get a character card, the rest a container chosen by reference id. Spawned cards are kept
 * in otherRewards, which is how the next load by id finds them.
 */
#include "menus/battlepass/BattlePassRewardLayout.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/UiRefs.h"
#include "frame/ui/rewards/BundleItemDetails.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "frame/ui/rewards/RewardAmountText.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "menus/battlepass/BundleRewardLayout.h"

namespace Models = Online::Server::Models;

namespace {}  // namespace

void BattlePassRewardLayout::LoadBundle(const std::string& bundleId, int xp) {
    (void)xp;  // the look shows the bundle only
    // Done before the lookup, so the old cards go even when the new id is unknown; the containers
    // then stay as the last load left them.
    BundleRewardLayout::DestroySpawned(otherRewards);
    try {
        // Held in a local for the whole load, because bundle is a raw pointer obtained from this
        // config.
        const auto config = IRewardDataSource::Config();
        const Models::BundleModel* bundle = RewardConfigLookup::FindBundle(config.get(), bundleId);
        if (bundle == nullptr) {
            engine::Log::Warning("BattlePassRewardLayout: no bundle " + bundleId);
            return;
        }
        LoadBundle(*bundle);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("BattlePassRewardLayout: ") + error.what());
    }
}

void BattlePassRewardLayout::LoadBundle(const BundleModel& bundle) {
    // All five are hidden first so that the container of an earlier load can't stay on beside the
    // new one. The list holds pointers to avoid copying the references.
    for (const auto* container :
         {&genericContainer, &bagContainer, &goldContainer, &gemContainer, &ticketContainer})
        ui_refs::SetActive(*container, false);
    // front() below needs at least one item; an empty bundle ends with the five containers hidden
    // and the amount text untouched.
    if (bundle.items.empty()) return;
    const Models::BundleItemAmount& first = bundle.items.front();
    if (engine::Label* label = amountText.Get()) label->SetText(RewardAmountText::Of(first.amount.get()));
    // Later items have no say here: a bundle of gold followed by gems shows the gold container
    // with the gold amount.
    switch (first.type) {
        case Models::BundleItemType::Bundle:
            ui_refs::SetActive(bagContainer, true);
            // The bag container is already on, so a missing registry or missing details only
            // leaves the icon's sprite as it was.
            if (engine::Image* icon = bagIcon.Get(); icon && bundle.details)
                if (const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance())
                    icon->SetSprite(registry->GetBagUIIcon(bundle.details->icon));
            break;
        case Models::BundleItemType::Currency:
            if (IRewardDataSource::CurrencyDetailsOf(first.referenceId).currencyType ==
                Models::CurrencyType::ShardCurrency) {
                ui_refs::SetActive(genericContainer, true);
                if (!SpawnShardCard(first)) ShowRarityItem(bundle);
            } else {
                ShowCurrency(first);
            }
            break;
        case Models::BundleItemType::Rarity:
            ui_refs::SetActive(genericContainer, true);
            ShowRarityItem(bundle);
            break;
        // Other item types show the amount alone, with no container.
        default:
            break;
    }
}

// Matches exact reference ids. Any other currency leaves the containers hidden, so only its amount
// appears.
void BattlePassRewardLayout::ShowCurrency(const Models::BundleItemAmount& item) {
    if (item.referenceId == "Currency_Gems")
        ui_refs::SetActive(gemContainer, true);
    else if (item.referenceId == "Currency_Tournament_Ticket")
        ui_refs::SetActive(ticketContainer, true);
    else if (item.referenceId == "Currency_Gold")
        ui_refs::SetActive(goldContainer, true);
}

void BattlePassRewardLayout::ShowRarityItem(const BundleModel& bundle) {
    engine::GameObject* item = rarityReward.Get();
    if (item == nullptr) return;
    item->SetActive(true);
    // Gets the whole bundle rather than the first item, since BundleItemDetails loads from a
    // bundle.
    if (BundleItemDetails* details = item->GetComponentInChildren<BundleItemDetails>(true))
        details->LoadBundle(bundle);
}

// False when no character has these shards: the rarity item stands in.
bool BattlePassRewardLayout::SpawnShardCard(const Models::BundleItemAmount& item) {
    const auto config = IRewardDataSource::Config();
    const Models::CharacterModel* character =
        RewardConfigLookup::FindCharacterByCurrency(config.get(), item.referenceId);
    if (character == nullptr) return false;
    engine::GameObject* slot = genericContainer.Get();
    const std::string cardTemplate = RankingRewardDetailsUI::SmallShardCardTemplate(*character);
    // True means that a character was found, not that a card is visible. Without a slot, a
    // template or an instance the generic container stays on without a new card, and the rarity
    // item isn't used.
    if (slot == nullptr || cardTemplate.empty()) return true;
    engine::GameObject* card = engine::Templates::Instantiate(cardTemplate, slot->transform());
    if (card == nullptr) return true;
    // Recorded before the card is filled, so if that step throws, the next load by id can still
    // remove the card.
    otherRewards.emplace_back(card);
    BaseCardUI::Options options;
    options.showLevelProgressBar = false;
    options.loadoutCharacterImage = false;
    options.smallRewardPrefab = true;
    options.showTitle = false;
    options.contentScale = 1.0f;
    options.showFrame = true;
    options.showBackground = false;
    options.withText = false;
    RankingRewardDetailsUI::LoadSmallShardCard(*card, item, options);
    return true;
}
