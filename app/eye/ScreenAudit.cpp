/*
 * Judges what a player sees at one moment: it walks a snapshot of the UI, and for some checks the
 * loaded scenes, and gathers a Finding for each fault it recognises in text, controls, world
 * objects, sprites and tiles. Run hands one list through the checks in turn, and they append to it
 * through Add, which drops repeats. Whether a tap gets through is decided in ReachOf alone;
 * IsReachable, ReachableControls and CheckControls all ask it. The snapshot is only part of the
 * evidence, since hit tests, the main camera and the scenes are read live, so a snapshot has to be
 * used in the frame it was taken.
 */
#include "app/eye/ScreenAudit.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/ScreenDeclarations.h"

namespace {

using engine::Rect;
using engine::Vector2;

// A control may stick out of the screen by this much (pixels) before it counts as off it.
constexpr float kEdgeSlack = 2.0f;
// Overlapping labels: the share of the smaller text box, and the least overlap on each axis (pixels).
constexpr float kOverlapShare = 0.1f;
constexpr float kOverlapPixels = 3.0f;
// A label's text needs this much more than its rectangle before it overflows: pixels, and a share of its
// font size.
constexpr float kFitPixels = 1.0f;
constexpr float kFitShare = 0.1f;
// Empty content: the share of a tile's height an empty band must take, and the least tile height (pixels).
constexpr float kEmptyBandShare = 0.5f;
constexpr float kMinTileHeight = 100.0f;
constexpr float kMinTileWidth = 60.0f;
// A heading lies in the top part of a tile and a price in the bottom part, this share of its height.
constexpr float kEdgeShare = 0.4f;
// A layer of the content that is its backdrop covers this share of the tile.
constexpr float kBackdropShare = 0.8f;

// The slack widens the outer box on all four sides: with a slack of 2, a box from -2 to 1002 still
// lies inside one from 0 to 1000.
bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// Null on either side gives false, so callers may pass the result of a lookup unchecked. ReachOf
// needs an object to count as under itself, because a tap may land on the control's own graphic.
bool IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
    return object != nullptr && ancestor != nullptr && object->transform()->IsChildOf(ancestor->transform());
}

// Rounds to the nearest whole number, halves away from zero: 12.5 gives "13" and -12.5 gives
// "-13". CheckEmptyContent uses it for a percentage too.
std::string Px(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

// Takes its own copy, so the label's text stays as it was. Breaks and tabs become spaces one for
// one, which keeps a reason on a single line.
std::string Quote(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    // 57 bytes and three dots make 60, so a shortened text is as long as the longest one that is
    // left whole.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return "\"" + text + "\"";
}

// Letters, none of them lower case ("COMPLETION REWARD", "100 GEMS").
bool IsCaption(std::string_view text) {
    // A text without any capital letter, such as "250", is no caption; one lower-case letter
    // settles it at once. Only ASCII letters are looked at.
    bool letters = false;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') return false;
        letters = letters || (c >= 'A' && c <= 'Z');
    }
    return letters;
}

// Scene data names an icon's image after it ("Icon", "BagIcon").
bool NamedAsIcon(std::string_view name) {
    // The bound is written as a sum because size() is unsigned: size() - 4 would wrap round for
    // names shorter than four characters.
    for (std::size_t i = 0; i + 4 <= name.size(); ++i)
        if ((name[i] == 'I' || name[i] == 'i') && name.substr(i + 1, 3) == "con") return true;
    return false;
}

// Null for every graphic that is not a label, and for a missing graphic; the checks use that null
// to tell text from images.
const engine::Label* AsLabel(const UiItem& item) {
    return dynamic_cast<const engine::Label*>(item.graphic);
}

// The one way into the list. SameFault decides what counts as a repeat, and the first finding
// stays, so the order is that of first sight. CheckControls leans on this to report a blocked
// canvas once, though every control on it comes here.
void Add(std::vector<Finding>& out, const std::string& screen, const engine::GameObject* object,
         FindingKind kind, std::string reason) {
    Finding finding{screen, UiSnapshot::PathOf(object), kind, std::move(reason)};
    for (const Finding& f : out)
        if (f.SameFault(finding)) return;
    out.push_back(std::move(finding));
}

// Every root object of the loaded scenes and of the one that survives loads.
std::vector<engine::GameObject*> LoadedRoots() {
    std::vector<engine::GameObject*> roots;
    std::vector<engine::Scene> scenes;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        scenes.push_back(engine::SceneManager::GetSceneAt(i));
    scenes.push_back(engine::SceneManager::DontDestroyOnLoadScene());
    for (const engine::Scene& scene : scenes)
        if (scene.IsValid())
            for (engine::GameObject* root : scene.GetRootGameObjects()) roots.push_back(root);
    return roots;
}

// What a raw text looks like on screen, and why.
struct RawPattern {
    std::regex pattern;
    // Completes the sentence "shows ...", so it has to be a noun phrase.
    const char* why;
};

