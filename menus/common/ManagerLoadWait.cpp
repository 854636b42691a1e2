/*
 * Polls a condition once per frame behind a spinner and reports the outcome through ok, with an
 * error popup on timeout.
 */
#include "menus/common/ManagerLoadWait.h"

#include "engine/core/Time.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/PopupFactory.h"

engine::Routine WaitForManagerLoaded(std::function<bool()> loaded, float limitSeconds, bool& ok) {
    ok = loaded();
    if (ok) co_return;
    ServerCallSpinner spinner(true);
    float waited = 0.0f;
    while (!loaded() && waited < limitSeconds) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    spinner.Hide();
    // Asked afresh, so a manager that finishes on the very frame the limit is reached still counts
    // as loaded.
    ok = loaded();
    if (ok) co_return;
    if (PopupFactory* popups = PopupFactory::instance())
        popups->ShowSimpleErrorPopup(LocalizationManager::Text("ERROR_UNKNOWN"), nullptr);
}
