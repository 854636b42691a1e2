/*
 * Gives the list tabs their shared parts: one backend call at a time, a reload after it, item rows
 * and the error text. RunCall sets the busy mark and wraps the routine in Guarded, whose local
 * BusyMark clears it again.
 */
#include "menus/developer/DebugUIPanelListTab.h"

#include "frame/ui/PopupFactory.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "online/models/RequestRecords.h"

namespace DebugUI {

namespace {

// Clears the flag in its destructor, so the mark goes when the frame holding it does, also on an
// exception. The flag is held by reference and must outlive this object.
struct BusyMark {
    explicit BusyMark(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyMark() { flag_ = false; }
    bool& flag_;
};

}  // namespace

void DebugUIPanelListTab::RunCall(engine::Routine call) {
    if (busy_) return;
    // Marked before the first frame, so a second tap in the same frame is refused too.
    busy_ = true;
    StartRoutine(Guarded(std::move(call)));
}

engine::Routine DebugUIPanelListTab::Guarded(engine::Routine call) {
    const BusyMark mark(busy_);
    co_await std::move(call);
}

// The reply's bool is not read, so the tab reloads after false as well. The function is taken by
// value because the reload clears the row that held it.
engine::Routine DebugUIPanelListTab::CallThenReload(std::function<engine::Task<bool>()> call) {
    {
        ServerCallSpinner spinner(true);
        engine::Task<bool> running = call();
        co_await running;
    }
    LoadInfo();
}

void DebugUIPanelListTab::AddItemRow(const std::string& text, bool unlocked, bool atMaxLevel,
                                     std::function<engine::Task<bool>()> upgrade) {
    DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, rowContainer.Get());
    if (row == nullptr) return;
    engine::Ref<DebugUIPanelListTab> self(this);
    auto upgradeAction = [self, upgrade = std::move(upgrade)] {
        if (DebugUIPanelListTab* tab = self.Get()) tab->RunCall(tab->CallThenReload(upgrade));
    };
    // At most one of the two is usable: a locked item offers Unlock, an unlocked one below its
    // maximum Upgrade, and an unlocked one at its maximum neither.
    row->Load(text, DebugUIPanelRow::Control{"Unlock", nullptr, !unlocked},
              DebugUIPanelRow::Control{"Upgrade", std::move(upgradeAction), unlocked && !atMaxLevel});
}

void DebugUIPanelListTab::ClearList() {
    DebugUIPanelRow::Clear(rowContainer.Get());
    if (engine::Label* error = errorLabel.Get()) error->SetText("");
    // Undoes the hiding done by ShowError.
    if (engine::Transform* list = rowContainer.Get()) list->gameObject()->SetActive(true);
}

void DebugUIPanelListTab::ShowError(const std::string& text) {
    if (engine::Label* error = errorLabel.Get()) error->SetText(text);
    if (engine::Transform* list = rowContainer.Get()) list->gameObject()->SetActive(false);
}

// Entries may be present and still hold no values, so a non-empty reward list alone is not enough.
bool DebugUIPanelListTab::HasCurrency(const Online::Server::Models::CurrencyRewards* rewards) {
    if (rewards == nullptr) return false;
    for (const auto& item : rewards->currencyRewards)
        if (!item.currencyValues.empty()) return true;
    return false;
}

}  // namespace DebugUI