// Compiled once, on first use, since building a regex is costly. The order matters because
// CheckRawText stops at the first match: "[SHOP_TITLE]" fits both the first and the second pattern
// and should be called a missing key. The last pattern wants no digit or letter before the minus
// sign, so "3-1" passes while "-5" is caught.
const std::vector<RawPattern>& RawPatterns() {
    static const std::vector<RawPattern> patterns = {
        {std::regex(R"(\[([A-Z][A-Z0-9]*(_[A-Z0-9]+)+|[A-Za-z][A-Za-z0-9]*([._][A-Za-z0-9]+)+)\])"),
         "a missing-key marker"},
        {std::regex(R"((^|[^A-Za-z0-9_])[A-Z][A-Z0-9]*(_[A-Z0-9]+)+($|[^A-Za-z0-9_]))"), "a text id"},
        {std::regex(R"(\{[0-9]+(:[^}]*)?\})"), "an unfilled placeholder"},
        {std::regex(R"((^|[^A-Za-z])(nan|NaN|NAN|inf|Inf|INF|infinity|Infinity)($|[^A-Za-z]))"),
         "a number that is not one"},
        {std::regex(R"((^|[^0-9A-Za-z.,:)\-])-[0-9])"), "a negative amount"},
    };
    return patterns;
}

}  // namespace

ScreenAudit::ScreenAudit(SpriteCatalogue sprites) : sprites_(std::move(sprites)) {}

// Takes a snapshot of its own. A caller that already holds one for this frame can pass it to the
// overload below.
std::vector<Finding> ScreenAudit::Run(const std::string& screen) const {
    return Run(screen, Snapshot());
}

std::vector<Finding> ScreenAudit::Run(const std::string& screen, const UiSnapshot& ui) const {
    // All checks share this list, so Add sees the findings of the earlier ones, and the order of
    // the calls is the order of the report.
    std::vector<Finding> out;
    CheckRawText(screen, ui, out);
    CheckTextFit(screen, ui, out);
    CheckControls(screen, ui, out);
    CheckLabelOverlap(screen, ui, out);
    CheckWorld(screen, ui, out);
    CheckSprites(screen, ui, out);
    CheckEmptyContent(screen, ui, out);
    return out;
}

// The labels are borrowed pointers into the scene, good only while their objects live; the texts
// are copies.
std::vector<std::pair<const engine::Label*, std::string>> ScreenAudit::SeenTexts(const UiSnapshot& ui) {
    std::vector<std::pair<const engine::Label*, std::string>> texts;
    for (const UiItem& item : ui.items())
        if (const engine::Label* label = AsLabel(item); label && item.seen())
            texts.emplace_back(label, label->visibleText());
    return texts;
}

// Where the glyphs are on the screen, as opposed to the label's rectangle, which is often much
// larger. The layout is measured in the label's own units, so it is scaled by how large the
// rectangle appears: 200 units shown as 400 pixels make a text 50 units wide 100 pixels wide.
Rect ScreenAudit::TextBox(const engine::Label& label, const Rect& box) {
    const Rect local = label.rectTransform()->rect();
    // A rectangle without width or height gives no scale to derive; 1 avoids dividing by zero.
    const float sx = local.width > 0.0f ? box.width / local.width : 1.0f;
    const float sy = local.height > 0.0f ? box.height / local.height : 1.0f;
    const engine::TextLayout layout = label.layout();
    const float w = layout.width * sx;
    const float h = layout.height * sy;
    using A = engine::Label::Alignment;
    const A a = label.alignment();
    // Starts as left-aligned, and the two tests below move it for centred and right-aligned text.
    // For a box from 100 to 500 and a text 100 wide, x becomes 100, 250 or 400. The vertical part
    // works alike, starting from the top edge.
    float x = box.xMin();
    if (a == A::Top || a == A::Center || a == A::Bottom) x = box.center().x - w / 2.0f;
    if (a == A::TopRight || a == A::Right || a == A::BottomRight) x = box.xMax() - w;
    float top = box.yMax();
    if (a == A::Left || a == A::Center || a == A::Right) top = box.center().y + h / 2.0f;
    if (a == A::BottomLeft || a == A::Bottom || a == A::BottomRight) top = box.yMin() + h;
    // y grows upwards and Rect takes the lower edge, hence top - h. Text larger than its box
    // sticks out of it here, which CheckTextFit needs in order to see it leave the screen.
    return Rect(x, top - h, w, h);
}

void ScreenAudit::CheckRawText(const std::string& screen, const UiSnapshot& ui,
                               std::vector<Finding>& out) const {
    for (const auto& [label, text] : SeenTexts(ui))
        for (const RawPattern& raw : RawPatterns()) {
            std::smatch match;
            if (!std::regex_search(text, match, raw.pattern)) continue;
            Add(out, screen, label->gameObject(), FindingKind::RawText,
                std::string("shows ") + raw.why + ": " + Quote(text));
            // One finding a label: the first pattern in the table's order names the fault.
            break;
        }
}

