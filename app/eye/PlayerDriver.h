#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/eye/Finding.h"
#include "app/eye/ScreenAudit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

// Plays the game as a player does: it looks at the screen (the screen audit's picture of it), taps what a
// player sees and can reach, swipes along screen points, and waits for what shows. It only acts through the
// engine's input, as a finger would (touches injected for the next input phase, so the event system, the
// hit test and every handler see them as they see a player's); it never opens a panel, sets a score, a
// timer or a reward, or calls a handler. Routes (tests, the scripted player) are built on it.
//
// Looking (this frame, no frame passes):
//   FindControl(textOrName, within)
//                            the reachable control (ScreenAudit::IsReachable) that a seen label showing that
//                            text belongs to (the label lies in it, or a tap on the label lands on it: a
//                            caption beside its touch area), or else the one whose object (or whose parent)
//                            has that name (icon buttons); only under an object named `within` when given (a
//                            region: "BottomBar"); several: the highest on the screen, then the leftmost.
//                            Texts are compared as shown, runs of white space folded to one space.
//   IsShown(text)            a seen label shows the text.  ShownTexts(): every seen label's text.
//   WorldProblem(what)       why the declared world object named `what` (ScreenDeclarations::MustSee), or
//                            the object of that name, is not seen now; empty when it is.
// Acting (routines; a route co_awaits them, a test runs them to the end with RunToEnd):
//   Tap(textOrName, within)  finds the control (waiting up to defaultWait for it to be reachable, as a player
//                            waits for a screen to take taps), then presses and releases at its screen centre
//   TapAt(point, what)       the same at a screen point (the shot's ball, the save widget)
//   Swipe(points, frames)    presses at the first point, moves through the others, `frames` frames a leg,
//                            releases at the last
//   WaitForText / WaitForControl / WaitForWorld   until it shows, is reachable, or is seen; at most `seconds`
//                            of unscaled time (defaultWait when negative)
// Each action is a step. The first failure (nothing reachable to tap, a wait that timed out) is kept in
// error(), naming what was looked for and what the screen showed instead; from then on every action does
// nothing, so a route stops where it failed (ClearError() goes on). After every step, failed or not, the
// afterStep hook runs; by default it audits the screen (ScreenWatch::CurrentScreen() names it) and keeps
// each new fault in findings().
class PlayerDriver : public engine::Behaviour {
public:
    // A driver on an object of its own that survives scene loads.
    static PlayerDriver* Create(ScreenAudit audit);

    float defaultWait = 10.0f;  // seconds of unscaled time
    int fingerId = 1;           // the touch it taps with (the match's scripted player uses 0)
    std::function<void(const std::string& step)> afterStep;

    // Looking.
    engine::GameObject* FindControl(std::string_view textOrName, std::string* why = nullptr,
                                    std::string_view within = {}) const;
    bool IsShown(std::string_view text) const;
    std::vector<std::string> ShownTexts() const;
    std::string WorldProblem(std::string_view what) const;

    // Acting.
    engine::Routine Tap(std::string textOrName, std::string within = {});
    engine::Routine TapAt(engine::Vector2 point, std::string what);
    engine::Routine Swipe(std::vector<engine::Vector2> points, int framesPerLeg = 4);
    engine::Routine WaitForText(std::string text, float seconds = -1.0f);
    engine::Routine WaitForControl(std::string textOrName, float seconds = -1.0f);
    engine::Routine WaitForWorld(std::string what, float seconds = -1.0f);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    void ClearError() { error_.clear(); }
    // The steps done, one line each ("tap \"PLAY\"", "wait for the text \"GOAL!\"").
    const std::vector<std::string>& steps() const { return steps_; }
    // Every distinct fault the audit saw after a step, in the order first seen.
    const std::vector<Finding>& findings() const { return findings_; }
    const ScreenAudit& audit() const { return *audit_; }

    // The text a player reads there, white space folded.
    static std::string Folded(std::string_view text);

private:
    void Fail(std::string error);
    void AfterStep(const std::string& step);
    // Waits until check() gives no problem, or fails with "waited N s for <what>: <last problem>".
    engine::Routine WaitUntilSeen(std::string what, std::function<std::string()> check, float seconds);
    engine::Routine Touch(engine::Vector2 point);

    std::unique_ptr<ScreenAudit> audit_;
    std::string error_;
    std::vector<std::string> steps_;
    std::vector<Finding> findings_;
};
