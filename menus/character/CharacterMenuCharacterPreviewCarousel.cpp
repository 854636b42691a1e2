/*
 * Lays out the character cards in a scroll rect and moves it so that one card ends up centred.
 * Cards are evenly spaced over the normalised range 0..1, so card i of n sits at i / (n - 1), and
 * every conversion here relies on that. The touch handlers set flags that hold Update off; after
 * release, Update or OnPointerUp starts a tween to the nearest card, and its completion reports
 * the card reached. Tweens are tagged with the scroll rect, which is how KillTweens finds them.
 */
#include "menus/character/CharacterMenuCharacterPreviewCarousel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "menus/character/CharacterMenuPortraitCarousel.h"

// Walks the n - 1 segments between neighbouring cards and picks an end of the one holding p. With
// n = 5 the cards sit at 0, 0.25, 0.5, 0.75 and 1; p = 0.4 is 0.6 of the way through 0.25..0.5, so
// the result is 0.5. An overscrolled p such as 1.05 matches no segment and yields no target.
std::optional<float> CharacterMenuCharacterPreviewCarousel::SnapTarget(float p, std::size_t n) {
    if (n < 2) return std::nullopt;
    std::optional<float> target;
    const float last = static_cast<float>(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float a = static_cast<float>(i) / last;
        const float b = static_cast<float>(i + 1) / last;
        if (p < a || p > b) continue;
        // A position on a boundary matches two segments; both aim at the same card.
        if (a == b) {
            target = a;
            continue;
        }
        const float t = (p - a) / (b - a);
        target = t <= 0.5f ? a : b;
    }
    return target;
}

std::size_t CharacterMenuCharacterPreviewCarousel::SnappedIndex(float p, std::size_t n) {
    if (n == 0) return 0;
    // With n = 4, p = 0.5 scales to 1.5 and gives card 2; with n = 2 it scales to 0.5 and gives
    // card 0.
    const float scaled = p * static_cast<float>(n - 1);
    const long index = std::lrint(std::nearbyint(scaled));  // the default rounding mode: halves to even
    // Clamped while still signed: an overscrolled negative position would otherwise turn into a
    // huge unsigned index.
    return static_cast<std::size_t>(std::clamp<long>(index, 0, static_cast<long>(n - 1)));
}

float CharacterMenuCharacterPreviewCarousel::Position() const {
    const engine::ScrollRect* scroll = scrollRect.Get();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

void CharacterMenuCharacterPreviewCarousel::SetPosition(float position) {
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(position);
}

void CharacterMenuCharacterPreviewCarousel::KillTweens() {
    if (engine::ScrollRect* scroll = scrollRect.Get()) engine::Tweens::Kill(scroll);
}

void CharacterMenuCharacterPreviewCarousel::ClearItems() {
    for (auto& item : items)
        if (Item* card = item.Get()) engine::Destroy(card->gameObject());
    items.clear();
    // The second pass removes children that items does not track, such as the two paddings.
    // Counting down keeps the remaining indexes valid even if a child leaves the container as it
    // is destroyed.
    if (engine::Transform* container = itemContainer.Get())
        for (int i = container->childCount(); i-- > 0;) engine::Destroy(container->GetChild(i)->gameObject());
    ItemsLoaded = false;
}

void CharacterMenuCharacterPreviewCarousel::LoadCharacters(const std::vector<std::string>& list,
                                                           const std::string& selectedId) {
    ClearItems();
    engine::Transform* container = itemContainer.Get();
    if (container == nullptr) return;
    const auto padding = [&](const char* name) {
        engine::GameObject* pad = engine::GameObject::Create(name, container);
        auto* element = pad->AddComponent<engine::LayoutElement>();
        const engine::ScrollRect* scroll = scrollRect.Get();
        const float view =
            scroll ? engine::RectTransform::Ensure(scroll->gameObject())->rect().width : itemWidth;
        // The padding lets the first and last card reach the middle of the view. With a view of
        // 1920, cards of 600 and a spacing of 40 it is 1320 / 2 - 40 = 620; a view barely wider
        // than a card gives 0 rather than a negative width.
        element->SetMinWidth(std::max(0.0f, (view - itemWidth) * 0.5f - spacing));
    };
    padding("LeftPadding");
    std::string selectedCarouselId;
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* go = engine::Templates::Instantiate(itemPrefab, container);
        Item* card = go ? go->GetComponent<Item>() : nullptr;
        if (card == nullptr) {
            engine::Log::Error("CharacterMenuCharacterPreviewCarousel: no card template " + itemPrefab);
            // ItemsLoaded stays false on this path, so the panel does not sync the portrait strip
            // to a partly built carousel.
            return;
        }
        // The id is built from the list position because coming-soon slots share the empty
        // character id and could not be told apart by it.
        const std::string carouselId = "carousel_index_" + std::to_string(i);
        card->LoadCharacter(list[i], carouselId);
        card->OnItemSelected.Register<&CharacterMenuCharacterPreviewCarousel::OnItemEquiped>(this);
        card->OnInvalidUpgrade.Register<&CharacterMenuCharacterPreviewCarousel::OnItemInvalidUpgrade>(this);
        items.emplace_back(card);
        if (!selectedId.empty() && list[i] == selectedId) selectedCarouselId = carouselId;
    }
    // A character the dots mark as newly unlocked wins over the equipped one.
    if (const auto fresh = CharacterMenuPortraitCarousel::NewlyUnlockedIndex(list))
        selectedCarouselId = "carousel_index_" + std::to_string(*fresh);
    padding("RightPadding");
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->StopMovement();
    if (!selectedCarouselId.empty()) ScrollTo(selectedCarouselId, false);
    ItemsLoaded = true;
}

