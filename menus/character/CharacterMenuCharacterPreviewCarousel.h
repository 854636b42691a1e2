#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/spine/CallbackGenerics.h"
#include "menus/character/CharacterMenuCharacterPreviewCarouselItem.h"
#include "menus/character/CharacterMenuCharacterUIPanelPopups.h"

// The wide carousel of character cards. It snaps to one card at a time once a swipe slows down, reports the
// card it settled on and the card whose equip button was tapped, and shows upgrade shortages.
class CharacterMenuCharacterPreviewCarousel : public engine::Behaviour {
public:
    using Item = CharacterMenuCharacterPreviewCarouselItem;

    static constexpr float minScrollVelocityX = 650.0f;
    static constexpr float snapSpeed = 0.4f;  // normalised units per second
    static constexpr float autoScrollDuration = 0.2f;

    // Scene data.
    engine::Ref<engine::ScrollRect> scrollRect;
    std::string itemPrefab;
    engine::Ref<engine::Transform> itemContainer;
    engine::Ref<CharacterMenuCharacterUIPanelPopups> popups;
    float itemWidth = 600.0f;
    float spacing = 40.0f;

    std::vector<engine::Ref<Item>> items;
    bool ItemsLoaded = false;

    GenericVoidDelegate<Item*> OnItemSelected;
    GenericVoidDelegate<Item*> OnSnappedToItem;

    // One card per list entry (an empty id is a coming-soon slot), opened on the selected id.
    void LoadCharacters(const std::vector<std::string>& list, const std::string& selectedId);
    void ClearItems();
    void ScrollTo(const std::string& carouselId, bool animated);
    void ScrollToClosest(float position);

    // Touch handlers.
    void OnPointerDown();
    void OnPointerUp();
    void OnDragStarted();
    void OnDragEnded();
    bool IsTouching() const { return isTouching_; }

    // Where a snap from position p among n cards goes: the nearer end of the segment holding p (a tie goes
    // to the left card); none with fewer than two cards or outside 0..1.
    static std::optional<float> SnapTarget(float position, std::size_t count);
    // The card a snap that ended at p reports: p × (n − 1) rounded, halves to even.
    static std::size_t SnappedIndex(float position, std::size_t count);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnItemEquiped(Item* card);
    void OnItemInvalidUpgrade(bool notEnoughCoins, std::int32_t amount);
    void OnScrollToClosestFinished();
    float Position() const;
    void SetPosition(float position);
    void KillTweens();
    bool isDragging_ = false;
    bool isTouching_ = false;
};
