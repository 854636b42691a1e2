/*
 * Fills a reward display from a bundle, either as one bag icon or item by item. LoadBundle removes
 * what the previous load spawned, keeps a copy of the bundle, then switches the bag on or lets
 * ListItems send each item to a shard card, the currency line or an item widget. Spawned widgets
 * are tracked in lists that SetRewardVisualState and the next load read, so a visual state has to
 * be set after loading to reach them. A load ends with a layout refresh that waits for the end of
 * the frame, or with a flag that leaves the refresh to OnEnable.
 */
#include "frame/ui/rewards/RankingRewardDetailsUI.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BundleDetailsPopupOptions.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardAmountText.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "frame/ui/rewards/RewardVisualLook.h"

namespace Models = Online::Server::Models;

namespace {

void Switch(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

template <class T>
void Switch(const engine::Ref<T>& component, bool active) {
    if (T* c = component.Get()) c->gameObject()->SetActive(active);
}

void Switch(const engine::Ref<engine::GameObject>& object, bool active) {
    Switch(object.Get(), active);
}

}  // namespace

// The result points into the configuration's table and is not owned by the caller; it lasts only
// as long as that configuration does.
const Models::CharacterModel* RankingRewardDetailsUI::IsCharacterShard(const BundleItemAmount& item) const {
    const auto config = IRewardDataSource::Config();
    return RewardConfigLookup::FindCharacterByCurrency(config.get(), item.referenceId);
}

const Models::GearModel* RankingRewardDetailsUI::IsGearShard(const BundleItemAmount& item) const {
    try {
        const auto config = IRewardDataSource::Config();
        return RewardConfigLookup::FindGearByCurrency(config.get(), item.referenceId);
    } catch (const std::exception&) {
        // An exception while fetching or searching the configuration counts as "not a gear shard",
        // the same answer as for an unlisted id.
        return nullptr;
    }
}

void RankingRewardDetailsUI::RemoveSpawned() {
    // The earlier rewards go at once, so two loads never show both bundles.
    for (const engine::Ref<engine::GameObject>& object : spawnedObjects_) {
        if (engine::GameObject* go = object.Get()) {
            go->SetActive(false);
            engine::Destroy(go);
        }
    }
    spawnedObjects_.clear();
    // Both lists refer to components on the objects just destroyed, so they are emptied together
    // with them.
    spawnedItemsList.clear();
    spawnedShardsList.clear();
}

void RankingRewardDetailsUI::ClearItems() {
    if (engine::RectTransform* grid = gridContainer.Get()) {
        // Loops over a copy of the child list, so destroying children cannot disturb the
        // iteration.
        for (engine::Transform* child : std::vector<engine::Transform*>(grid->children()))
            engine::Destroy(child->gameObject());
    }
    spawnedItemsList.clear();
}

// Switches off the fixed parts only; spawned cards and widgets are left to RemoveSpawned, which
// LoadBundle runs first. Bag mode also starts from this state before turning the bag on.
void RankingRewardDetailsUI::ShowNothing() {
    Switch(bagContainer, false);
    Switch(goldIcon, false);
    Switch(gemIcon, false);
    if (engine::Label* text = currencyText.Get()) text->SetText(std::string());
    Switch(currencyDetailsPrefab, false);
    Switch(portraitContainer, false);
}

void RankingRewardDetailsUI::LoadBundle(const BundleModel* bundle, DisplayMode displayMode) {
    RemoveSpawned();
    if (bundle == nullptr) {
        engine::Log::Warning("RankingRewardDetailsUI: no bundle to show");
        bundleModel.reset();
        ShowNothing();
    } else {
        // A copy, so a later click on the bag does not depend on the caller's bundle still
        // existing.
        bundleModel = *bundle;
        // A bundle without details has no bag icon to look up, so it is listed item by item even
        // in Bag mode.
        if (displayMode == DisplayMode::Bag && bundle->details) {
            ShowNothing();
            Switch(bagContainer, true);
            if (engine::Image* icon = bagIcon.Get()) {
                const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
                // Without the registry an empty sprite is set, so the icon of an earlier bundle
                // does not linger.
                icon->SetSprite(registry ? registry->GetBagUIIcon(bundle->details->icon) : engine::Sprite{});
            }
        } else {
            ListItems(*bundle);
        }
    }
    if (gameObject()->activeInHierarchy())
        StartLayoutRefresh();
    else
        requiresRefreshOnEnable = true;
}

void RankingRewardDetailsUI::ListItems(const BundleModel& bundle) {
    Switch(bagContainer, false);
    Switch(goldIcon, false);
    Switch(gemIcon, false);
    if (engine::Label* text = currencyText.Get()) text->SetText(std::string());

    // Gold 100 followed by gems 5 first shows 100, then the gems overwrite it with 5; in the
    // reverse order the gold is skipped. Of several gem items the last one stays, of several gold
    // items the first.
    bool currencyShown = false;
    bool shardSpawned = false;
    for (const BundleItemAmount& item : bundle.items) {
        if (const CharacterModel* character = IsCharacterShard(item)) {
            // The call stands left of the ||, so every shard gets its card; the other way round,
            // the first success would short-circuit the later spawns. A shard whose card cannot be
            // spawned gets no item widget instead.
            shardSpawned = SpawnShardCard(item, *character) || shardSpawned;
        } else if (item.referenceId == "Currency_Gems") {
            // Gems win over gold: they replace a gold line, while gold never replaces gems.
            ShowCurrency(gemIcon.Get(), goldIcon.Get(), item, true);
            currencyShown = true;
        } else if (item.referenceId == "Currency_Gold") {
            if (currencyShown) continue;
            ShowCurrency(goldIcon.Get(), gemIcon.Get(), item, false);
            currencyShown = true;
        } else {
            SpawnItemWidget(item);
        }
    }

    // Settled only after the loop, because the container is shown just when at least one card was
    // really spawned.
    if (engine::Transform* portraits = portraitContainer.Get()) {
        if (shardSpawned) portraits->SetAsLastSibling();
        portraits->gameObject()->SetActive(shardSpawned);
    }
    Switch(currencyDetailsPrefab, currencyShown);
    // Counts all items of the bundle, also the currencies and shards that put nothing into the
    // grid: five items with two widgets still choose the layout for five.
    PlaceGrid(bundle.items.size());
}

void RankingRewardDetailsUI::ShowCurrency(engine::Image* shownIcon, engine::Image* hiddenIcon,
                                          const BundleItemAmount& item, bool gems) {
    if (hiddenIcon != nullptr) hiddenIcon->gameObject()->SetActive(false);
    if (shownIcon != nullptr) shownIcon->gameObject()->SetActive(true);
    // A range of 10 to 20 writes "10-20" and picks the sprite for 10; a fixed 50 uses 50 for both;
    // a missing amount uses 0 for both.
    const Models::ValueRange* amount = item.amount.get();
    if (engine::Label* text = currencyText.Get()) text->SetText(RewardAmountText::Of(amount));
    if (iconRefrenceData && shownIcon != nullptr) {
        // A range has no single amount; its guaranteed lower end picks the pile.
        const int spriteAmount =
            RewardAmountText::IsRange(amount) ? amount->from : RewardAmountText::AsInt(amount);
        shownIcon->SetSprite(gems ? iconRefrenceData->GetGemSprite(spriteAmount)
                                  : iconRefrenceData->GetCoinSprite(spriteAmount));
    }
}

// The rarity is taken from the details of the shard currency, not from the character.
// SpawnShardCard reads an empty result as "no card possible".
std::string RankingRewardDetailsUI::SmallShardCardTemplate(const CharacterModel& character) {
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    if (registry == nullptr) return {};
    return registry->GetUICard(IRewardDataSource::CurrencyDetailsOf(character.currencyId).rarityType, false,
                               true);
}

BaseCardUI* RankingRewardDetailsUI::LoadSmallShardCard(engine::GameObject& card,
                                                       const BundleItemAmount& item) {
    BaseCardUI::Options options;
    options.showLevelProgressBar = false;
    options.showTitle = false;
    options.loadoutCharacterImage = false;
    options.smallRewardPrefab = true;
    options.showFrame = false;
    options.showBackground = false;
    return LoadSmallShardCard(card, item, options);
}

BaseCardUI* RankingRewardDetailsUI::LoadSmallShardCard(engine::GameObject& card, const BundleItemAmount& item,
                                                       const BaseCardUI::Options& options) {
    const Models::CurrencyValue value{item.referenceId, RewardAmountText::AsInt(item.amount.get())};
    // An amount of 25 with the id "abc" names the object "25xabc".
    card.SetName(engine::Format("{0}x{1}", value.value, value.id));
    BaseCardUI* ui = card.GetComponentInChildren<BaseCardUI>(true);
    // A template without a card component is still named and stretched; the null result tells the
    // caller that nothing was loaded into it.
    if (ui != nullptr) ui->LoadCurrencyValue(value, options);
    SceneObjectExtensions::SetStretch(engine::RectTransform::Ensure(&card), true);
    return ui;
}

BundleItemDetails* RankingRewardDetailsUI::LoadItemWidget(engine::GameObject& widget,
                                                          const BundleItemAmount& item) {
    BundleItemDetails* details = widget.GetComponentInChildren<BundleItemDetails>(true);
    if (details == nullptr) return nullptr;
    // Held in a local until the widget is loaded, because the model found below points into its
    // tables.
    const auto config = IRewardDataSource::Config();
    const Models::BundleItemModel* model =
        RewardConfigLookup::FindBundleItemModel(config.get(), item.referenceId);
    // An id without a bundle item model still loads its amount, with an empty icon name.
    details->LoadBundleItemAmount(item, model ? model->shardIcon : std::string());
    return details;
}

bool RankingRewardDetailsUI::SpawnShardCard(const BundleItemAmount& item, const CharacterModel& character) {
    engine::Transform* portraits = portraitContainer.Get();
    if (portraits == nullptr) return false;
    std::string cardTemplate = customTournamentShardPrefab;
    // The custom template takes precedence for every character; the rarity-based one is looked up
    // only when none is set.
    if (cardTemplate.empty()) cardTemplate = SmallShardCardTemplate(character);
    if (cardTemplate.empty()) {
        engine::Log::Warning("RankingRewardDetailsUI: no shard card for '" + item.referenceId + "'");
        return false;
    }
    engine::GameObject* card = engine::Templates::Instantiate(cardTemplate, portraits);
    if (card == nullptr) return false;
    // Recorded before loading, so the next RemoveSpawned also removes a card that turns out to
    // have no usable component.
    spawnedObjects_.emplace_back(card);

    BaseCardUI* ui = LoadSmallShardCard(*card, item);
    // Only a CharacterCardUI is listed for later visual states; any other card still counts as
    // spawned and keeps the portrait container shown.
    if (auto* characterCard = dynamic_cast<CharacterCardUI*>(ui))
        spawnedShardsList.emplace_back(characterCard);
    return true;
}

void RankingRewardDetailsUI::SpawnItemWidget(const BundleItemAmount& item) {
    engine::RectTransform* grid = gridContainer.Get();
    if (grid == nullptr || itemDetailsPrefab.empty()) return;
    engine::GameObject* widget = engine::Templates::Instantiate(itemDetailsPrefab, grid);
    if (widget == nullptr) return;
    spawnedObjects_.emplace_back(widget);
    BundleItemDetails* details = LoadItemWidget(*widget, item);
    // A widget without BundleItemDetails stays in the grid and is removed by the next load, but
    // visual states do not reach it.
    if (details == nullptr) return;
    spawnedItemsList.emplace_back(details);
}

void RankingRewardDetailsUI::PlaceGrid(std::size_t itemCount) {
    engine::RectTransform* grid = gridContainer.Get();
    if (gridTransforms.empty() || grid == nullptr) return;
    // Layouts start at two items; fewer take the first, more than the list covers take the last.
    const std::size_t index = std::min(itemCount < 2 ? 0 : itemCount - 2, gridTransforms.size() - 1);
    engine::RectTransform* parent = gridTransforms[index].Get();
    if (parent == nullptr) return;
    // The grid moves together with its children, so widgets spawned earlier in this load come
    // along. When the chosen parent is gone, the grid stays where it was.
    grid->SetParent(parent, false);
    SceneObjectExtensions::SetStretch(grid, false);
}

// The fixed icons and the currency text take the look here, while spawned items and cards are
// handed the state itself. The state is not stored, so a later load does not reapply it.
void RankingRewardDetailsUI::SetRewardVisualState(RewardVisualStateEnum visualState) {
    const RewardVisualLook look = RewardVisualLook::Of(uiGenericData.get(), visualState);
    for (const auto* icon : {&bagIcon, &goldIcon, &gemIcon})
        if (engine::Image* image = icon->Get()) image->SetMaterial(look.iconMaterial);
    if (engine::Label* text = currencyText.Get()) UIImageExtensions::SetAlpha(text, look.textTransparency);
    for (const auto& item : spawnedItemsList)
        if (BundleItemDetails* details = item.Get()) details->SetRewardVisualState(visualState);
    for (const auto& shard : spawnedShardsList)
        if (CharacterCardUI* card = shard.Get()) card->SetRewardVisualState(visualState);
}

void RankingRewardDetailsUI::Action_OnBagClickForPreview() {
    if (!bundleModel) return;
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) {
        engine::Log::Warning("RankingRewardDetailsUI: no panel container to show the bundle in");
        return;
    }
    auto options = std::make_shared<BundleDetailsPopupOptions>();
    // Only the id is passed on, not the copy of the bundle held here.
    options->bundleId = bundleModel->id;
    container->ShowPanel(UIPanel::BundleDetailsPopup, options);
}

