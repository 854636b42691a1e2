/*
 * Builds the career strip with the highest milestone on top, scrolls it to the player's place and
 * widens the left columns on request. Init clears and rebuilds; InAnimationFinished scrolls and
 * then lets Update move the columns. LoadCareer and ArenaPosition must add up heights in the same
 * way, or scrolls miss their arena. Update pairs arenaPanels and arenaUnlocks by index, which
 * holds while each milestone yields both a section and a column. Callbacks that may run later hold
 * a Ref and check it, since the panel can be gone by then.
 */
#include "menus/career/CareerUIPanel.h"

#include <algorithm>

#include "engine/core/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/ui/UIInputBlocker.h"
#include "menus/home/MainMenuUIContainer.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

using Online::Server::Models::CareerMilestoneDefinition;

namespace {

// Takes a snapshot, so a caller can destroy the children while walking the list. A null parent
// gives an empty list.
std::vector<engine::Ref<engine::GameObject>> ChildrenOf(engine::Transform* parent) {
    std::vector<engine::Ref<engine::GameObject>> children;
    if (parent != nullptr)
        for (engine::Transform* child : parent->children()) children.emplace_back(child->gameObject());
    return children;
}

}  // namespace

void CareerUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    // Has to come before LoadCareer, which only appends to the lists emptied here.
    ClearItems();
    LoadCareer();
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

void CareerUIPanel::Reset() {
    // The anchors go back while arenaPanels still lists the sections; after ClearItems there would
    // be none left to reach.
    UpdateAnchors(0.0f);
    ClearItems();
    updateArenaPanels = false;
    leftPanelExpanded = false;
}

void CareerUIPanel::InAnimationFinished() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session ? session->GameProfile() : nullptr;
    const auto config = session ? session->GameConfig() : nullptr;
    const std::string current =
        ArenaProfileExtensions::GetCurrentCareerId(profile ? &profile->arenaProfile : nullptr, config.get());
    // The jump to the arena's bottom comes first, so the scroll to the current position starts
    // from there.
    GoToBottomOfArena(current, false);
    GoToCurrentPosition(current, true, [](CareerUIPanelArenaRewards* section) {
        if (section != nullptr) section->AnimateRatingBox();
    });
    // Until this is set, Update leaves the columns alone.
    updateArenaPanels = true;
}

void CareerUIPanel::LoadCareer() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto config = session ? session->GameConfig() : nullptr;
    if (!config || !config->arenasConfig) return;
    // These pointers lead into the config's dictionary, so they are used only in this call, while
    // config is held.
    std::vector<const CareerMilestoneDefinition*> sorted;
    for (const auto& [id, definition] : config->arenasConfig->careerMilestonesDefinitionsDict)
        sorted.push_back(&definition);
    // The strip is built from the top down, so orders 1, 2, 3 are laid out as 3, 2, 1. Equal
    // orders keep the dictionary's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->order > b->order; });

    engine::Transform* strip = arenaPanelContainer ? arenaPanelContainer->transform() : nullptr;
    // Serves as the running offset of the next piece. If the first section is 900 high and
    // fixedHeight is 200, that section loads at 0, its banner at 900 and the next section at 1100.
    totalHeight = 0.0f;
    for (const CareerMilestoneDefinition* definition : sorted) {
        engine::GameObject* go = engine::Templates::Instantiate(arenaPanelPrefab, strip);
        auto* section = go ? go->GetComponent<CareerUIPanelArenaRewards>() : nullptr;
        if (section != nullptr) {
            // The section keeps a pointer to this panel's own member, so it must not be used after
            // the panel is gone. It is set first, to be in place when LoadRewards runs.
            section->prefabs = &careerUiPanelPrefabs;
            arenaPanels.emplace_back(section);
            section->LoadRewards(*definition, totalHeight);
            // The height is read after LoadRewards, and a section that could not be made adds
            // none.
            totalHeight += section->currentHeight;
        }
        const std::string banner = careerUiPanelPrefabs.GetBannerPrefab(definition->careerId);
        engine::GameObject* bannerGo =
            banner.empty() ? nullptr : engine::Templates::Instantiate(banner, strip);
        if (auto* image = bannerGo ? bannerGo->GetComponent<CareerUIPanelArenaImage>() : nullptr) {
            image->LoadMilestone(*definition, totalHeight);
            images.emplace_back(image);
        }
        // Added even when the milestone has no banner, because ArenaPosition counts one
        // fixedHeight for each section it passes.
        totalHeight += CareerUIPanelArenaImage::fixedHeight;
    }
    // Banners draw over the rewards sections.
    for (const engine::Ref<CareerUIPanelArenaImage>& image : images)
        if (image) image->transform()->SetAsLastSibling();
    totalHeight += bottomMargin;
    if (engine::RectTransform* rect = arenaPanelContainer.Get())
        rect->SetSizeDelta({rect->sizeDelta().x, totalHeight});

    // The second pass needs the section heights from the first, since each column is given the
    // height of the section at its index, or 0 where there is none.
    engine::Transform* columns = arenaUnlocksContainer ? arenaUnlocksContainer->transform() : nullptr;
    std::size_t index = 0;
    for (const CareerMilestoneDefinition* definition : sorted) {
        const float height =
            index < arenaPanels.size() && arenaPanels[index] ? arenaPanels[index]->currentHeight : 0.0f;
        ++index;
        const std::string left = careerUiPanelPrefabs.GetLeftPanelPrefab(definition->careerId);
        engine::GameObject* go = left.empty() ? nullptr : engine::Templates::Instantiate(left, columns);
        auto* column = go ? go->GetComponent<CareerUIPanelArenaUnlocks>() : nullptr;
        if (column == nullptr) continue;
        column->LoadMilestoneDefinition(*definition, height);
        engine::Ref<CareerUIPanel> self(this);
        column->OnExpandUnlocks.Subscribe([self](const std::string& careerId) {
            if (CareerUIPanel* panel = self.Get()) panel->ExpandUnlocks(careerId);
        });
        arenaUnlocks.emplace_back(column);
    }
}