void ScreenAudit::CheckTextFit(const std::string& screen, const UiSnapshot& ui,
                               std::vector<Finding>& out) const {
    // Three tests in a fixed order, and a label is reported for the first it fails: a word broken
    // across lines, text too big for its rectangle, text running off the screen.
    for (const UiItem& item : ui.items()) {
        const engine::Label* label = AsLabel(item);
        if (label == nullptr || !item.seen()) continue;
        const engine::TextLayout layout = label->layout();
        // A break inside a word: no space dropped and no line break between the two lines' glyphs.
        if (label->enableWordWrapping()) {
            std::string broken;
            for (std::size_t i = 0; i + 1 < layout.lines.size() && broken.empty(); ++i) {
                const auto& a = layout.lines[i].glyphs;
                const auto& b = layout.lines[i + 1].glyphs;
                // Glyphs carry their index in the text. "REWARD" split as "REWA" and "RD" ends at
                // index 3 and goes on at 4, so nothing was dropped between them and the word is
                // broken. "BIG WIN" split at its space goes from 2 to 4 and passes.
                if (!a.empty() && !b.empty() && b.front().character == a.back().character + 1 &&
                    a.back().utf8 != " " && b.front().utf8 != " ")
                    broken = layout.lines[i].text + "|" + layout.lines[i + 1].text;
            }
            if (!broken.empty()) {
                Add(out, screen, item.object, FindingKind::TextFit, "breaks inside a word: " + Quote(broken));
                continue;
            }
        }
        // Overflowing, by more than a tenth of a line (the line height holds some air).
        const Rect local = label->rectTransform()->rect();
        // In the label's own units, like the layout: font size 40 allows 4, while size 8 would
        // allow 0.8 and is raised to 1.
        const float slack = std::max(kFitPixels, kFitShare * label->fontSize());
        const bool tooTall = layout.height > local.height + slack;
        // Width counts only without wrapping; a wrapped text that is too long grows in height and
        // is caught by tooTall.
        const bool tooWide = !label->enableWordWrapping() && layout.width > local.width + slack;
        // A label set to end in an ellipsis shortens its text on purpose, so its size is no fault,
        // but it still goes on to the screen test below.
        if ((tooTall || tooWide) && label->overflowMode() != engine::Label::OverflowMode::Ellipsis) {
            Add(out, screen, item.object, FindingKind::TextFit,
                Quote(label->visibleText()) + " needs " + Px(layout.width) + "x" + Px(layout.height) +
                    ", its rectangle is " + Px(local.width) + "x" + Px(local.height));
            continue;
        }
        // Cut to the clip first, so that text hidden by a mask or scrolled out of a view is not
        // taken for text running off the screen.
        if (item.LeavesScreen(UiSnapshot::Intersect(TextBox(*label, item.box), item.clip), ui.screen(),
                              kEdgeSlack))
            Add(out, screen, item.object, FindingKind::TextFit,
                Quote(label->visibleText()) + " runs off the screen");
    }
}

