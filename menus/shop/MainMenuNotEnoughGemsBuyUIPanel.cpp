/*
 * Builds and shows an offer of three gem items when the player is short of gems. BareInit records
 * the shortfall and starts the SetUp routine, which finds the table row, turns its ids into shop
 * records, asks the server about an earlier purchase and then fills the tiles. The panel is opened
 * as the last step, so an early exit anywhere in SetUp leaves it unopened and ShouldShowPanel
 * false. Once open it listens for a purchase start, and that listener has to be removed on each
 * way out: Close, Reset and OnDestroy.
 */
#include "menus/shop/MainMenuNotEnoughGemsBuyUIPanel.h"

#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/BaseUIContainer.h"
#include "menus/shop/ShopUIBaseItem.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::BaseShopItemModel;
using Online::Server::Models::ItemPurchase;
using Online::Server::Models::OutOfGemsEntry;
using Online::Server::Models::ShopPermanentItemModel;

// With rows 1-100 and 101-500, an amount of 100 gives the first row, 101 the second and 600 null.
// Where rows overlap, the earlier one wins. The result points into the table, so it must not
// outlive it.
const OutOfGemsEntry* MainMenuNotEnoughGemsBuyUIPanel::FindRow(const std::vector<OutOfGemsEntry>& table,
                                                               int amount) {
    for (const OutOfGemsEntry& row : table)
        if (row.start <= amount && amount <= row.stop) return &row;
    return nullptr;
}

// The result has one entry per id, in the same order, with null left in place for an unknown id.
// SetUp relies on this, because position i decides the tile and the tag.
std::vector<MainMenuNotEnoughGemsBuyUIPanel::ItemPtr> MainMenuNotEnoughGemsBuyUIPanel::Resolve(
    const std::vector<std::string>& ids, const ShopManager::ShopData& shop) {
    std::vector<ItemPtr> items;
    for (const std::string& id : ids) {
        ItemPtr found;
        for (const auto& section : shop.shopSectionModeslList) {
            auto list = shop.categories.find(section.sectionId);
            // A section may be listed without having any items in the categories map.
            if (list == shop.categories.end()) continue;
            for (const auto& item : list->second)
                if (item && item->id == id) {
                    found = item;
                    break;
                }
            if (found) break;
        }
        items.push_back(found);
    }
    return items;
}

// Only the front entry is read, so the list must have the newest purchase first. Bought 23 hours
// ago gives false; 25 hours ago, or exactly 24, gives true. A missing list entry or date counts as
// not bought lately.
bool MainMenuNotEnoughGemsBuyUIPanel::IsSpecial(const std::vector<ItemPurchase>& purchases,
                                                engine::DateTime now) {
    if (purchases.empty() || !purchases.front().purchaseDate) return true;
    return !(*purchases.front().purchaseDate > now - engine::TimeSpan::FromHours(24.0));
}

void MainMenuNotEnoughGemsBuyUIPanel::BareInit(int amountNeeded) {
    // A routine still waiting for the server would otherwise go on later and open the panel for
    // the old amount.
    if (setUp_.IsRunning()) StopRoutine(setUp_);
    _shouldShowPanel = false;
    amountNeeded_ = amountNeeded;
    setUp_ = StartRoutine(SetUp(amountNeeded));
}