// Empties the lists at once, while the objects go at one of two paces: one a frame on the first
// call, all together on later ones.
void CareerUIPanel::ClearItems() {
    arenaPanels.clear();
    arenaUnlocks.clear();
    images.clear();
    if (engine::GameObject* overlay = expandedClickContainer.Get()) overlay->SetActive(false);
    // Stops a scroll that is still running, so it does not go on moving the content under the next
    // build.
    if (engine::RectTransform* content = scrollContent.Get()) engine::Tweens::Kill(content);
    engine::Transform* strip = arenaPanelContainer ? arenaPanelContainer->transform() : nullptr;
    engine::Transform* columns = arenaUnlocksContainer ? arenaUnlocksContainer->transform() : nullptr;
    if (clearStarted_) {
        // The first clear may still be working through its children. It is stopped, and what it
        // has not reached goes with everything else below.
        if (clearCoroutine.IsRunning()) StopRoutine(clearCoroutine);
        DestroyChildrenNow(strip);
        DestroyChildrenNow(columns);
        return;
    }
    // The first clear of the panel's life takes one child a frame; it destroys only what is there now, so
    // a build that follows stays.
    clearStarted_ = true;
    clearCoroutine = StartRoutine(ClearRoutine(ChildrenOf(strip), ChildrenOf(columns)));
}

// The parent is switched off while its children go and then gets its own earlier flag back, so a
// parent that was off stays off.
void CareerUIPanel::DestroyChildrenNow(engine::Transform* parent) {
    if (parent == nullptr) return;
    const bool wasActive = parent->gameObject()->activeSelf();
    parent->gameObject()->SetActive(false);
    for (const engine::Ref<engine::GameObject>& child : ChildrenOf(parent))
        if (child) engine::Destroy(child.Get());
    parent->gameObject()->SetActive(wasActive);
}

// The lists are taken by value because the coroutine lives on after ClearItems returns; references
// to the caller's temporaries would dangle at the first resume.
engine::Routine CareerUIPanel::ClearRoutine(std::vector<engine::Ref<engine::GameObject>> strip,
                                            std::vector<engine::Ref<engine::GameObject>> columns) {
    for (auto* list : {&strip, &columns}) {
        for (const engine::Ref<engine::GameObject>& child : *list) {
            // A child that was destroyed in the meantime is skipped and costs no frame.
            if (!child) continue;
            engine::Destroy(child.Get());
            co_await engine::NextFrame{};
        }
    }
}

float CareerUIPanel::CanvasHeight() const {
    const engine::RectTransform* rect =
        engine::RectTransform::Ensure(const_cast<CareerUIPanel*>(this)->gameObject());
    return rect->rect().height;
}

