#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/eye/AllowList.h"
#include "app/eye/Finding.h"
#include "app/eye/ScreenAudit.h"

// Runs the screen audit once after every screen change of a running game (--screen-audit), whoever drives
// it. A screen is what CurrentSignature() names: the active scene, the open panels, the popups up and the
// declared phases that apply (an intro pan, a turn's camera). A change counts once it has settled: the
// signature has held for settleFrames frames and settleSeconds of unscaled time, so panels have slid in and
// cameras blended (3 s while a root canvas takes no taps: a short input block is no fault). Each fault is
// logged once, the first time it is seen ("Screen audit: <finding line>", with " (allowed)" when the
// allow-list has it), and kept.
//
// Order: AfterFrame() after every frame; Summary() and StaleLines() at the end.
class ScreenWatch {
public:
    explicit ScreenWatch(ScreenAudit audit, std::optional<AllowList> allowList = std::nullopt,
                         int settleFrames = 10, float settleSeconds = 0.75f);

    void AfterFrame();
    // The screen up now has been audited (scripted runs wait for it before they exit on a screen).
    bool CurrentScreenAudited() const { return audited_; }
    // Every distinct fault seen so far, in the order first seen.
    const std::vector<Finding>& findings() const { return findings_; }
    int auditsRun() const { return audits_; }
    // Those the allow-list does not have (all without one).
    int freshFindings() const { return fresh_; }
    // "Screen audit: N findings", the count of each kind seen ("(raw-text 2, sprite 5)"), the screens
    // audited, and with an allow-list how many of the findings are new.
    std::string Summary() const;
    // The allow-list's finding lines for the screens audited that matched nothing ("line N: ...").
    std::vector<std::string> StaleLines() const;

    // What the player looks at now, for findings: the active scene and the panel or popup on top
    // ("MainMenu/ShopMenu", "Game/InGame", "MainMenu/Popup:GenericPopup").
    static std::string CurrentScreen();
    // CurrentScreen() and everything else whose change is a new screen.
    static std::string CurrentSignature();

private:
    ScreenAudit audit_;
    std::optional<AllowList> allowList_;
    std::set<std::string> screens_;
    int fresh_ = 0;
    int settleFrames_;
    float settleSeconds_;
    std::string signature_;
    int stableFrames_ = 0;
    double stableSince_ = 0.0;
    bool audited_ = false;
    int audits_ = 0;
    std::vector<Finding> findings_;
};
