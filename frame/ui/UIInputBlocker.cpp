/*
 * Counts blocks per source id and switches the touch layer and the raycasters to match. BlockInput
 * and UnblockInput only edit the list and set changed; LateUpdate drops dead sources, then applies
 * the result if anything changed.
 */
#include "frame/ui/UIInputBlocker.h"

#include <algorithm>

void UIInputBlocker::Awake() {
    // A block taken before this point is not lost: changed stays set, so the next LateUpdate
    // applies it.
    Apply(false);
}

void UIInputBlocker::BlockInput(const engine::Component* source) {
    if (source == nullptr) return;
    const engine::ObjectId id = source->GetInstanceId();
    for (auto& [key, count] : blockers) {
        if (key == id) {
            ++count;
            changed = true;
            return;
        }
    }
    blockers.emplace_back(id, 1);
    changed = true;
}

void UIInputBlocker::UnblockInput(const engine::Component* source) {
    if (source == nullptr) return;
    const engine::ObjectId id = source->GetInstanceId();
    auto it =
        std::find_if(blockers.begin(), blockers.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == blockers.end()) return;
    // Two blocks by one source need two unblocks: 2 drops to 1 and stays, 1 drops to 0 and is
    // erased. Entries therefore count at least 1, which lets LateUpdate test only for an empty
    // list.
    if (--it->second <= 0) blockers.erase(it);
    changed = true;
}

int UIInputBlocker::GetBlockCount(const engine::Component* source) const {
    if (source == nullptr) return 0;
    const engine::ObjectId id = source->GetInstanceId();
    // A destroyed source can stay listed until the next LateUpdate, so it is filtered here.
    for (const auto& [key, count] : blockers)
        if (key == id && engine::IsAlive(key)) return count;
    return 0;
}

int UIInputBlocker::BlockingSourceCount() const {
    return static_cast<int>(std::count_if(blockers.begin(), blockers.end(),
                                          [](const auto& entry) { return engine::IsAlive(entry.first); }));
}

void UIInputBlocker::DropDeadSources() {
    const auto before = blockers.size();
    std::erase_if(blockers, [](const auto& entry) { return !engine::IsAlive(entry.first); });
    if (blockers.size() != before) changed = true;
}

void UIInputBlocker::LateUpdate() {
    DropDeadSources();
    if (!changed) return;
    changed = false;
    Apply(!blockers.empty());
}

void UIInputBlocker::Apply(bool blocked) {
    isBlocked_ = blocked;
    if (engine::GameObject* layer = blocker.Get(); layer && layer->activeSelf() != blocked)
        layer->SetActive(blocked);
    // Raycasters run opposite to the layer: one whose enabled state equals blocked is in the wrong
    // state.
    for (const auto& ref : raycasters)
        if (engine::GraphicRaycaster* raycaster = ref.Get(); raycaster && raycaster->enabled() == blocked)
            raycaster->SetEnabled(!blocked);
}
