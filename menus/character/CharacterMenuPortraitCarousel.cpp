/*
 * Builds a strip of portrait tiles from a list of character ids and keeps track of the selected
 * one. LoadCharacters creates the tiles at once, then leaves scrolling, measuring and portrait
 * loading to routines that start working a frame later. ItemsLoaded turns true when the scroll
 * position and widths are set, so it marks the point from which the measurements can be used.
 * Clicks and StepCharacter both go through OnItemClick and notify listeners, while SelectCharacter
 * changes the selection silently.
 */
#include "menus/character/CharacterMenuPortraitCarousel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "menus/bars/NotificationDotsManager.h"
#include "online/session/AzureOnlineManager.h"

// Gives no index when there is no dots manager, no new character, or the new character is not in
// this list.
std::optional<std::size_t> CharacterMenuPortraitCarousel::NewlyUnlockedIndex(
    const std::vector<std::string>& list) {
    const NotificationDotsManager* dots = NotificationDotsManager::instance();
    const std::optional<std::string> id = dots ? dots->GetFirstNewUnlockedCharacter() : std::nullopt;
    if (!id || id->empty()) return std::nullopt;
    const auto it = std::find(list.begin(), list.end(), *id);
    if (it == list.end()) return std::nullopt;
    return static_cast<std::size_t>(it - list.begin());
}

void CharacterMenuPortraitCarousel::LoadCharacters(const std::vector<std::string>& list,
                                                   const std::string& selectedId) {
    ItemsLoaded = false;
    // Also stops the routines of an earlier load, which would otherwise go on to work with the new
    // tiles and report them loaded too early.
    ClearItems();
    // Set before the container is checked, so Reload accepts the carousel even if no tile could be
    // created.
    everLoaded_ = true;
    engine::Transform* parent = container.Get();
    if (parent == nullptr) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* go = engine::Templates::Instantiate(itemPrefab, parent);
        Item* tile = go ? go->GetComponent<Item>() : nullptr;
        if (tile == nullptr) {
            engine::Log::Error("CharacterMenuPortraitCarousel: no portrait template " + itemPrefab);
            // Leaves without starting the routines, so ItemsLoaded stays false.
            return;
        }
        // Stays null for an empty list entry and for a character the profile has no save for; such
        // entries still get a tile, which keeps tile and list positions equal.
        const Item::CharacterSave* save = nullptr;
        if (profile && !list[i].empty()) {
            const auto& saves = profile->charactersProfile.charactersDict;
            if (auto it = saves.find(list[i]); it != saves.end()) save = &it->second;
        }
        // The tile's click callback holds a Ref, so a click after the carousel is destroyed does
        // nothing.
        engine::Ref<CharacterMenuPortraitCarousel> self(this);
        tile->Init(
            save,
            [self](Item* clicked) {
                if (CharacterMenuPortraitCarousel* carousel = self.Get()) carousel->OnItemClick(clicked);
            },
            "carousel_index_" + std::to_string(i));
        items.emplace_back(tile);
        if (!selectedId.empty() && list[i] == selectedId) index = i;
    }
    const std::optional<std::size_t> newIndex = NewlyUnlockedIndex(list);
    // A newly unlocked character takes precedence over the selected one as the place to scroll to.
    if (newIndex) index = newIndex;
    StartRoutine(FinishLoading(index, newIndex ? list[*newIndex] : std::string()));
    StartRoutine(LoadPortraits());
}

// The id is taken by value because the routine resumes after LoadCharacters has returned, when the
// caller's list may no longer exist.
engine::Routine CharacterMenuPortraitCarousel::FinishLoading(std::optional<std::size_t> index,
                                                             std::string newCharacterId) {
    co_await engine::NextFrame{};
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        // Fewer than two tiles would make the divisor below zero, so they go to the start. With
        // seven tiles, index 3 gives 3 / 6 = 0.5, the middle of the strip.
        const bool atStart = !index || items.size() < 2;
        scroll->SetHorizontalNormalizedPosition(
            atStart ? 0.0f : static_cast<float>(*index) / static_cast<float>(items.size() - 1));
    }
    if (const engine::RectTransform* view = viewportRectTransform.Get()) viewportWidth = view->rect().width;
    if (const engine::RectTransform* content = contentRectTransform.Get())
        contentWidth = content->rect().width;
    ItemsLoaded = true;
    co_await engine::NextFrame{};
    OnSnappedToItem(newCharacterId);
}

engine::Routine CharacterMenuPortraitCarousel::LoadPortraits() {
    co_await engine::NextFrame{};
    for (auto& item : items)
        if (Item* tile = item.Get()) tile->LoadCharacterPortrait(true);
}

void CharacterMenuPortraitCarousel::ClearItems() {
    StopAllRoutines();
    // Counts down from the last child, so the indices still to come stay valid even if a destroyed
    // child leaves the parent at once.
    if (engine::Transform* parent = container.Get())
        for (int i = parent->childCount(); i-- > 0;) engine::Destroy(parent->GetChild(i)->gameObject());
    items.clear();
    selected = nullptr;
}

void CharacterMenuPortraitCarousel::OnItemClick(Item* item) {
    selected = item;
    OnItemSelected.NotifyAction(item);
}

void CharacterMenuPortraitCarousel::TryToCenterScrollPositionX(float x) {
    // Content no wider than the viewport has nothing to scroll. Both widths come from
    // FinishLoading.
    if (viewportWidth >= contentWidth) return;
    if (engine::ScrollRect* scroll = scrollRect.Get())
        scroll->SetHorizontalNormalizedPosition(std::clamp(x, 0.0f, 1.0f));
}

void CharacterMenuPortraitCarousel::OnSnappedToItem(const std::string& characterId) {
    for (auto& item : items)
        if (Item* tile = item.Get(); tile && tile->myCharacter && tile->myCharacter->charId == characterId)
            tile->AfterSnappedToItem();
}

// An id that no tile carries leaves the previous selection in place; if several tiles carry it,
// the last one wins.
void CharacterMenuPortraitCarousel::SelectCharacter(const std::string& characterId) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item* tile = items[i].Get();
        if (tile && tile->myCharacter && tile->myCharacter->charId == characterId) {
            selected = tile;
            selectedCharIndex = static_cast<std::int32_t>(i);
        }
    }
}

void CharacterMenuPortraitCarousel::StepCharacter(int step) {
    const auto n = static_cast<std::int32_t>(items.size());
    // Without a single character the loop below would never end, and an empty strip would make it
    // divide by zero.
    const bool anyCharacter = std::any_of(items.begin(), items.end(), [](const engine::Ref<Item>& item) {
        return item.Get() && item.Get()->myCharacter.has_value();
    });
    if (!anyCharacter) return;
    std::int32_t index = selectedCharIndex;
    do {
        // Adding n before the second remainder keeps the index from going negative: with five
        // tiles, stepping -1 from 0 gives -1, then 4. A step of 1 or -1 passes through every
        // index, so the loop is sure to reach a character, possibly the one it started from.
        index = ((index + step) % n + n) % n;
    } while (!(items[index].Get() && items[index].Get()->myCharacter));
    selectedCharIndex = index;
    OnItemClick(items[index].Get());
}

void CharacterMenuPortraitCarousel::Reload() {
    if (!everLoaded_) {
        engine::Log::Error("Use LoadCharacters(List<string>)!");
        return;
    }
    // Refreshes the existing tiles in place; tiles are neither added nor removed, and selection
    // and scroll position are not touched here.
    for (auto& item : items)
        if (Item* tile = item.Get()) tile->Reload();
}