// Turns the index of the matching card into a scroll position: card 2 of 5 by index goes to 2 / 4
// = 0.5. With fewer than two cards it returns early, which also keeps the division away from zero.
// An unknown id leaves the position alone.
void CharacterMenuCharacterPreviewCarousel::ScrollTo(const std::string& carouselId, bool animated) {
    if (items.size() < 2) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item* card = items[i].Get();
        if (card == nullptr || card->carouselId != carouselId) continue;
        const float target = static_cast<float>(i) / static_cast<float>(items.size() - 1);
        if (!animated) {
            SetPosition(target);
            return;
        }
        // A tween still running would write the same scroll position as the new one.
        KillTweens();
        engine::Ref<engine::ScrollRect> scroll(scrollRect.Get());
        engine::Tweens::To([this] { return Position(); },
                           [scroll](float v) {
                               if (auto* s = scroll.Get()) s->SetHorizontalNormalizedPosition(v);
                           },
                           target, autoScrollDuration)
            .SetTarget(scrollRect.Get());
        return;
    }
}

void CharacterMenuCharacterPreviewCarousel::ScrollToClosest(float position) {
    const std::optional<float> target = SnapTarget(position, items.size());
    if (!target || !scrollRect) return;
    KillTweens();
    // The time grows with the distance, so snaps run at a constant average speed: from 0.4 to 0.5
    // takes 0.1 / 0.4 = 0.25 seconds.
    const float duration = std::abs(*target - position) / snapSpeed;
    engine::Ref<engine::ScrollRect> scroll(scrollRect.Get());
    engine::Ref<CharacterMenuCharacterPreviewCarousel> self(this);
    engine::Tweens::To([this] { return Position(); },
                       [scroll](float v) {
                           if (auto* s = scroll.Get()) s->SetHorizontalNormalizedPosition(v);
                       },
                       *target, duration)
        .SetTarget(scrollRect.Get())
        .OnComplete([self] {
            if (auto* carousel = self.Get()) carousel->OnScrollToClosestFinished();
        });
}

// Works from the position actually reached, not from the target of the tween. Coming-soon cards
// are reported too, so listeners must expect an empty characterId.
void CharacterMenuCharacterPreviewCarousel::OnScrollToClosestFinished() {
    if (items.empty()) return;
    if (Item* card = items[SnappedIndex(Position(), items.size())].Get()) OnSnappedToItem.NotifyAction(card);
}

void CharacterMenuCharacterPreviewCarousel::OnPointerDown() {
    isTouching_ = true;
    KillTweens();
}

void CharacterMenuCharacterPreviewCarousel::OnDragStarted() {
    isDragging_ = true;
    KillTweens();
}

void CharacterMenuCharacterPreviewCarousel::OnDragEnded() {
    isDragging_ = false;
}

void CharacterMenuCharacterPreviewCarousel::OnPointerUp() {
    // A finger lifted without a swipe leaves almost no velocity, and Update ignores speeds up to
    // 0.1, so the snap has to start here. A faster release is left to Update.
    if (engine::ScrollRect* scroll = scrollRect.Get(); scroll && std::abs(scroll->velocity().x) <= 0.1f) {
        scroll->StopMovement();
        ScrollToClosest(Position());
    }
    isTouching_ = false;
}

void CharacterMenuCharacterPreviewCarousel::Update() {
    engine::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr || isDragging_ || isTouching_) return;
    const float speed = std::abs(scroll->velocity().x);
    // At 650 or more the swipe keeps running; the snap begins on the first frame below that.
    // Stopping the movement first keeps the leftover velocity from working against the tween.
    if (speed > 0.1f && speed < minScrollVelocityX) {
        scroll->StopMovement();
        ScrollToClosest(Position());
    }
}

// Moves the highlight at once across all cards, which also updates their equip buttons, and only
// then tells the listeners.
void CharacterMenuCharacterPreviewCarousel::OnItemEquiped(Item* card) {
    for (auto& item : items)
        if (Item* other = item.Get()) other->UpdateSelectedHighlight(other == card);
    OnItemSelected.NotifyAction(card);
}

// The amount is the shortfall, not the full price: the card passes cost minus holdings.
void CharacterMenuCharacterPreviewCarousel::OnItemInvalidUpgrade(bool notEnoughCoins, std::int32_t amount) {
    CharacterMenuCharacterUIPanelPopups* bubbles = popups.Get();
    if (bubbles == nullptr) return;
    if (notEnoughCoins)
        bubbles->ShowNotEnoughCoins(amount);
    else
        bubbles->ShowNotEnoughShards(amount);
}

void CharacterMenuCharacterPreviewCarousel::OnDestroy() {
    // The tweens read the position through a raw this pointer, so they must not outlive the
    // carousel.
    KillTweens();
}
