#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/spine/CallbackGenerics.h"
#include "menus/character/CharacterMenuPortraitCarouselItem.h"

// The character panel's narrow strip of portraits. It follows the card carousel, and a tap on a portrait
// asks the panel to scroll the cards there.
class CharacterMenuPortraitCarousel : public engine::Behaviour {
public:
    using Item = CharacterMenuPortraitCarouselItem;

    // Scene data.
    engine::Ref<engine::Transform> container;
    std::string itemPrefab;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> viewportRectTransform;
    engine::Ref<engine::RectTransform> contentRectTransform;

    // Runtime.
    engine::Ref<Item> selected;
    std::vector<engine::Ref<Item>> items;
    std::int32_t selectedCharIndex = 0;
    bool ItemsLoaded = false;
    float viewportWidth = 0.0f;
    float contentWidth = 0.0f;

    GenericVoidDelegate<Item*> OnItemSelected;

    void LoadCharacters(const std::vector<std::string>& list, const std::string& selectedId);
    void ClearItems();
    void OnItemClick(Item* item);
    void TryToCenterScrollPositionX(float x);
    void OnSnappedToItem(const std::string& characterId);
    void SelectCharacter(const std::string& characterId);
    void NextCharacter() { StepCharacter(1); }
    void PreviousCharacter() { StepCharacter(-1); }
    void Reload();

    // The list index of the first character the dots mark as newly unlocked; none when there is none or
    // it is not in the list. Both carousels open there.
    static std::optional<std::size_t> NewlyUnlockedIndex(const std::vector<std::string>& list);

private:
    engine::Routine FinishLoading(std::optional<std::size_t> index, std::string newCharacterId);
    engine::Routine LoadPortraits();
    void StepCharacter(int step);
    bool everLoaded_ = false;
};