namespace {

// How a tap on a control fares, and why.
struct Reach {
    // ReachOf stops at the first obstacle, so a result says nothing about the obstacles it tests
    // for later.
    enum class Result {
        Reachable,
        NotInteractable,
        NotDrawn,
        Hidden,
        OffScreen,
        ScrolledOut,
        NoTarget,
        Covered,
        Blocked
    };
    Result result = Result::Reachable;
    std::string why;
    // Also null when the object hit has no item in the snapshot; CheckControls then reports the
    // control, as there is no layer to excuse it.
    const UiItem* cover = nullptr;                    // what a tap at the centre lands on (Covered)
    const engine::GameObject* blocked = nullptr;      // the canvas whose hit test is off (Blocked)
    const engine::GameObject* partlyUnder = nullptr;  // another panel's target over part of it (Reachable)
};

// The canvas object whose switched-off hit test leaves the object out of it (an input blocker at work), or
// null.
const engine::GameObject* BlockingCanvas(const engine::GameObject* go) {
    // Climbs from the object itself to the nearest ancestor that has both a canvas and a
    // raycaster, and that one alone decides. A nested canvas with its own enabled raycaster
    // therefore isn't blocked by a switched-off one further up.
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (const auto* raycaster = t->gameObject()->GetComponent<engine::GraphicRaycaster>();
            raycaster && t->gameObject()->GetComponent<engine::Canvas>())
            return raycaster->enabled() ? nullptr : t->gameObject();
    return nullptr;
}

// Asks the live event system, so the answer follows the same hit test as a real touch. Without a
// current event system nothing is hit, and a control that gets this far comes out as NoTarget.
const engine::GameObject* TopHit(Vector2 point) {
    const engine::EventSystem* events = engine::EventSystem::current();
    const std::vector<engine::RaycastResult> hits =
        events ? events->RaycastAll(point) : std::vector<engine::RaycastResult>{};
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// Another panel's target over part of the control: most of a 3x3 grid of its shown box is no fault, two
// points are.
const engine::GameObject* PartlyUnder(const engine::GameObject* go, const Rect& shown, const UiSnapshot& ui) {
    // May be null for a control outside any panel; a target that is also outside any panel then
    // compares equal and is not counted as another panel's.
    const BaseUIPanel* own = go->GetComponentInParent<BaseUIPanel>(true);
    const engine::GameObject* first = nullptr;
    int covered = 0;
    // For a shown box from x 100 to 300 the columns lie at 130, 200 and 270. Staying 15% inside
    // the edges keeps neighbours that merely touch the border out of the count.
    for (float fy : {0.15f, 0.5f, 0.85f})
        for (float fx : {0.15f, 0.5f, 0.85f}) {
            const engine::GameObject* top =
                TopHit({shown.xMin() + fx * shown.width, shown.yMin() + fy * shown.height});
            if (top == nullptr || IsUnder(top, go)) continue;
            const UiItem* item = ui.Find(top);
            // A layer over most of the screen is meant to hold back what lies below it, so it is
            // not counted as partial cover.
            if (item != nullptr && ui.IsScreenLayer(*item)) continue;
            if (top->GetComponentInParent<BaseUIPanel>(true) == own) continue;
            if (first == nullptr) first = top;
            ++covered;
        }
    return covered >= 2 ? first : nullptr;
}

// The order of the tests carries meaning. State and visibility come before the hit test, so that a
// control the player can't see ends as NotDrawn or Hidden, which CheckControls passes over, and
// not as NoTarget, which it reports.
Reach ReachOf(const engine::Selectable& control, const UiSnapshot& ui) {
    using R = Reach::Result;
    const engine::GameObject* go = control.gameObject();
    if (!control.isActiveAndEnabled() || !control.IsInteractable())
        return {R::NotInteractable, "it is not interactable"};
    // Seen somewhere: one of its graphics shows, and some part of the control is not under an opaque image
    // drawn over it (an image over its middle alone leaves it seen, and covered).
    // A touch area that draws nothing itself looks like what its parent draws inside it (an entry's icon
    // and caption beside it).
    const Rect box = UiSnapshot::ScreenBox(go);
    // Gives the draw order of the first visible graphic under an object, or -1. With insideBox
    // set, only graphics centred in the control's box count, so an unrelated sibling elsewhere in
    // the parent doesn't make an empty touch area look drawn.
    const auto firstDrawn = [&](const engine::GameObject* under, bool insideBox) {
        for (const UiItem& item : ui.items())
            if (item.draws && item.shown.width > 0.5f && item.shown.height > 0.5f &&
                IsUnder(item.object, under) && (!insideBox || box.Contains(item.shown.center())))
                return item.order;
        return -1;
    };
    int firstOrder = firstDrawn(go, false);
    const engine::Transform* parent = go->transform()->parent();
    if (firstOrder < 0 && parent != nullptr) firstOrder = firstDrawn(parent->gameObject(), true);
    if (firstOrder < 0) return {R::NotDrawn, "nothing of it is drawn"};
    // Only the part on the screen is probed. A control with no part there never gets to the
    // OffScreen test below, which is left for one whose centre alone lies outside.
    const Rect probe = UiSnapshot::Intersect(box, ui.screen());
    bool partlySeen = false;
    if (probe.width > 0.0f && probe.height > 0.0f) {
        // The corner probes sit 2 pixels in, or a quarter of the side when that is less: a strip 4
        // pixels wide is probed 1 pixel in, so the points stay inside it and apart.
        const float ix = std::min(2.0f, probe.width / 4.0f), iy = std::min(2.0f, probe.height / 4.0f);
        for (Vector2 p :
             {probe.center(), Vector2(probe.xMin() + ix, probe.yMin() + iy),
              Vector2(probe.xMax() - ix, probe.yMin() + iy), Vector2(probe.xMin() + ix, probe.yMax() - iy),
              Vector2(probe.xMax() - ix, probe.yMax() - iy)}) {
            // One point that is free, or covered only by the control's own graphics, is enough to
            // call it seen.
            const UiItem* cover = ui.OpaqueCoverAt(p, firstOrder);
            if (cover == nullptr || IsUnder(cover->object, go)) {
                partlySeen = true;
                break;
            }
        }
    }
    if (!partlySeen) return {R::Hidden, "it is hidden under what is drawn over it"};
    // The centre of the whole box, not of its visible part, because that is where the player
    // driver presses.
    const Vector2 centre = box.center();
    if (!ui.screen().Contains(centre))
        return {R::OffScreen, "its centre (" + Px(centre.x) + ", " + Px(centre.y) + ") lies off the screen"};
    // Null when the control has no graphic of its own in the snapshot; there is then no clip to
    // test, and the scroll test is skipped.
    const UiItem* own = ui.Find(go);
    if (own != nullptr && !own->clip.Contains(centre))
        return {R::ScrolledOut, "its centre is scrolled out of its view"};
    // Has to come before the hit test: with the canvas left out of it, the tap would fall through
    // and be put down to whatever lies beneath, or to nothing, and each control would be reported
    // apart.
    if (const engine::GameObject* canvas = BlockingCanvas(go)) {
        Reach blocked{R::Blocked,
                      "taps reach nothing on " + UiSnapshot::PathOf(canvas) + ": its hit test is off"};
        blocked.blocked = canvas;
        return blocked;
    }
    const engine::GameObject* top = TopHit(centre);
    if (top == nullptr) return {R::NoTarget, "a tap at its centre reaches nothing"};
    if (IsUnder(top, go)) {
        Reach reach;
        // The grid is laid over what shows of the control, cut to its clip and the screen, so that
        // points masked away don't count as covered.
        reach.partlyUnder = PartlyUnder(
            go, UiSnapshot::Intersect(UiSnapshot::Intersect(box, own ? own->clip : ui.screen()), ui.screen()),
            ui);
        return reach;
    }
    const UiItem* cover = ui.Find(top);
    // The reason says so when the target is invisible, since nobody could find such a cover by
    // looking at the screen.
    const bool invisible = cover == nullptr || !cover->draws;
    return {R::Covered,
            "a tap at its centre lands on " + UiSnapshot::PathOf(top) +
                (invisible ? ", which draws nothing" : ""),
            cover};
}

// Every control with a graphic in the snapshot, once, in draw order of its first graphic.
std::vector<engine::Selectable*> ControlsOf(const UiSnapshot& ui) {
    // Climbs from every graphic through all its ancestors without stopping at the first control,
    // so nested controls are all listed. A control with no graphic on or under it in the snapshot
    // is left out.
    std::vector<engine::Selectable*> out;
    std::set<const engine::GameObject*> done;
    for (const UiItem& item : ui.items())
        for (engine::Transform* t = item.object->transform(); t; t = t->parent()) {
            engine::GameObject* go = t->gameObject();
            auto* control = go->GetComponent<engine::Selectable>();
            // insert().second is true only the first time an object is met; the many graphics of
            // one control add it once.
            if (control != nullptr && done.insert(go).second) out.push_back(control);
        }
    return out;
}

}  // namespace

// Fills `why` in either case, when it is given; for a reachable control it is set to the empty
// string.
bool ScreenAudit::IsReachable(const engine::Selectable& control, const UiSnapshot& ui,
                              std::string* why) const {
    const Reach reach = ReachOf(control, ui);
    if (why) *why = reach.why;
    return reach.result == Reach::Result::Reachable;
}

// Runs the full test on each control. A reachable one costs ten live hit tests, one at its centre
// and nine for the partial cover, so this is best not called more often than needed.
std::vector<engine::Selectable*> ScreenAudit::ReachableControls(const UiSnapshot& ui) const {
    std::vector<engine::Selectable*> out;
    for (engine::Selectable* control : ControlsOf(ui))
        if (ReachOf(*control, ui).result == Reach::Result::Reachable) out.push_back(control);
    return out;
}

void ScreenAudit::CheckControls(const std::string& screen, const UiSnapshot& ui,
                                std::vector<Finding>& out) const {
    using R = Reach::Result;
    for (engine::Selectable* control : ControlsOf(ui)) {
        const engine::GameObject* go = control->gameObject();
        const Reach reach = ReachOf(*control, ui);
        const UiItem* own = ui.Find(go);
        const Rect box = UiSnapshot::ScreenBox(go);
        // The snapshot item gives the answer when the control has a graphic of its own; otherwise
        // its plain box is compared with the screen.
        const bool leaves =
            own ? own->LeavesScreen(box, ui.screen(), kEdgeSlack) : !Inside(box, ui.screen(), kEdgeSlack);
        switch (reach.result) {
            case R::Reachable:
                // A control that takes taps can still be at fault. Sticking out of the screen goes
                // before partial cover, and only one of the two is reported.
                if (leaves)
                    Add(out, screen, go, FindingKind::Unreachable, "lies partly off the screen");
                else if (reach.partlyUnder != nullptr)
                    Add(out, screen, go, FindingKind::Unreachable,
                        "is partly covered by " + UiSnapshot::PathOf(reach.partlyUnder) +
                            ", another panel's");
                break;
            case R::Blocked:
                // Once for the canvas: every control on it is out of reach alike.
                Add(out, screen, reach.blocked, FindingKind::Unreachable, reach.why);
                break;
            case R::Covered:
                // Below a layer over most of the screen (a popup's dimmer, a full-screen panel) everything
                // waits for that layer: no fault.
                if (reach.cover == nullptr || !ui.IsScreenLayer(*reach.cover))
                    Add(out, screen, go, FindingKind::Unreachable, reach.why);
                break;
            case R::OffScreen:
                if (leaves) Add(out, screen, go, FindingKind::Unreachable, reach.why);
                break;
            case R::NoTarget:
                Add(out, screen, go, FindingKind::Unreachable, reach.why);
                break;
            // These four are ordinary states, such as a greyed-out button or a list row scrolled
            // away, and give no finding. IsReachable still tells its caller the reason.
            case R::NotInteractable:
            case R::NotDrawn:
            case R::Hidden:
            case R::ScrolledOut:
                break;
        }
    }
}

void ScreenAudit::CheckLabelOverlap(const std::string& screen, const UiSnapshot& ui,
                                    std::vector<Finding>& out) const {
    struct Seen {
        const UiItem* item;
        const engine::Label* label;
        Rect text;
    };
    std::vector<Seen> labels;
    for (const UiItem& item : ui.items())
        if (const engine::Label* label = AsLabel(item); label && item.seen()) {
            // Only the visible part of the glyphs can clash, so the text box is cut to what shows
            // of the label, and labels with nothing left are dropped.
            const Rect text = UiSnapshot::Intersect(TextBox(*label, item.box), item.shown);
            if (text.width > 0.0f && text.height > 0.0f) labels.push_back({&item, label, text});
        }
    // Looks in one direction only, from the label that carries the declaration, so it is asked
    // both ways round below. A declared object stands for everything under it.
    const auto declared = [](const engine::GameObject* a, const engine::GameObject* b) {
        if (const auto* overlay = a->GetComponent<OverlaidLabel>())
            for (const auto& other : overlay->others)
                if (IsUnder(b, other.Get())) return true;
        return false;
    };
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Seen& lower = labels[i];
            const Seen& upper = labels[j];
            const engine::GameObject* a = lower.item->object;
            const engine::GameObject* b = upper.item->object;
            // Labels with the same parent are taken as laid out together and are not compared.
            if (a->transform()->parent() == b->transform()->parent()) continue;
            const Rect both = UiSnapshot::Intersect(lower.text, upper.text);
            if (both.width < kOverlapPixels || both.height < kOverlapPixels) continue;
            // Measured against the smaller text, so a short label buried in a long one still
            // counts. With a smaller box of 100 by 20, the limit is 200 square pixels: an overlap
            // of 30 by 10 is reported, one of 15 by 10 is not.
            const float smaller =
                std::min(lower.text.width * lower.text.height, upper.text.width * upper.text.height);
            if (both.width * both.height <= kOverlapShare * smaller) continue;
            // A layer drawn between the two parts them, as when a popup's text lies above that of
            // the screen beneath it.
            if (ui.LayerBetween(lower.item->order, upper.item->order)) continue;
            if (declared(a, b) || declared(b, a)) continue;
            Add(out, screen, b, FindingKind::LabelOverlap,
                Quote(upper.label->visibleText()) + " lies over " + Quote(lower.label->visibleText()) + " (" +
                    UiSnapshot::PathOf(a) + ")");
        }
}

