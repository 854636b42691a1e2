/*
 * Keeps lists of weak references to canvases, layout groups and dirty layout roots, and works
 * through them once per frame from a render-phase hook. The frame's work runs in a fixed order:
 * root rectangles first, since layouts depend on them, then the layouts, then the positions below
 * each root canvas. Changed groups are marked dirty, and the marked roots are rebuilt in passes,
 * parents first. Objects may be destroyed at any time, so references are pruned or tested before
 * use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Counts the parents above t, so a scene root has depth 0; t itself must not be null.
int Depth(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Position of an object in the loaded scenes: scene, then sibling indices from the root down.
std::vector<int> HierarchyPath(const Runtime& runtime, const GameObject* go) {
    // Collected from the object upwards and reversed at the end. The third child of the first root
    // in scene 1 is gathered as 2, 0, 1 and returned as {1, 0, 2}.
    std::vector<int> path;
    for (const Transform* t = go->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    int sceneIndex = 0;
    const auto& scenes = runtime.scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i]->handle == go->scene().handle()) sceneIndex = static_cast<int>(i);
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

template <class T>
void Prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

UiSystem::UiSystem() : runtime_(Runtime::Require()) {
    hook_ = runtime_.AddPhaseHook(FramePhase::Render, [this] { UpdateCanvases(); });
}

UiSystem::~UiSystem() {
    // The hook's lambda holds this object's address, so it must not outlive the object.
    runtime_.RemovePhaseHook(hook_);
}

UiSystem* UiSystem::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->Service<UiSystem>() : nullptr;
}

UiSystem& UiSystem::Require() {
    return Runtime::Require().Service<UiSystem>();
}

void UiSystem::RegisterCanvas(Canvas* canvas) {
    Prune(canvases_);
    Ref<Canvas> ref(canvas);
    // Registering a canvas twice leaves one entry. The list is in order of registration, which
    // says nothing about drawing order.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    Ref<Canvas> ref(canvas);
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r == ref || !r; });
}

std::vector<Canvas*> UiSystem::RootCanvasesInOrder() const {
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        entries.push_back({c, HierarchyPath(runtime_, c->gameObject())});
    }
    // Sorting order decides first; equal orders compare paths element by element. {0, 1} comes
    // before {0, 3}, and a parent before its own child, because a shorter path that begins a
    // longer one is the smaller.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

void UiSystem::WatchLayoutGroup(LayoutGroup* group) {
    Prune(groups_);
    Ref<LayoutGroup> ref(group);
    if (std::find(groups_.begin(), groups_.end(), ref) == groups_.end()) groups_.push_back(ref);
}

void UiSystem::UnwatchLayoutGroup(LayoutGroup* group) {
    Ref<LayoutGroup> ref(group);
    std::erase_if(groups_, [&](const Ref<LayoutGroup>& r) { return r == ref || !r; });
}

void UiSystem::MarkLayoutRootForRebuild(RectTransform* root) {
    Ref<RectTransform> ref(root);
    if (!ref) return;
    // One entry per root is enough, however many changes asked for it. During a rebuild pass the
    // mark lands in the emptied list and waits for the next pass.
    if (std::find(dirtyRoots_.begin(), dirtyRoots_.end(), ref) == dirtyRoots_.end())
        dirtyRoots_.push_back(ref);
}

void UiSystem::UpdateRootRects() {
    // Loops over a copy, so a canvas that registers or unregisters during the update cannot
    // invalidate the iteration.
    for (const Ref<Canvas>& ref : std::vector<Ref<Canvas>>(canvases_))
        if (Canvas* c = ref.Get(); c && c->isActiveAndEnabled()) c->UpdateRootRect();
}

void UiSystem::UpdateCanvases() {
    UpdateRootRects();
    RebuildLayouts();
    for (Canvas* c : RootCanvasesInOrder()) c->rectTransform()->ForceUpdateSubtree();
}

void UiSystem::RebuildLayouts() {
    // A call made from inside a rebuild returns at once; the roots it wanted are picked up by the
    // passes already running.
    if (rebuilding_) return;
    rebuilding_ = true;
    Prune(groups_);
    for (const Ref<LayoutGroup>& ref : std::vector<Ref<LayoutGroup>>(groups_))
        if (LayoutGroup* g = ref.Get(); g && g->isActiveAndEnabled() && g->LayoutInputsChanged())
            g->SetDirty();

    // A rebuild may mark more (a label resized by its parent); a few passes settle it.
    for (int pass = 0; pass < 4 && !dirtyRoots_.empty(); ++pass) {
        std::vector<Ref<RectTransform>> roots;
        // Takes the current batch and leaves the member empty, so new marks do not disturb the
        // loop over this batch.
        roots.swap(dirtyRoots_);
        // Must come before the sort, because Depth dereferences each root.
        Prune(roots);
        std::stable_sort(roots.begin(), roots.end(),
                         [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                             return Depth(a.Get()) < Depth(b.Get());
                         });
        // Each root is tested again here, since rebuilding an earlier one may have destroyed or
        // deactivated it.
        for (const Ref<RectTransform>& root : roots)
            if (RectTransform* rt = root.Get(); rt && rt->gameObject()->activeInHierarchy())
                LayoutRebuilder::Rebuild(rt);
    }
    // Marks left after the fourth pass are dropped, so layouts that keep marking each other cannot
    // hold up the frame.
    dirtyRoots_.clear();

    // Taken after the passes, so that sizes set by the rebuild itself become the baseline for the
    // next comparison.
    for (const Ref<LayoutGroup>& ref : groups_)
        if (LayoutGroup* g = ref.Get(); g && g->isActiveAndEnabled()) g->RememberLayoutInputs();
    rebuilding_ = false;
}

}  // namespace engine
