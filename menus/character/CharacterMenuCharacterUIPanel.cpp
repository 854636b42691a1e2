/*
 * Connects the large card carousel with the portrait strip and forwards equip choices to the
 * loadout. Init empties both and subscribes to their events, InAnimationFinished fills them from
 * the same sorted list, and Reset undoes both steps. A snapped card moves the strip, and a tapped
 * portrait scrolls the carousel. In between, Update watches the carousel's scroll position and
 * passes changes on, so the strip follows a swipe while it is happening.
 */
#include "menus/character/CharacterMenuCharacterUIPanel.h"

#include <algorithm>
#include <climits>
#include <map>

#include "engine/core/Log.h"
#include "frame/ui/BaseUIContainer.h"
#include "match/presentation/CharacterSelectionController.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::CharacterModel;

// Sorts the characters by the order number of their rarity and replaces those not active in the
// build with empty ids at the end. With A of order 2, B of order 1 and an inactive C, the result
// is B, A and one empty string.
std::vector<std::string> CharacterMenuCharacterUIPanel::GetSortedCharacters(
    const Online::Server::Models::PublicGameConfig& config) {
    std::map<std::string, std::int32_t> order;
    if (config.rarityConfig)
        for (const auto& [id, rarity] : config.rarityConfig->dict) order[id] = rarity.order;
    std::vector<const CharacterModel*> models;
    if (config.charactersConfig)
        for (const auto& [id, model] : config.charactersConfig->characterModelsDict) models.push_back(&model);
    const auto orderOf = [&](const CharacterModel* model) {
        auto it = order.find(model->rarityId);
        // INT_MAX puts a character with an unknown rarity behind the known ones instead of
        // dropping it.
        return it == order.end() ? INT_MAX : it->second;
    };
    for (const CharacterModel* model : models)
        if (!order.contains(model->rarityId))
            engine::Log::Warning("CharacterMenuCharacterUIPanel: unknown rarity " + model->rarityId + " of " +
                                 model->charId + ", listed last");
    // The stable sort keeps characters of equal order in the sequence in which the dictionary
    // listed them.
    std::stable_sort(models.begin(), models.end(), [&](const CharacterModel* a, const CharacterModel* b) {
        return orderOf(a) < orderOf(b);
    });
    std::vector<std::string> list;
    std::size_t comingSoon = 0;
    for (const CharacterModel* model : models) {
        if (model->activeInBuild)
            list.push_back(model->charId);
        else
            ++comingSoon;
    }
    // An empty id is the agreed mark for a coming-soon slot; the cards and the handlers below test
    // for it.
    list.insert(list.end(), comingSoon, std::string());
    return list;
}

void CharacterMenuCharacterUIPanel::Init(UIPanelOptionsPtr /*options*/) {
    // A repeated Init would otherwise register the same handlers again.
    Unsubscribe();
    if (CharacterMenuCharacterPreviewCarousel* carousel = characterCarousel.Get()) {
        carousel->ClearItems();
        carousel->OnItemSelected.Register<&CharacterMenuCharacterUIPanel::OnCharacterEquipped>(this);
        carousel->OnSnappedToItem.Register<&CharacterMenuCharacterUIPanel::OnPreviewSnappedToItem>(this);
        subscribed_ = true;
    }
    if (CharacterMenuPortraitCarousel* strip = portraitCarousel.Get()) {
        strip->ClearItems();
        strip->OnItemSelected.Register<&CharacterMenuCharacterUIPanel::OnPortraitClicked>(this);
        subscribed_ = true;
    }
    if (BaseUIContainer* container = BaseUIContainer::instance()) container->ClosePanel(UIPanel::BottomBar);
}

// Fills both carousels once the opening animation is over. Without a configuration or a carousel
// nothing is loaded and scrollPortraits stays as it was. Without a current loadout the selected id
// is empty, which matches no card.
void CharacterMenuCharacterUIPanel::InAnimationFinished() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto config = online ? online->GameConfig() : nullptr;
    CharacterMenuCharacterPreviewCarousel* carousel = characterCarousel.Get();
    if (config == nullptr || carousel == nullptr) return;
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadouts = host ? host->LoadoutManager() : nullptr;
    const auto loadout = loadouts ? loadouts->CurrentLoadout() : nullptr;
    const std::vector<std::string> list = GetSortedCharacters(*config);
    const std::string selected = loadout ? loadout->characterId : std::string();
    if (CharacterMenuPortraitCarousel* strip = portraitCarousel.Get()) strip->LoadCharacters(list, selected);
    carousel->LoadCharacters(list, selected);
    // Switched on last, so the strip starts following the scroll position only after both lists
    // have been requested.
    scrollPortraits = true;
}

