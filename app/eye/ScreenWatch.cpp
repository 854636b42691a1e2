#include "app/eye/ScreenWatch.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiSystem.h"
#include "frame/ui/BasePopup.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/ScreenDeclarations.h"

namespace {

// How long a screen that takes no taps must stay so before it is audited (and its block reported).
constexpr double kBlockedSettleSeconds = 3.0;

bool IsBar(UIPanel panel) {
    return panel == UIPanel::TopBar || panel == UIPanel::BottomBar || panel == UIPanel::BelowTopBar;
}

// What is up on the popup canvas, by name, bottom first: the popups, or (popups false) everything else
// there that can come and go (the loading panel, the curtain).
std::vector<std::string> PopupCanvasUp(bool popups) {
    std::vector<std::string> names;
    const PopupFactory* factory = PopupFactory::instance();
    const engine::Canvas* canvas = factory ? factory->canvas.Get() : nullptr;
    if (canvas == nullptr || !canvas->isActiveAndEnabled()) return names;
    for (const engine::Transform* child : canvas->transform()->children()) {
        const engine::GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        const bool popup = go->GetComponentInChildren<BasePopup>() != nullptr;
        if (popup != popups) continue;
        // A holder's children are what shows (the loading panel's spinner, the curtain's container).
        std::string name = go->name();
        for (const engine::Transform* part : child->children())
            if (part->gameObject()->activeSelf()) name += "+" + part->gameObject()->name();
        names.push_back(name);
    }
    return names;
}

int CountActive(const engine::GameObject* go) {
    if (!go->activeSelf()) return 0;
    int count = 1;
    for (const engine::Transform* child : go->transform()->children())
        count += CountActive(child->gameObject());
    return count;
}

// The hit tests an input blocker has switched off in a canvas.
int HitTestsOff(const engine::GameObject* canvas) {
    int off = 0;
    for (const engine::GraphicRaycaster* raycaster :
         canvas->GetComponentsInChildren<engine::GraphicRaycaster>())
        off += raycaster->enabled() ? 0 : 1;
    return off;
}

// A root canvas takes no taps now.
bool RootHitTestOff() {
    if (const engine::UiSystem* ui = engine::UiSystem::Current())
        for (const engine::Canvas* canvas : ui->RootCanvasesInOrder())
            if (const auto* raycaster = canvas->gameObject()->GetComponent<engine::GraphicRaycaster>();
                raycaster && !raycaster->enabled())
                return true;
    return false;
}

// The cameras filming and whether they are blending to another one.
std::string CamerasFilming() {
    std::string filming;
    if (const engine::CameraSystem* cameras = engine::CameraSystem::Find())
        for (const engine::CameraBrain* brain : cameras->brains.Live()) {
            const engine::VirtualCamera* live = brain->activeVirtualCamera();
            filming +=
                (live ? live->gameObject()->name() : std::string("-")) + (brain->IsBlending() ? "~," : ",");
        }
    return filming;
}

// The declared phases and screens that apply now, by their holders' names.
std::string PhasesUp() {
    std::string phases;
    for (const WorldInSight* sight : ScreenAudit::DeclaredSights())
        if (sight->Applies()) phases += sight->gameObject()->name() + ",";
    return phases;
}

}  // namespace

ScreenWatch::ScreenWatch(ScreenAudit audit, std::optional<AllowList> allowList, int settleFrames,
                         float settleSeconds)
    : audit_(std::move(audit)),
      allowList_(std::move(allowList)),
      settleFrames_(settleFrames),
      settleSeconds_(settleSeconds) {}

std::string ScreenWatch::CurrentScreen() {
    // The scene of the screens (a match's, not its arena's, which is the active one).
    BaseUIContainer* container = BaseUIContainer::instance();
    std::string screen =
        container ? container->gameObject()->scene().name() : engine::SceneManager::GetActiveScene().name();
    const std::vector<std::string> popups = PopupCanvasUp(true);
    if (!popups.empty()) return screen + "/Popup:" + popups.back().substr(0, popups.back().find('+'));
    if (container != nullptr) {
        const std::vector<UIPanel> open = container->GetActivePanels();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (!IsBar(*it)) return screen + "/" + UIPanelName(*it);
        if (!open.empty()) return screen + "/" + UIPanelName(open.back());
    }
    return screen;
}

std::string ScreenWatch::CurrentSignature() {
    std::string signature = CurrentScreen() + "|";
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        signature += engine::SceneManager::GetSceneAt(i).name() + ",";
    signature += "|";
    if (BaseUIContainer* ui = BaseUIContainer::instance())
        for (UIPanel panel : ui->GetActivePanels()) signature += std::string(UIPanelName(panel)) + ",";
    signature += "|";
    for (bool popups : {true, false})
        for (const std::string& up : PopupCanvasUp(popups)) signature += up + ",";
    // What each screen canvas shows, as a count of active objects: a widget coming or going (the save
    // widget, a result message) is a new screen too.
    signature += "|";
    if (const engine::UiSystem* ui = engine::UiSystem::Current())
        for (const engine::Canvas* canvas : ui->RootCanvasesInOrder())
            signature += std::to_string(CountActive(canvas->gameObject())) + "/" +
                         std::to_string(HitTestsOff(canvas->gameObject())) + ",";
    return signature + "|" + PhasesUp() + "|" + CamerasFilming();
}

void ScreenWatch::AfterFrame() {
    const std::string signature = CurrentSignature();
    const double now = engine::Time::unscaledTimeAsDouble();
    if (signature != signature_) {
        signature_ = signature;
        stableFrames_ = 0;
        stableSince_ = now;
        audited_ = false;
        return;
    }
    ++stableFrames_;
    // A screen that takes no taps (an input block while it loads or scrolls) gets longer: only a block a
    // player waits through is a fault.
    const double settle =
        RootHitTestOff() ? std::max<double>(settleSeconds_, kBlockedSettleSeconds) : settleSeconds_;
    if (audited_ || stableFrames_ < settleFrames_ || now - stableSince_ < settle) return;
    audited_ = true;
    ++audits_;
    const std::string screen = CurrentScreen();
    screens_.insert(screen);
    for (Finding& finding : audit_.Run(screen)) {
        bool known = false;
        for (const Finding& seen : findings_) known = known || seen.SameFault(finding);
        if (known) continue;
        const bool allowed = allowList_ && !allowList_->Sort({finding}).allowed.empty();
        if (!allowed) ++fresh_;
        engine::Log::Info("Screen audit: " + finding.Line() + (allowed ? " (allowed)" : ""));
        findings_.push_back(std::move(finding));
    }
}

std::string ScreenWatch::Summary() const {
    std::string line = "Screen audit: " + std::to_string(findings_.size()) + " findings";
    std::map<FindingKind, int> counts;
    for (const Finding& finding : findings_) ++counts[finding.kind];
    std::string kinds;
    for (FindingKind kind : kAllFindingKinds)
        if (counts[kind] > 0)
            kinds += (kinds.empty() ? "" : ", ") + std::string(FindingKindName(kind)) + " " +
                     std::to_string(counts[kind]);
    if (!kinds.empty()) line += " (" + kinds + ")";
    line += " in " + std::to_string(audits_) + " screens";
    if (allowList_) line += ", " + std::to_string(fresh_) + " not on the allow-list";
    return line;
}

std::vector<std::string> ScreenWatch::StaleLines() const {
    return allowList_ ? allowList_->Stale(screens_) : std::vector<std::string>{};
}
