/*
 * Plays the UI as a scripted sequence of steps: find a control or wait for something to be seen,
 * inject touches, then hand the finished step to AfterStep. Lookups work on a snapshot of the
 * screen taken by the screen audit, so a tap needs a control that the audit finds reachable. The
 * first failure is kept, and steps begun after it return without touching anything. AfterStep
 * either calls the caller's hook or runs the audit and gathers new findings. The steps are
 * coroutines and must be awaited one after another, as they share one finger and one error.
 */
#include "app/eye/PlayerDriver.h"

#include <algorithm>
#include <cmath>

#include "app/eye/ScreenWatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "frame/ui/ScreenDeclarations.h"

namespace {

using engine::Vector2;

// At most this many texts are named when a look finds nothing.
constexpr std::size_t kTextsNamed = 12;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Seconds(float seconds) {
    return engine::Format("{0:F1} s", seconds);
}

// The control a tap at the point works, as the event system finds it: the nearest control at or above the
// topmost hit.
engine::Selectable* ControlHitAt(Vector2 point) {
    // Only the topmost hit counts: if a plain image covers a button, the result is null or a
    // control around the image, not the button beneath. Without an event system there are no hits.
    const engine::EventSystem* events = engine::EventSystem::current();
    const std::vector<engine::RaycastResult> hits =
        events ? events->RaycastAll(point) : std::vector<engine::RaycastResult>{};
    const engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    return top ? top->GetComponentInParent<engine::Selectable>() : nullptr;
}

bool NamedAs(const engine::GameObject* control, std::string_view name) {
    // The parent's name counts too, but no further up: a control "Button" directly under
    // "ShopTile" answers to both names.
    const engine::Transform* parent = control->transform()->parent();
    return control->name() == name || (parent != nullptr && parent->gameObject()->name() == name);
}

// The first of the controls a player reads: the highest on the screen, then the leftmost.
engine::GameObject* Uppermost(const std::vector<engine::GameObject*>& controls) {
    engine::GameObject* best = nullptr;
    Vector2 bestAt;
    for (engine::GameObject* go : controls) {
        const Vector2 at = UiSnapshot::ScreenBox(go).center();
        // Heights within half a unit count as one row, so rounding does not decide the order. With
        // the best so far at (200, 100.0), a control at (50, 100.3) wins for being further left,
        // not for being higher. An empty list gives null.
        if (best == nullptr || at.y > bestAt.y + 0.5f ||
            (std::fabs(at.y - bestAt.y) <= 0.5f && at.x < bestAt.x)) {
            best = go;
            bestAt = at;
        }
    }
    return best;
}

std::string ListOf(const std::vector<std::string>& texts) {
    if (texts.empty()) return "nothing";
    std::string out;
    for (std::size_t i = 0; i < texts.size() && i < kTextsNamed; ++i)
        out += (i ? ", " : "") + Quoted(texts[i]);
    // With 15 texts, the first 12 are quoted and "and 3 more" follows.
    if (texts.size() > kTextsNamed) out += " and " + std::to_string(texts.size() - kTextsNamed) + " more";
    return out;
}

}  // namespace

PlayerDriver* PlayerDriver::Create(ScreenAudit audit) {
    engine::GameObject* go = engine::GameObject::Create("PlayerDriver");
    // The object stays inactive until audit_ is set, so the component does not become active
    // without the audit its methods dereference.
    go->SetActive(false);
    auto* driver = go->AddComponent<PlayerDriver>();
    driver->audit_ = std::make_unique<ScreenAudit>(std::move(audit));
    go->SetActive(true);
    engine::DontDestroyOnLoad(go);
    return driver;
}