// Empty means seen. Otherwise the result is the end of a sentence that the caller begins with the
// object's name. CheckWorld compares the text "is gone" literally, so the two have to change
// together.
std::string ScreenAudit::WorldProblem(const engine::GameObject* object, const UiSnapshot& ui) {
    if (object == nullptr || object->IsDestroying()) return "is gone";
    if (!object->activeInHierarchy()) return "is not active";
    // What draws it: its renderers, or (a goal frame, drawn from its colliders) its colliders.
    std::vector<const engine::Component*> parts;
    for (const engine::Renderer* r : object->GetComponentsInChildren<engine::Renderer>())
        if (r->isActiveAndEnabled()) parts.push_back(r);
    if (parts.empty())
        for (const engine::Collider* c : object->GetComponentsInChildren<engine::Collider>())
            if (c->isActiveAndEnabled()) parts.push_back(c);
    if (parts.empty()) return "draws nothing";
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return "is filmed by no camera";
    // The object is judged by one point, the mean of its parts' positions: parts at x 0, 3 and 6
    // give 3. Their sizes play no role, so an object whose middle is in view passes even if its
    // edges are not.
    engine::Vector3 centre;
    bool layerSeen = false;
    for (const engine::Component* part : parts) {
        centre = centre + part->transform()->position();
        // One part on a layer the camera draws is enough.
        layerSeen = layerSeen || camera->Sees(*part->gameObject());
    }
    centre = centre / static_cast<float>(parts.size());
    if (!layerSeen) return "is on a layer the camera does not draw";
    const engine::Vector3 p = camera->WorldToScreenPoint(centre);
    // Tested before x and y, because a point behind the camera can still project to coordinates
    // inside the view.
    if (p.z <= camera->nearClipPlane()) return "is behind the camera";
    const Rect view(0.0f, 0.0f, static_cast<float>(camera->pixelWidth()),
                    static_cast<float>(camera->pixelHeight()));
    if (!view.Contains(Vector2(p.x, p.y)))
        return "lies outside the camera's view (at " + Px(p.x) + ", " + Px(p.y) + ")";
    if (const UiItem* cover = ui.OpaqueCoverAt({p.x, p.y}))
        return "is covered by " + UiSnapshot::PathOf(cover->object);
    return {};
}

