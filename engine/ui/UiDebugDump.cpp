/*
 * Walks object trees depth first and writes a text line for each object it meets that is active
 * and not being destroyed. Both entry points feed DumpObject, which appends to one shared string:
 * one starts from the root canvases of the running UI, bottom first, the other from a given
 * object. A line grows from left to right: indent and name, box, canvas, graphic, then controls.
 * Numbers pass through Num and shown texts through Quoted, which keeps lines short and a
 * multi-line label on one line.
 */
#include "engine/ui/UiDebugDump.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Two decimals at most, trailing zeros dropped, never locale-dependent.
std::string Num(float value) {
    if (value == 0.0f) value = 0.0f;  // no "-0"
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "?";
    std::string s(buffer, end);
    // 12.50 becomes "12.5" and 200.00 becomes "200". Infinity and NaN are written without a point,
    // so the trimming passes them by.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.001 is not zero at the top, but rounds to "-0.00" and is trimmed
    // to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

void DumpObject(const GameObject* go, int depth, std::string& out) {
    // The object's own flag is enough below the starting object: an inactive parent returns here
    // before its children are visited.
    if (!go->activeSelf() || go->IsDestroying()) return;
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += go->name();
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
        auto corners = rt->GetWorldCorners();
        // Starts from one corner and widens over all of them, so a rotated or mirrored rectangle
        // still gives a positive size: corners from (440,900) to (640,980) print as [440,900
        // 200x80].
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vector3& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        line += " [" + Num(minX) + "," + Num(minY) + " " + Num(maxX - minX) + "x" + Num(maxY - minY) + "]";
    }
    if (auto* canvas = go->GetComponent<Canvas>(); canvas && canvas->enabled())
        line += " canvas order=" + std::to_string(canvas->sortingOrder());
    if (auto* g = go->GetComponent<Graphic>(); g && g->enabled()) {
        line += " a=" + Num(g->effectiveAlpha());
        // A graphic of none of these kinds shows only its alpha.
        if (auto* image = dynamic_cast<Image*>(g)) {
            line += " image=" + Quoted(image->overrideSprite().id);
            if (image->type() == Image::Type::Filled) line += " fill=" + Num(image->fillAmount());
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            line += " texture=" + Quoted(raw->texture());
        } else if (auto* label = dynamic_cast<Label*>(g)) {
            line += " label=" + Quoted(label->visibleText());
        }
    }
    // Reads the control without a null check, so each use below comes after the component was
    // found.
    auto notInteractable = [](const Selectable* s) { return s->IsInteractable() ? "" : " disabled"; };
    if (auto* b = go->GetComponent<Button>(); b && b->enabled())
        line += std::string(" button") + notInteractable(b);
    if (auto* t = go->GetComponent<Toggle>(); t && t->enabled())
        line += std::string(" toggle=") + (t->isOn() ? "on" : "off") + notInteractable(t);
    if (auto* s = go->GetComponent<Slider>(); s && s->enabled())
        line += " slider=" + Num(s->value()) + notInteractable(s);
    if (auto* f = go->GetComponent<InputField>(); f && f->enabled())
        line += " input=" + Quoted(f->text()) + (f->isFocused() ? " focused" : "") + notInteractable(f);
    if (auto* sr = go->GetComponent<ScrollRect>(); sr && sr->enabled()) {
        Vector2 p = sr->normalizedPosition();
        line += " scroll=" + Num(p.x) + "," + Num(p.y);
    }
    out += line + "\n";
    for (Transform* child : go->transform()->children()) DumpObject(child->gameObject(), depth + 1, out);
}

}  // namespace

std::string UiDebugDump::Dump() {
    std::string out;
    if (UiSystem* ui = UiSystem::Current())
        for (Canvas* canvas : ui->RootCanvasesInOrder()) DumpObject(canvas->gameObject(), 0, out);
    return out;
}

// A null root gives an empty string; any other starts at depth 0, however deep it sits in its
// scene.
std::string UiDebugDump::Dump(const GameObject* root) {
    std::string out;
    if (root) DumpObject(root, 0, out);
    return out;
}

}  // namespace engine
