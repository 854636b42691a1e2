/*
 * Fills the label once, at Start, from one text source shared by all instances. A source set after
 * that does not reach labels already filled.
 */
#include "frame/ui/ShowUserId.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace {

std::function<std::string()>& Source() {
    static std::function<std::string()> source;
    return source;
}

}  // namespace

void ShowUserId::SetTextSource(std::function<std::string()> source) {
    Source() = std::move(source);
}

void ShowUserId::Start() {
    auto* label = gameObject()->GetComponent<engine::Label>();
    if (!label) return;
    label->SetText(Source() ? Source()() : std::string());
}