// Collects the declarations without asking whether they hold at present; CheckWorld does that
// through Applies().
std::vector<const WorldInSight*> ScreenAudit::DeclaredSights() {
    std::vector<const WorldInSight*> sights;
    for (engine::GameObject* root : LoadedRoots())
        for (const WorldInSight* sight : root->GetComponentsInChildren<WorldInSight>(true))
            sights.push_back(sight);
    return sights;
}

void ScreenAudit::CheckWorld(const std::string& screen, const UiSnapshot& ui,
                             std::vector<Finding>& out) const {
    for (const WorldInSight* sight : DeclaredSights()) {
        if (!sight->Applies()) continue;
        const std::string by = UiSnapshot::PathOf(sight->gameObject());
        for (const WorldInSight::Entry& entry : sight->entries) {
            const engine::GameObject* object = entry.object.Get();
            const std::string problem = WorldProblem(object, ui);
            if (problem.empty()) continue;
            // A missing object has no path to report, so the finding is put on the object that
            // declares the need.
            Add(out, screen, problem == "is gone" ? sight->gameObject() : object, FindingKind::WorldHidden,
                "the " + entry.what + " (needed by " + by + ") " + problem);
        }
    }
}

void ScreenAudit::CheckSprites(const std::string& screen, const UiSnapshot& ui,
                               std::vector<Finding>& out) const {
    // Names of the textures that cameras render into. They are gathered at most once a run, at the
    // first raw image with a texture, because that means walking every loaded scene.
    std::set<std::string> cameraPictures;
    bool picturesRead = false;
    for (const UiItem& item : ui.items()) {
        if (!item.seen()) continue;
        // Excuses only an image without a sprite or picture; an id that is set but unknown is
        // reported on a plain shape as well.
        const bool plain = item.object->GetComponent<PlainShapeImage>() != nullptr;
        if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
            const std::string& id = image->overrideSprite().id;
            if (id.empty()) {
                if (!plain)
                    Add(out, screen, item.object, FindingKind::Sprite,
                        "draws no sprite (a flat quad) and is not declared a plain shape");
            } else if (!sprites_.Knows(id)) {
                Add(out, screen, item.object, FindingKind::Sprite,
                    "sprite '" + id + "' is unknown to the sprite table (drawn as a flat quad)");
            } else if (sprites_.IsBuildingBlock(id) && NamedAsIcon(item.object->name())) {
                Add(out, screen, item.object, FindingKind::Sprite,
                    "is an icon but draws the plain '" + id + "'");
            }
        } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(item.graphic)) {
            const std::string& id = raw->texture();
            if (id.empty()) {
                if (!plain)
                    Add(out, screen, item.object, FindingKind::Sprite,
                        "shows no picture (a flat quad) and is not declared a plain shape");
                continue;
            }
            if (!picturesRead) {
                picturesRead = true;
                for (engine::GameObject* root : LoadedRoots())
                    for (const engine::Camera* c : root->GetComponentsInChildren<engine::Camera>(true))
                        if (c->targetTexture()) cameraPictures.insert(c->targetTexture()->name());
            }
            // A raw image may show a camera's texture or a file, so it is at fault only when
            // neither source has the name.
            if (!cameraPictures.count(id) && !sprites_.Knows(id))
                Add(out, screen, item.object, FindingKind::Sprite,
                    "picture '" + id + "' is neither a camera's nor a file (drawn as a flat quad)");
        } else if (const engine::Label* label = AsLabel(item)) {
            for (const engine::TextRun& run : label->parsed().runs) {
                if (run.kind != engine::TextRun::Kind::Sprite) continue;
                // A sprite given by name needs only to exist. One given by index is also checked
                // for meaning below, since a wrong number still draws something.
                if (!run.spriteName.empty()) {
                    if (!sprites_.Knows(run.spriteName))
                        Add(out, screen, item.object, FindingKind::Sprite,
                            "inline sprite '" + run.spriteName + "' is unknown to the sprite table");
                    continue;
                }
                // Two paths from the index have to meet: the sprite it draws, and the sprite that
                // its meaning calls for. If the index draws 'gem' but stands for coins, whose
                // sprite is 'coin', the third test reports it. The tests run from the most basic
                // gap upwards, and the first that holds gives the reason.
                const int index = run.spriteIndex;
                const std::string n = std::to_string(index);
                const std::string drawn = sprites_.InlineSprite(index);
                const std::string meaning = sprites_.MeaningOf(index);
                const std::string wanted = sprites_.SpriteFor(meaning);
                std::string why;
                if (drawn.empty())
                    why = "inline sprite " + n + " is not in the sprite table's inline list";
                else if (meaning.empty())
                    why = "inline sprite " + n + " ('" + drawn + "') has no meaning in the meaning table";
                else if (drawn != wanted)
                    why = "inline sprite " + n + " stands for " + meaning + " but draws '" + drawn +
                          "' (want '" + wanted + "')";
                else if (!sprites_.Knows(drawn))
                    why = "inline sprite " + n + " (" + meaning + ") draws '" + drawn +
                          "', which the sprite table lacks";
                if (!why.empty()) {
                    Add(out, screen, item.object, FindingKind::Sprite,
                        why + " in " + Quote(label->visibleText()));
                    // The first faulty index ends the search in this label; faulty names, above,
                    // let it go on.
                    break;
                }
            }
        }
    }
}