std::string PlayerDriver::Folded(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // A run of blanks is remembered and written as one space only when another character
            // follows, which drops blanks at both ends: " Play\n now " becomes "Play now". Letter
            // case is kept.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

engine::GameObject* PlayerDriver::FindControl(std::string_view textOrName, std::string* why,
                                              std::string_view within) const {
    // Text is tried before names, and one snapshot serves the whole search so that its answers
    // agree with each other. An empty "within" means the whole screen; otherwise the control or
    // one of its ancestors must bear that name.
    const UiSnapshot ui = audit_->Snapshot();
    const std::string wanted = Folded(textOrName);
    const auto inRegion = [within](const engine::GameObject* go) {
        if (within.empty()) return true;
        for (const engine::Transform* t = go->transform(); t; t = t->parent())
            if (t->gameObject()->name() == within) return true;
        return false;
    };
    // The controls a tap on each label showing the text works: the control around it, or the one the hit
    // test gives a tap on it (a caption drawn beside its touch area).
    std::vector<engine::Selectable*> showing;
    for (const auto& [label, text] : ScreenAudit::SeenTexts(ui)) {
        if (Folded(text) != wanted) continue;
        engine::Selectable* control = label->gameObject()->GetComponentInParent<engine::Selectable>();
        if (control == nullptr)
            control = ControlHitAt(
                ScreenAudit::TextBox(*label, UiSnapshot::ScreenBox(label->gameObject())).center());
        // Two labels on one button, such as a caption and its shadow, lead to the same control,
        // which is listed once.
        if (control != nullptr && std::find(showing.begin(), showing.end(), control) == showing.end())
            showing.push_back(control);
    }
    std::vector<engine::GameObject*> byText, byName;
    for (engine::Selectable* control : showing)
        if (inRegion(control->gameObject()) && audit_->IsReachable(*control, ui))
            byText.push_back(control->gameObject());
    // Names are tried when no reachable control shows the text, so a control that shows it but is
    // covered does not stop a reachable one of that name from being found. Names are compared with
    // the text as given, not folded.
    if (byText.empty())
        for (engine::Selectable* control : audit_->ReachableControls(ui))
            if (inRegion(control->gameObject()) && NamedAs(control->gameObject(), textOrName))
                byName.push_back(control->gameObject());
    // On success *why is left untouched, so callers read it only after a null result.
    if (engine::GameObject* found = Uppermost(byText.empty() ? byName : byText)) return found;
    if (why == nullptr) return nullptr;
    // Why not: a control shows it but a tap cannot reach it, or nothing shows it.
    for (engine::Selectable* control : showing) {
        if (!inRegion(control->gameObject())) continue;
        std::string unreachable;
        // Asked a second time for the sake of the reason, which the search above did not collect.
        // The first such control in the region is the one reported.
        audit_->IsReachable(*control, ui, &unreachable);
        *why = UiSnapshot::PathOf(control->gameObject()) + " shows " + Quoted(wanted) +
               " but a tap cannot reach it: " + unreachable;
        return nullptr;
    }
    std::vector<std::string> shown;
    for (const auto& [label, text] : ScreenAudit::SeenTexts(ui)) shown.push_back(Folded(text));
    *why = "no reachable control" + (within.empty() ? std::string() : " in " + std::string(within)) +
           " shows " + Quoted(wanted) + " or is named so; the screen shows " + ListOf(shown);
    return nullptr;
}

bool PlayerDriver::IsShown(std::string_view text) const {
    const std::string wanted = Folded(text);
    // The whole label must equal the text once both are folded: "Play" is not found in "Play now".
    // Whether a tap could reach it does not matter here.
    for (const auto& [label, shown] : ScreenAudit::SeenTexts(audit_->Snapshot()))
        if (Folded(shown) == wanted) return true;
    return false;
}

std::vector<std::string> PlayerDriver::ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& [label, text] : ScreenAudit::SeenTexts(audit_->Snapshot()))
        texts.push_back(Folded(text));
    return texts;
}

std::string PlayerDriver::WorldProblem(std::string_view what) const {
    const engine::GameObject* object = nullptr;
    // The first declaration of the name serves as a fallback, and one whose sight applies now
    // replaces it. If several apply, the last one wins.
    for (const WorldInSight* sight : ScreenAudit::DeclaredSights())
        for (const WorldInSight::Entry& entry : sight->entries)
            if (entry.what == what && (object == nullptr || sight->Applies())) object = entry.object.Get();
    // Names that no sight declares are looked up among the game objects themselves.
    if (object == nullptr) object = engine::GameObject::Find(std::string(what));
    if (object == nullptr) return "no world object is declared or named " + Quoted(what);
    const std::string problem = ScreenAudit::WorldProblem(object, audit_->Snapshot());
    return problem.empty() ? problem : "the " + std::string(what) + " " + problem;
}

void PlayerDriver::Fail(std::string error) {
    // Later errors are dropped, since they tend to follow from the first one.
    if (!error_.empty()) return;
    error_ = std::move(error);
    engine::Log::Warning("Player driver: " + error_);
}

void PlayerDriver::AfterStep(const std::string& step) {
    steps_.push_back(step);
    // A hook takes the place of the audit below, so findings_ does not grow from steps while one
    // is set.
    if (afterStep) {
        afterStep(step);
        return;
    }
    for (Finding& finding : audit_->Run(ScreenWatch::CurrentScreen())) {
        // The same fault seen after several steps is kept once, with the reason it had the first
        // time.
        const bool known = std::any_of(findings_.begin(), findings_.end(),
                                       [&](const Finding& seen) { return seen.SameFault(finding); });
        if (!known) findings_.push_back(std::move(finding));
    }
}

engine::Routine PlayerDriver::Touch(Vector2 point) {
    // Press and release fall in different frames, so the input sees a finger go down before it
    // goes up. The routine resumes after the release has had its frame.
    engine::Input::InjectTouch(fingerId, engine::TouchPhase::Began, point);
    co_await engine::EndOfFrame{};
    engine::Input::InjectTouch(fingerId, engine::TouchPhase::Ended, point);
    co_await engine::EndOfFrame{};
}