// Sums the heights above the wanted arena and adds an offset for the target. Take sections of 1000
// and 800, fixedHeight 200, bottomMargin 100 and a canvas of 600. For the second arena the sum is
// 1200; at a progress ratio of 0.25 the result is 1200 + 600 - 300 = 1500, and Bottom gives 1200 +
// 800 + 200 - 600 + 100 = 1700, exactly the end of the strip. An unknown id returns false and
// leaves both outputs untouched.
bool CareerUIPanel::ArenaPosition(const std::string& id, ScrollToArenaTarget target, float& position,
                                  CareerUIPanelArenaRewards*& section) const {
    float a = 0.0f;
    for (const engine::Ref<CareerUIPanelArenaRewards>& panel : arenaPanels) {
        CareerUIPanelArenaRewards* s = panel.Get();
        if (s == nullptr) continue;
        if (s->careerMilestoneDefinitionModel.careerId != id) {
            a += s->currentHeight + CareerUIPanelArenaImage::fixedHeight;
            continue;
        }
        switch (target) {
            case ScrollToArenaTarget::CurrentProgress:
                // Progress runs upwards: ratio 0 is the section's lower edge and 1 its upper edge.
                // Taking off half the canvas puts that point in the middle of the view.
                a += (1.0f - s->CurrentProgressRatio()) * s->currentHeight - CanvasHeight() * 0.5f;
                break;
            case ScrollToArenaTarget::Bottom:
                a += s->currentHeight + CareerUIPanelArenaImage::fixedHeight - CanvasHeight() + bottomMargin;
                break;
            case ScrollToArenaTarget::Top:
                a += topOffset;
                break;
        }
        // Never past either end of the strip.
        position = std::clamp(a, 0.0f, std::max(0.0f, totalHeight - CanvasHeight()));
        section = s;
        return true;
    }
    return false;
}

void CareerUIPanel::GoToArena(const std::string& id, ScrollToArenaTarget target, bool animated,
                              OnArena onComplete) {
    float position = 0.0f;
    CareerUIPanelArenaRewards* section = nullptr;
    // An unknown id scrolls nothing, but the callback still runs, with null. ExpandUnlocks ignores
    // its argument and so toggles the columns even then.
    if (!ArenaPosition(id, target, position, section)) {
        if (onComplete) onComplete(nullptr);
        return;
    }
    const bool current = target == ScrollToArenaTarget::CurrentProgress;
    // The section may be gone when the scroll ends; the callback then gets null instead of a stale
    // pointer.
    engine::Ref<CareerUIPanelArenaRewards> found(section);
    ScrollToPosition(position, animated, current ? 1.0f : 0.25f, current ? 0.25f : 0.0f,
                     [found, onComplete = std::move(onComplete)] {
                         if (onComplete) onComplete(found.Get());
                     });
}

void CareerUIPanel::ScrollToPosition(float target, bool animated, float duration, float delay,
                                     std::function<void()> onComplete) {
    engine::RectTransform* content = scrollContent.Get();
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        // The scroll view's own movement and any earlier tween would otherwise pull against the
        // new target.
        scroll->StopMovement();
        engine::Tweens::Kill(scroll);
    }
    if (content == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    engine::Tweens::Kill(content);
    // A jump takes effect at once, needs no input block and runs its callback before returning.
    if (!animated) {
        content->SetAnchoredPosition({content->anchoredPosition().x, target});
        if (onComplete) onComplete();
        return;
    }
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    engine::Ref<UIInputBlocker> blocker(menu ? menu->inputBlocker.Get() : nullptr);
    // Taken before the tween is made, so input is blocked during the delay as well. The panel is
    // the key here and has to be the same one when the block is released.
    if (UIInputBlocker* b = blocker.Get()) b->BlockInput(this);
    engine::Ref<CareerUIPanel> self(this);
    engine::UiTweens::AnchorPos(content, {content->anchoredPosition().x, target}, duration)
        .SetDelay(delay)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        })
        // A kill before the end (a reset, a new scroll) frees the input as the end does.
        .OnKill([blocker, self] {
            if (UIInputBlocker* b = blocker.Get(); b && self) b->UnblockInput(self.Get());
        });
}