void CharacterMenuCharacterUIPanel::Reset() {
    scrollPortraits = false;
    // Normalised positions normally lie in 0..1, so -1 makes the next Update treat the position as
    // changed and sync the strip again.
    lastCarouselPosition_ = -1.0f;
    Unsubscribe();
    if (CharacterMenuCharacterPreviewCarousel* carousel = characterCarousel.Get()) carousel->ClearItems();
    if (CharacterMenuPortraitCarousel* strip = portraitCarousel.Get()) strip->ClearItems();
    if (CharacterSelectionController* selection = CharacterSelectionController::instance())
        selection->ReplaceCharacter(selection->CurrentSelectedCharacter());
}

void CharacterMenuCharacterUIPanel::OnDestroy() {
    Unsubscribe();
}

void CharacterMenuCharacterUIPanel::Unsubscribe() {
    // The flag makes the call harmless when nothing is registered, so Init, Reset and OnDestroy
    // can each call it in any order.
    if (!subscribed_) return;
    if (CharacterMenuCharacterPreviewCarousel* carousel = characterCarousel.Get()) {
        carousel->OnItemSelected.Unregister<&CharacterMenuCharacterUIPanel::OnCharacterEquipped>(this);
        carousel->OnSnappedToItem.Unregister<&CharacterMenuCharacterUIPanel::OnPreviewSnappedToItem>(this);
    }
    if (CharacterMenuPortraitCarousel* strip = portraitCarousel.Get())
        strip->OnItemSelected.Unregister<&CharacterMenuCharacterUIPanel::OnPortraitClicked>(this);
    subscribed_ = false;
}

void CharacterMenuCharacterUIPanel::OnCharacterEquipped(CharacterMenuCharacterPreviewCarouselItem* card) {
    // A coming-soon card has no character to equip.
    if (card == nullptr || card->characterId.empty()) return;
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    if (LoadoutManager* loadouts = host ? host->LoadoutManager() : nullptr)
        loadouts->SelectCharacter(card->characterId);  // not awaited: the loadout event follows
}

void CharacterMenuCharacterUIPanel::OnPreviewSnappedToItem(CharacterMenuCharacterPreviewCarouselItem* card) {
    // On a coming-soon card the strip is not told to select anything.
    if (card == nullptr || card->characterId.empty()) return;
    if (CharacterMenuPortraitCarousel* strip = portraitCarousel.Get())
        strip->OnSnappedToItem(card->characterId);
}

void CharacterMenuCharacterUIPanel::OnPortraitClicked(CharacterMenuPortraitCarouselItem* tile) {
    if (tile == nullptr) return;
    // Portrait and card are matched by carouselId, not by character, so the strip must give its
    // tiles the same "carousel_index_3" style of id in the same order.
    if (CharacterMenuCharacterPreviewCarousel* carousel = characterCarousel.Get())
        carousel->ScrollTo(tile->carouselId, true);
}

void CharacterMenuCharacterUIPanel::OnCharacterCarouselValueChanged(engine::Vector2 position) {
    const CharacterMenuCharacterPreviewCarousel* carousel = characterCarousel.Get();
    CharacterMenuPortraitCarousel* strip = portraitCarousel.Get();
    if (!scrollPortraits || carousel == nullptr || strip == nullptr) return;
    // Either list may still be empty or partly built, so the position is passed on only when both
    // report that they are loaded.
    if (carousel->ItemsLoaded && strip->ItemsLoaded) strip->TryToCenterScrollPositionX(position.x);
}

void CharacterMenuCharacterUIPanel::Update() {
    const CharacterMenuCharacterPreviewCarousel* carousel = characterCarousel.Get();
    const engine::ScrollRect* scroll = carousel ? carousel->scrollRect.Get() : nullptr;
    if (scroll == nullptr) return;
    const engine::Vector2 position = scroll->normalizedPosition();
    // The stored value is an exact copy of an earlier reading, so plain float equality is enough
    // to skip the frames in which nothing moved.
    if (position.x == lastCarouselPosition_) return;
    // Stored even if the handler then ignores the change, so a position seen before the lists are
    // ready is not sent again until the carousel moves or Reset runs.
    lastCarouselPosition_ = position.x;
    OnCharacterCarouselValueChanged(position);
}