engine::Routine MainMenuNotEnoughGemsBuyUIPanel::SetUp(int amountNeeded) {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    ShopManager* shopManager = host ? host->ShopManager() : nullptr;
    const auto shop = shopManager ? shopManager->GetShopDataCache() : nullptr;
    // Without loaded shop data there is nothing to offer, and the routine ends with the flag still
    // false.
    if (!shop || !shop->HasData()) co_return;
    const OutOfGemsEntry* row = FindRow(shop->outOfGemsTable, amountNeeded);
    if (row == nullptr) co_return;
    const std::vector<ItemPtr> normal = Resolve(row->normalItems, *shop);
    const std::vector<ItemPtr> special = Resolve(row->specialItems, *shop);
    // The first three entries must exist and be permanent shop items; further entries are ignored.
    // Both variants are checked before the server is asked, since its answer decides which one is
    // shown.
    const auto usable = [](const std::vector<ItemPtr>& list) {
        if (list.size() < 3) return false;
        for (std::size_t i = 0; i < 3; ++i)
            if (!list[i] || dynamic_cast<const ShopPermanentItemModel*>(list[i].get()) == nullptr)
                return false;
        return true;
    };
    if (!usable(normal) || !usable(special)) co_return;

    AzureOnlineManager* session = AzureOnlineManager::instance();
    if (session == nullptr) co_return;
    struct Answer {
        bool answered = false;
        bool failed = false;
        std::optional<std::vector<ItemPurchase>> purchases;
    };
    // Shared with both callbacks by value, so the record stays valid for them even if BareInit
    // stops this routine during the wait.
    auto answer = std::make_shared<Answer>();
    // The middle special item stands for the whole special offer: its last purchase alone decides
    // the variant.
    engine::Task<> call = session->GetItemBoughtLastAsync(
        special[1]->id,
        [answer](const std::optional<std::vector<ItemPurchase>>& purchases) {
            answer->answered = true;
            answer->purchases = purchases;
        },
        [answer](const AzureOnlineManager::EndpointError&) { answer->failed = true; });
    co_await call;
    // Covers an error as well as a call that ended without either callback having run.
    if (answer->failed || !answer->answered) co_return;
    // No list: the special offer; an empty list: no offer at all.
    if (answer->purchases && answer->purchases->empty()) co_return;
    special_ = !answer->purchases || IsSpecial(*answer->purchases, TimerUtility::CurrentTime());

    // The shop cache's own records: the shop's tiles show these tags too until its next refresh.
    const char* tags[] = {"", "Best value", ""};
    // Both variants are tagged, whichever one is shown, and the middle item of each gets the text.
    // Items without a description are skipped.
    for (const auto* list : {&normal, &special})
        for (std::size_t i = 0; i < 3; ++i)
            if (auto& description = (*list)[i]->description) description->tag = tags[i];

    const std::vector<ItemPtr>& chosen = special_ ? special : normal;
    const engine::Ref<ShopUIBaseItem>* tiles[] = {&item1, &item2, &item3};
    for (std::size_t i = 0; i < 3; ++i)
        if (ShopUIBaseItem* tile = tiles[i]->Get()) {
            // Cards from an earlier showing are cleared before the tile loads its new item. Going
            // from the last child down keeps the remaining indexes valid if a child leaves the
            // list at once.
            if (engine::Transform* layout = tile->layoutContainer.Get())
                for (int c = layout->childCount() - 1; c >= 0; --c)
                    engine::Destroy(layout->GetChild(c)->gameObject());
            tile->LoadItem(chosen[i], nullptr);
        }
    if (engine::GameObject* tag = specialTag.Get()) tag->SetActive(special_);
    // The listener is in place before the panel appears, so a purchase started from it closes it.
    Listen();
    _shouldShowPanel = true;
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ShowPanel(UIPanel::NotEnoughGemsBuyPopup);
}

void MainMenuNotEnoughGemsBuyUIPanel::Listen() {
    // The flag keeps it to one registration, however often the offer is set up while it is open.
    if (listening_) return;
    listening_ = true;
    GlobalCallbacks::OnShopItemPurchaseStart.Register(
        GenericVoidDelegate<BaseShopItemModel*>::Callback::Keyed(this,
                                                                 [this](BaseShopItemModel*) { Close(); }));
}

void MainMenuNotEnoughGemsBuyUIPanel::StopListening() {
    if (!listening_) return;
    listening_ = false;
    // The callback body here is empty: the match with the one from Listen rests on the key, this
    // object.
    GlobalCallbacks::OnShopItemPurchaseStart.Unregister(
        GenericVoidDelegate<BaseShopItemModel*>::Callback::Keyed(this, [](BaseShopItemModel*) {}));
}

void MainMenuNotEnoughGemsBuyUIPanel::Close() {
    StopListening();
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ClosePanel(UIPanel::NotEnoughGemsBuyPopup);
}

void MainMenuNotEnoughGemsBuyUIPanel::Reset() {
    StopListening();
}

void MainMenuNotEnoughGemsBuyUIPanel::OnDestroy() {
    // The registered callback holds a plain pointer to this panel, so it must be gone before the
    // panel is.
    StopListening();
    NotEnoughGemsBuyUIPanel::OnDestroy();
}
