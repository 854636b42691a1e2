#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/character/CharacterMenuCharacterPreviewCarousel.h"
#include "menus/character/CharacterMenuPortraitCarousel.h"
#include "online/models/GameConfigRecords.h"

// The character panel: every configured character as a card in a carousel and as a portrait in a strip
// that moves with it, the active ones by rarity and the rest as coming-soon slots at the end; equipping a
// card makes it the loadout's character.
class CharacterMenuCharacterUIPanel : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<CharacterMenuCharacterPreviewCarousel> characterCarousel;
    engine::Ref<CharacterMenuPortraitCarousel> portraitCarousel;

    // The strip follows the cards only once the in-animation has ended.
    bool scrollPortraits = false;

    void InAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;

    void OnCharacterEquipped(CharacterMenuCharacterPreviewCarouselItem* card);
    void OnPreviewSnappedToItem(CharacterMenuCharacterPreviewCarouselItem* card);
    void OnPortraitClicked(CharacterMenuPortraitCarouselItem* tile);
    // The card carousel's scroll position changed.
    void OnCharacterCarouselValueChanged(engine::Vector2 position);

    // Active characters sorted by their rarity's order (stable: configuration order among equals; a rarity
    // the configuration lacks sorts last, logged), then one empty entry per inactive character.
    static std::vector<std::string> GetSortedCharacters(
        const Online::Server::Models::PublicGameConfig& config);

protected:
    void OnDestroy() override;
    // Watches the card carousel's position, which the scroll view reports to nobody.
    void Update() override;

private:
    void Unsubscribe();
    bool subscribed_ = false;
    float lastCarouselPosition_ = -1.0f;
};
