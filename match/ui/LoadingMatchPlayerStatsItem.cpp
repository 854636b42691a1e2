/*
 * Animates one stat: a bar that grows, a label that fades in and a number that counts up, all in
 * one sequence held by runningAnimation_. OnEnable works out which way the bar grows and sets its
 * short starting length, so it has to run before a value is loaded. Loading picks the background
 * by the final value, replaces any running sequence and starts a new one. Disabling stops it.
 */
#include "match/ui/LoadingMatchPlayerStatsItem.h"

#include <algorithm>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "match/model/PlayerData.h"

// Each limit belongs to the band above it: 39 gives 1, 40 and 69 give 2, 70 gives 3.
int LoadingMatchPlayerStatsItem::Band(std::int32_t value) {
    if (value < lowStatValue) return 1;
    if (value < highStatValue) return 2;
    return 3;
}

// With anchors 0.3 and 1.0, a value of 50 gives 0.3 + 0.5 * 0.7 = 0.65. Zero still shows a bar of
// 0.3, and 120 is held to 1.0.
float LoadingMatchPlayerStatsItem::BarExtent(std::int32_t value, engine::Vector2 sizeAnchors) {
    const float share = std::clamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f);
    return sizeAnchors.x + share * (sizeAnchors.y - sizeAnchors.x);
}

void LoadingMatchPlayerStatsItem::OnEnable() {
    const engine::RectTransform* own = engine::RectTransform::Ensure(gameObject());
    // A pivot on the right edge means the bar's right end stays fixed and it grows leftward by
    // moving anchorMin; otherwise anchorMax moves. Both start at a length of 0.1.
    isLeft = own->pivot().x == 1.0f;
    if (engine::RectTransform* bar = background.Get()) {
        if (isLeft)
            bar->SetAnchorMin({0.9f, 0.0f});
        else
            bar->SetAnchorMax({0.1f, 1.0f});
    }
    if (engine::Label* label = statLabel.Get()) {
        engine::Color faded = label->color();
        // Only the alpha changes, so the later fade brings back the label's own colour.
        faded.a = 0.0f;
        label->SetColor(faded);
    }
}

void LoadingMatchPlayerStatsItem::OnDisable() {
    if (runningAnimation_.IsActive()) runningAnimation_.Kill();
    runningAnimation_ = {};
}

void LoadingMatchPlayerStatsItem::LoadStatAnimated(const PlayerData& player, float delay) {
    LoadStatAnimated(player.GetStatValue(myStat), delay);
}

void LoadingMatchPlayerStatsItem::LoadStatAnimated(std::int32_t value, float delay) {
    const int band = Band(value);
    if (engine::GameObject* bg = step1Bg.Get()) bg->SetActive(band == 1);
    if (engine::GameObject* bg = step2Bg.Get()) bg->SetActive(band == 2);
    if (engine::GameObject* bg = step3Bg.Get()) bg->SetActive(band == 3);
    currentValue = 0;
    targetValue = value;

    // Two live sequences would write to the same bar and label, so the old one goes first.
    if (runningAnimation_.IsActive()) runningAnimation_.Kill();
    runningAnimation_ = engine::Tweens::CreateSequence();
    engine::Label* label = statLabel.Get();
    if (label) runningAnimation_.Insert(delay, engine::UiTweens::Fade(label, 1.0f, labelFadeDuration));
    if (engine::RectTransform* bar = background.Get()) {
        const float x = BarExtent(value, bgSizeAnchors);
        // For a length of 0.65 the left case moves anchorMin.x to 0.35 and the other moves
        // anchorMax.x to 0.65. The y anchor keeps its value.
        const engine::Vector2 target =
            isLeft ? engine::Vector2{1.0f - x, bar->anchorMin().y} : engine::Vector2{x, bar->anchorMax().y};
        // The tween callbacks hold references rather than raw pointers and check them on each
        // call, since the bar may go away while the tween runs.
        engine::Ref<engine::RectTransform> barRef(bar);
        const bool left = isLeft;
        runningAnimation_.Insert(delay, engine::Tweens::To(
                                            [barRef, left] {
                                                const engine::RectTransform* b = barRef.Get();
                                                if (b == nullptr) return engine::Vector2{};
                                                return left ? b->anchorMin() : b->anchorMax();
                                            },
                                            [barRef, left](engine::Vector2 v) {
                                                if (engine::RectTransform* b = barRef.Get())
                                                    left ? b->SetAnchorMin(v) : b->SetAnchorMax(v);
                                            },
                                            target, animationDuration)
                                            .SetTarget(bar));
    }
    engine::Ref<LoadingMatchPlayerStatsItem> self(this);
    // Starts at the same delay as the fade and the bar, so all three run together. The count
    // begins at the 0 stored in currentValue above.
    runningAnimation_.Insert(
        delay, engine::Tweens::Counter(this, currentValue, targetValue, animationDuration,
                                       [self](std::int64_t shown) {
                                           LoadingMatchPlayerStatsItem* item = self.Get();
                                           if (item == nullptr) return;
                                           item->currentValue = static_cast<std::int32_t>(shown);
                                           if (engine::Label* l = item->statLabel.Get())
                                               l->SetText(std::to_string(shown));
                                       }));
    // Dropping the finished sequence makes IsAnimating report false.
    runningAnimation_.SetTarget(this).OnComplete([self] {
        if (LoadingMatchPlayerStatsItem* item = self.Get()) item->runningAnimation_ = {};
    });
}

// Uses the same bands as the step backgrounds, but tints one image instead of switching objects.
void LoadingMatchPlayerStatsItem::SetWhiteBGColor(std::int32_t amount) {
    engine::Image* image = whiteBackground.Get();
    if (image == nullptr) return;
    const int band = Band(amount);
    image->SetColor(band == 1 ? step1Color : band == 2 ? step2Color : step3Color);
}