void CareerUIPanel::Update() {
    if (!updateArenaPanels || arenaPanels.empty()) return;
    const engine::RectTransform* content = scrollContent.Get();
    if (content == nullptr) return;
    const float s = content->anchoredPosition().y;
    const float canvas = CanvasHeight();
    for (std::size_t i = 0; i < arenaPanels.size() && i < arenaUnlocks.size(); ++i) {
        CareerUIPanelArenaRewards* section = arenaPanels[i].Get();
        CareerUIPanelArenaUnlocks* column = arenaUnlocks[i].Get();
        if (section == nullptr || column == nullptr) continue;
        // With myOffset at -1200, p is 1200: at a scroll of 1000 the column's offset is -200, and
        // from 1200 on it stays 0.
        const float p = -section->myOffset;
        const engine::RectTransform* rect = engine::RectTransform::Ensure(section->gameObject());
        const float parentY = arenaPanelContainer ? arenaPanelContainer->anchoredPosition().y : 0.0f;
        const float v = parentY + rect->anchoredPosition().y;
        // With a canvas of 600 and a section 800 high, the section counts as in view while v lies
        // above -600 and below 810, which leaves a margin of 10 at the top.
        const bool inView = v > -canvas && v - section->currentHeight < 10.0f;
        column->SetOffset(std::min(0.0f, s - p), inView);
    }
}

void CareerUIPanel::ExpandUnlocks(const std::string& careerId) {
    engine::Ref<CareerUIPanel> self(this);
    // The columns change only once the scroll has ended, so the two movements do not overlap.
    GoToArena(careerId, ScrollToArenaTarget::Top, true, [self](CareerUIPanelArenaRewards*) {
        if (CareerUIPanel* panel = self.Get()) panel->ToggleLeftPanel();
    });
}

void CareerUIPanel::OnOverlayClick() {
    // A click during the animation is dropped, as it would turn the panel round halfway.
    if (expandAnimationRunning) return;
    if (engine::GameObject* overlay = expandedClickContainer.Get()) overlay->SetActive(false);
    ToggleLeftPanel();
}

// Works in two steps. The view being left, grid or list, is switched off before the width changes,
// and the other is switched on when the tween completes, so neither is laid out at a width in
// between.
void CareerUIPanel::ToggleLeftPanel() {
    const bool expanding = !leftPanelExpanded;
    for (const engine::Ref<CareerUIPanelArenaUnlocks>& column : arenaUnlocks) {
        if (!column) continue;
        if (expanding)
            column->ToggleGrid(false);
        else
            column->ToggleList(false);
    }
    // Flips at the start of the animation, so during it this already names the state being moved
    // to.
    leftPanelExpanded = expanding;
    if (engine::GameObject* overlay = expandedClickContainer.Get()) overlay->SetActive(expanding);
    expandAnimationRunning = true;
    engine::Ref<CareerUIPanel> self(this);
    // The tween reads its start from this value, so it has to be set before the tween is made.
    expandValue_ = expanding ? 0.0f : 1.0f;
    engine::Tweens::To([self] { return self ? self->expandValue_ : 0.0f; },
                       [self](float v) {
                           if (CareerUIPanel* panel = self.Get()) {
                               panel->expandValue_ = v;
                               panel->UpdateAnchors(v);
                           }
                       },
                       expanding ? 1.0f : 0.0f, expandDuration)
        .SetTarget(this)
        .OnComplete([self, expanding] {
            CareerUIPanel* panel = self.Get();
            if (panel == nullptr) return;
            // Cleared only on completion, which lets overlay clicks through again.
            panel->expandAnimationRunning = false;
            for (const engine::Ref<CareerUIPanelArenaUnlocks>& column : panel->arenaUnlocks) {
                if (!column) continue;
                if (expanding)
                    column->ToggleList(true);
                else
                    column->ToggleGrid(true);
            }
        });
}

// Moves the border between the columns and the rewards: u is 0.33 at t = 0 and 0.5 at t = 1. The
// rewards keep their width of 0.67, so they slide from 0.33 to 1.0 over to 0.5 to 1.17, past the
// parent's right edge, and are not squeezed. Values of t outside 0 to 1 are clamped.
void CareerUIPanel::UpdateAnchors(float t) {
    const float u = 0.33f + 0.17f * std::clamp(t, 0.0f, 1.0f);
    if (engine::RectTransform* columns = arenaUnlocksContainer.Get())
        columns->SetAnchorMax({u, columns->anchorMax().y});
    for (const engine::Ref<CareerUIPanelArenaRewards>& section : arenaPanels) {
        engine::RectTransform* expand = section ? section->expandContainer.Get() : nullptr;
        if (expand == nullptr) continue;
        expand->SetAnchorMin({u, expand->anchorMin().y});
        expand->SetAnchorMax({u + 0.67f, expand->anchorMax().y});
    }
}