void RankingRewardDetailsUI::StartLayoutRefresh() {
    // A second load within the same frame replaces the waiting refresh. The stopped one may have
    // left the main layout off; the new one turns it on again at its end.
    if (refreshRoutine_) StopRoutine(refreshRoutine_);
    refreshRoutine_ = StartRoutine(RefreshLayout());
}

engine::Routine RankingRewardDetailsUI::RefreshLayout() {
    // Stays true across the wait below, which is how OnDisable recognises an unfinished refresh.
    refreshRunning_ = true;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
        engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    if (engine::HorizontalLayoutGroup* layout = mainLayout.Get()) layout->SetEnabled(false);
    co_await engine::EndOfFrame{};
    // Fetched again rather than kept from before the wait, since the layout may have been
    // destroyed in between.
    if (engine::HorizontalLayoutGroup* layout = mainLayout.Get()) {
        // Enabled before the forced rebuild, so that the group takes part in it.
        layout->SetEnabled(true);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout->rectTransform());
    }
    engine::Canvas::ForceUpdateCanvases();
    refreshRunning_ = false;
}

// Performs the refresh owed by a load on an inactive object or by an interrupted refresh. Clearing
// the flag first keeps later enablings from repeating it.
void RankingRewardDetailsUI::OnEnable() {
    if (!requiresRefreshOnEnable) return;
    requiresRefreshOnEnable = false;
    StartLayoutRefresh();
}

void RankingRewardDetailsUI::OnDisable() {
    // Deactivation stops the refresh half-way, with the main layout off: redo it on the next enabling.
    if (refreshRunning_) requiresRefreshOnEnable = true;
}