void ScreenAudit::CheckEmptyContent(const std::string& screen, const UiSnapshot& ui,
                                    std::vector<Finding>& out) const {
    struct Part {
        Rect box;
        const engine::Label* label;  // null for an image
    };
    for (const UiItem& tile : ui.items()) {
        // Any seen graphic that is neither text nor a layer over most of the screen may be a tile;
        // size and contents decide the rest.
        if (!tile.seen() || AsLabel(tile) != nullptr || ui.IsScreenLayer(tile)) continue;
        const Rect box = tile.shown;
        if (box.height < kMinTileHeight || box.width < kMinTileWidth) continue;
        // What the tile holds: seen graphics below it, other than backdrops over most of it.
        std::vector<Part> parts;
        for (const UiItem& item : ui.items()) {
            // Skips the tile itself and whatever is drawn before it.
            if (item.order <= tile.order || !item.seen() || !IsUnder(item.object, tile.object)) continue;
            const engine::Label* label = AsLabel(item);
            // A label counts with its glyphs, not its rectangle, or one short word in a tall
            // rectangle would seem to fill the tile.
            const Rect shown = UiSnapshot::Intersect(label ? TextBox(*label, item.box) : item.shown, box);
            // In a tile of 200 by 300, an image showing 48000 square pixels or more is backdrop
            // and fills nothing. Labels are exempt from this.
            if (!label && shown.width * shown.height >= kBackdropShare * box.width * box.height) continue;
            if (shown.height > 0.0f) parts.push_back({shown, label});
        }
        // A heading is the topmost text, a caption in the top part of the tile; a price (or a name) the
        // lowest text, in the bottom part.
        const Part* heading = nullptr;
        // With a single text in the tile, this and the heading are the same part; its position
        // then decides which of the two tests below applies.
        const Part* price = nullptr;
        for (const Part& part : parts) {
            if (part.label == nullptr) continue;
            if (!heading || part.box.yMax() > heading->box.yMax()) heading = &part;
            if (!price || part.box.yMin() < price->box.yMin()) price = &part;
        }
        // Without text there is no heading or price to measure from, so purely pictorial tiles are
        // left alone.
        if (heading == nullptr) continue;
        const float edge = kEdgeShare * box.height;
        // Height of the free space directly below `to`. Parts reaching above `to` lie beside the
        // heading and are ignored, with half a pixel allowed for touching edges. In a tile from 0
        // to 300 with its heading's lower edge at 260 and a picture's top at 100, the band is 160,
        // or 53%, which is reported.
        const auto emptyBand = [&](float from, float to) {
            float lowest = from;  // the band runs from `to` down to the first part met
            for (const Part& part : parts)
                if (part.box.yMax() <= to + 0.5f && part.box.yMax() > lowest) lowest = part.box.yMax();
            return to - lowest;
        };
        std::string what;
        float band = 0.0f;
        // Headings are captions (upper case); a sentence at the top is a message, whole in itself.
        if (heading->box.center().y >= box.yMax() - edge && IsCaption(heading->label->visibleText())) {
            band = emptyBand(box.yMin(), heading->box.yMin());
            what = "heading";
        }
        // Tried only when the heading gave no large enough gap, so a tile gets one finding at
        // most. The lowest text has to be centred in the bottom 40%: below 120 in a tile from 0 to
        // 300.
        if (band < kEmptyBandShare * box.height && price->box.center().y <= box.yMin() + edge) {
            // Above the price: the first part met going up.
            float highest = box.yMax();
            // The mirror image of emptyBand: parts that begin below the price's top edge are
            // ignored, and if nothing lies above it, the band runs to the top of the tile.
            for (const Part& part : parts)
                if (part.box.yMin() >= price->box.yMax() - 0.5f && part.box.yMin() < highest)
                    highest = part.box.yMin();
            band = highest - price->box.yMax();
            what = "price";
            // The report below quotes `heading`, so it is pointed at the text that the gap was
            // measured from.
            heading = price;
        }
        if (band >= kEmptyBandShare * box.height)
            Add(out, screen, tile.object, FindingKind::EmptyContent,
                (what == "price" ? "nothing above its bottom text " : "nothing under its heading ") +
                    Quote(heading->label->visibleText()) + " (" + Px(100.0f * band / box.height) +
                    "% of its height empty)");
    }
}