engine::Routine PlayerDriver::Tap(std::string textOrName, std::string within) {
    if (failed()) co_return;
    const std::string step = "tap " + Quoted(textOrName) + (within.empty() ? "" : " in " + within);
    // As a player waits for a screen to take taps (a panel sliding in, an input block): the frame as drawn,
    // until the control is reachable or defaultWait has passed.
    std::string why;
    engine::GameObject* control = nullptr;
    // Unscaled time lets the wait run out even while the game is paused. The first look comes
    // before any time is counted, so a defaultWait of 0 still gives one look.
    for (float waited = 0.0f;; waited += engine::Time::unscaledDeltaTime()) {
        co_await engine::EndOfFrame{};
        control = FindControl(textOrName, &why, within);
        if (control != nullptr) break;
        if (waited >= defaultWait) {
            Fail(step + ": " + why + " (after " + Seconds(defaultWait) + ")");
            // A failed step is recorded and audited as well, so the screen it got stuck on is
            // examined.
            AfterStep(step);
            co_return;
        }
    }
    co_await Touch(UiSnapshot::ScreenBox(control).center());
    AfterStep(step);
}

engine::Routine PlayerDriver::TapAt(Vector2 point, std::string what) {
    if (failed()) co_return;
    // The point is tapped as given: no control is looked up and nothing is waited for beyond this
    // frame's end, so a covered or empty spot is no failure.
    co_await engine::EndOfFrame{};
    co_await Touch(point);
    AfterStep("tap " + what);
}

engine::Routine PlayerDriver::Swipe(std::vector<Vector2> points, int framesPerLeg) {
    if (failed() || points.empty()) co_return;
    co_await engine::EndOfFrame{};
    // At least one move per leg, so that each corner of the path is visited even when 0 or less is
    // passed.
    framesPerLeg = std::max(1, framesPerLeg);
    engine::Input::InjectTouch(fingerId, engine::TouchPhase::Began, points.front());
    co_await engine::EndOfFrame{};
    // Three points at 10 frames per leg make 20 moves between Began and Ended. A leg starts at i =
    // 1 because the finger already rests on its first point. A single point has no legs and
    // amounts to a tap.
    for (std::size_t leg = 1; leg < points.size(); ++leg)
        for (int i = 1; i <= framesPerLeg; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(framesPerLeg);
            engine::Input::InjectTouch(fingerId, engine::TouchPhase::Moved,
                                       Vector2::LerpUnclamped(points[leg - 1], points[leg], t));
            co_await engine::EndOfFrame{};
        }
    engine::Input::InjectTouch(fingerId, engine::TouchPhase::Ended, points.back());
    co_await engine::EndOfFrame{};
    AfterStep("swipe through " + std::to_string(points.size()) + " points");
}

engine::Routine PlayerDriver::WaitUntilSeen(std::string what, std::function<std::string()> check,
                                            float seconds) {
    if (failed()) co_return;
    // A negative time asks for the default; 0 is kept and means a single look.
    if (seconds < 0.0f) seconds = defaultWait;
    float waited = 0.0f;
    for (;;) {
        co_await engine::EndOfFrame{};
        // An empty string means seen; anything else is the problem, and the last one goes into the
        // error. With a limit of 0.1 s and frames of 0.04 s the third look, at 0.12 s, is the
        // last.
        const std::string problem = check();
        if (problem.empty()) break;
        waited += engine::Time::unscaledDeltaTime();
        if (waited >= seconds) {
            Fail("waited " + Seconds(seconds) + " for " + what + ": " + problem);
            break;
        }
    }
    AfterStep("wait for " + what);
}

engine::Routine PlayerDriver::WaitForText(std::string text, float seconds) {
    // The check copies the text, as it is called again over many frames. On failure it lists what
    // the screen shows, so the error names the texts found instead.
    const auto check = [this, text] {
        if (IsShown(text)) return std::string();
        return "the screen shows " + ListOf(ShownTexts());
    };
    engine::Routine wait = WaitUntilSeen("the text " + Quoted(text) + " to show", check, seconds);
    co_await std::move(wait);
}

engine::Routine PlayerDriver::WaitForControl(std::string textOrName, float seconds) {
    const auto check = [this, textOrName] {
        std::string why;
        // FindControl's own explanation becomes the problem, so a time-out tells a covered control
        // from a missing one. Nothing is tapped, and the search covers the whole screen.
        return FindControl(textOrName, &why) ? std::string() : why;
    };
    engine::Routine wait = WaitUntilSeen("a reachable control " + Quoted(textOrName), check, seconds);
    co_await std::move(wait);
}

engine::Routine PlayerDriver::WaitForWorld(std::string what, float seconds) {
    // WorldProblem already returns an empty string once the object is in sight, which is the form
    // the wait expects.
    const auto check = [this, what] { return WorldProblem(what); };
    engine::Routine wait = WaitUntilSeen("the " + what + " to be seen", check, seconds);
    co_await std::move(wait);
}
