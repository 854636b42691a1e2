#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Label.h"
#include "menus/developer/DebugUIPanelTab.h"

namespace Online::Server::Models {
struct CurrencyRewards;
}

namespace DebugUI {

// A developer tab built around a list of rows. Its backend calls run one at a time: a control tapped while
// one runs does nothing.
class DebugUIPanelListTab : public DebugUIPanelTab {
public:
    // Scene data.
    engine::Ref<engine::Transform> rowContainer;
    std::string rowPrefab;
    engine::Ref<engine::Label> errorLabel;  // may be absent

    bool Busy() const { return busy_; }

protected:
    // Starts the call unless one runs; the busy mark lasts until the routine ends, whichever way.
    void RunCall(engine::Routine call);
    // A backend call under the spinner, then the tab afresh.
    engine::Routine CallThenReload(std::function<engine::Task<bool>()> call);
    // A row of an owned character or gear item: unlock (no action) usable while it is locked, upgrade (the
    // call) while it is unlocked and below its maximum level.
    void AddItemRow(const std::string& text, bool unlocked, bool atMaxLevel,
                    std::function<engine::Task<bool>()> upgrade);
    // Empties the list and the error.
    void ClearList();
    // The error instead of the list.
    void ShowError(const std::string& text);

    // Whether a reply's rewards hold at least one currency.
    static bool HasCurrency(const Online::Server::Models::CurrencyRewards* rewards);

private:
    engine::Routine Guarded(engine::Routine call);
    bool busy_ = false;
};

}  // namespace DebugUI
