/*
 * Fills the labels of a developer tab and changes the cheat values behind some of them. LoadInfo
 * draws the cheats at once and leaves the ids to a routine that waits for the online manager. The
 * cheat controls change static state in GameplayCheats and then redraw through ShowCheats, so the
 * labels show what was really stored, also after a refused change.
 */
#include "menus/developer/DebugUIPPanelGeneralTab.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Routine.h"
#include "engine/ui/RichText.h"
#include "frame/performance/PerfProfileManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/widgets/SimpleFPSCounter.h"
#include "match/shot/GameplayCheats.h"
#include "meta/progress/FTUEManager.h"
#include "online/session/AzureOnlineManager.h"
#include "services/AdsManager.h"
#include "services/ConsentManager.h"
#include "services/TrackingManager.h"

namespace DebugUI {

namespace {

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* target = label.Get()) target->SetText(text);
}

// The spinner lives in the routine's frame, so it lasts until the routine resumes on the next
// frame and ends.
engine::Routine SpinnerForOneFrame() {
    ServerCallSpinner spinner(true);
    co_await engine::NextFrame{};
}

}  // namespace

// Gives "2" for 2.5, "4" for 3.5 and "3" for 2.6. The caller's rounding mode is put back
// afterwards, as it affects other floating-point work on the thread.
std::string DebugUIPPanelGeneralTab::SpeedText(float speed) {
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const auto whole = static_cast<long>(std::nearbyint(speed));
    std::fesetround(saved);
    return std::to_string(whole);
}

void DebugUIPPanelGeneralTab::LoadInfo() {
    ShowCheats();
    engine::Ref<DebugUIPPanelGeneralTab> self(this);
    StartWhenShown([self] { return self.Get()->ShowWhenOnline(); });
}

engine::Routine DebugUIPPanelGeneralTab::ShowWhenOnline() {
    // Waits for the manager to exist, not for a profile; without one, ShowIds leaves the account
    // label blank.
    co_await engine::WaitUntil{[] { return AzureOnlineManager::instance() != nullptr; }};
    ShowIds();
}

void DebugUIPPanelGeneralTab::ShowIds() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto user = online ? online->UserProfile() : nullptr;
    const TrackingManager* tracking = TrackingManager::instance();
    const ConsentManager* consent = ConsentManager::instance();
    // Texts from outside the game go on screen as plain text.
    SetText(deviceIdLabel, engine::RichText::Escape(tracking ? tracking->userId : std::string()));
    SetText(accountIdLabel, engine::RichText::Escape(user ? user->azure_id : std::string()));
    SetText(gpuLabel, engine::RichText::Escape(PerfProfileManager::GetGpuName()));
    SetText(advertisingIdLabel, engine::RichText::Escape(consent ? consent->AdvertisingId() : std::string()));
}

void DebugUIPPanelGeneralTab::ShowCheats() {
    using Kick = GameplayCheats::KickPower;
    SetText(cheatSpeedLabel, Kick::useCheatSpeed ? "ON" : "OFF");
    SetText(minSpeedLabel, SpeedText(Kick::minSpeed));
    SetText(maxSpeedLabel, SpeedText(Kick::maxSpeed));
    SetText(goalkeeperLabel, GameplayCheats::GoalKeeper::GetCurrentName());
    SetText(arenaLabel, engine::RichText::Escape(GameplayCheats::Arena::GetCurrentName()));
}

void DebugUIPPanelGeneralTab::ToggleFPSCounter() {
    if (PopupFactory* popups = PopupFactory::instance())
        if (SimpleFPSCounter* counter = popups->fpsCounter.Get()) counter->Toggle();
}

void DebugUIPPanelGeneralTab::RestartApp() {
    // Only raises the event; the restart itself is up to its listeners.
    GlobalCallbacks::OnRebootGame.NotifyAction();
}

void DebugUIPPanelGeneralTab::ShowOutOfSyncPopup() {
    StartRoutine(SpinnerForOneFrame());
}

void DebugUIPPanelGeneralTab::ToggleCheatSpeed() {
    GameplayCheats::KickPower::useCheatSpeed = !GameplayCheats::KickPower::useCheatSpeed;
    ShowCheats();
}

void DebugUIPPanelGeneralTab::ChangeMinSpeed(float n) {
    using Kick = GameplayCheats::KickPower;
    // A step that does not fit is refused whole, not cut to the bound: with 20 and 25, adding 5
    // gives 25, while adding 6 leaves 20.
    if (Kick::minSpeed + n <= Kick::maxSpeed) Kick::minSpeed += n;
    ShowCheats();
}

void DebugUIPPanelGeneralTab::ChangeMaxSpeed(float n) {
    using Kick = GameplayCheats::KickPower;
    // The same rule from the other side: with 20 and 25, a step of -5 gives 20 and a step of -6
    // changes nothing.
    if (Kick::minSpeed <= Kick::maxSpeed + n) Kick::maxSpeed += n;
    ShowCheats();
}

void DebugUIPPanelGeneralTab::ChangeGoalKeeper() {
    GameplayCheats::GoalKeeper::SetNext();
    ShowCheats();
}

void DebugUIPPanelGeneralTab::ChangeArena() {
    GameplayCheats::Arena::SetNext();
    ShowCheats();
}

void DebugUIPPanelGeneralTab::ResetFtue() {
    if (FTUEManager* tutorial = FTUEManager::instance()) tutorial->ResetAll();
}

void DebugUIPPanelGeneralTab::ShowAdsTestSuite() {
    if (AdsManager* ads = AdsManager::instance()) ads->ShowIntegrationTestSuite();
}

}  // namespace DebugUI
