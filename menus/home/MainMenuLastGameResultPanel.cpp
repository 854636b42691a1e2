/*
 * Plays the last match result as one timed sequence on a card. Enabling the panel hides the card
 * and asks the leaderboard manager for the result; ShowLastGameResult decides whether it is new
 * and may play now, Show builds the sequence, and AddItem adds the same set of steps for each
 * line. When the sequence completes, Hide shrinks the card and switches it off. The static
 * lastShownResult_ carries the memory of what has played from one panel instance to the next.
 */
#include "menus/home/MainMenuLastGameResultPanel.h"

#include <algorithm>
#include <limits>

#include "engine/text/CompositeFormat.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/hub/LeaderboardManager.h"

namespace {

// Accepts null, so a line that is not set in the scene is skipped.
void SetActive(engine::Transform* transform, bool active) {
    if (transform) transform->gameObject()->SetActive(active);
}

}  // namespace

// Values outside the 32-bit range stop at its ends instead of wrapping: 3,000,000,000 becomes
// 2,147,483,647.
std::int32_t MainMenuLastGameResultPanel::ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void MainMenuLastGameResultPanel::OnEnable() {
    if (engine::Transform* card = container.Get()) {
        // Show only scales the card up to 1, so it has to start from zero here for the growth to
        // be seen.
        card->SetLocalScale(engine::Vector3::Zero());
        card->gameObject()->SetActive(false);
    }
    ShowLastGameResult();
}

void MainMenuLastGameResultPanel::ShowLastGameResult() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LeaderboardManager* leaderboard = host ? host->LeaderboardManager() : nullptr;
    const std::shared_ptr<const MatchResult> result = leaderboard ? leaderboard->lastMatchResult() : nullptr;
    // Results are compared by object, not by content: two matches with equal points are still two
    // results. The null check comes first because an expired lastShownResult_ also locks to null.
    if (result == nullptr || result == lastShownResult_.lock()) return;
    const PopupQueueManager* queue = PopupQueueManager::instance();
    // Leaving before the result is marked keeps it unplayed, so a later call can still show it.
    if (queue != nullptr && queue->GetQueueCount(PopupQueueManager::Placement::MainMenu) > 0) return;
    // Marked before Show runs, so a result that Show turns down is not tried again either.
    lastShownResult_ = result;
    // Show turns on only the rows it fills; rows left from an earlier result with more currencies
    // would stay visible without this.
    for (const auto& row : extraCurrencyRewards)
        if (CurrencyAndIconUI* shown = row.Get()) shown->gameObject()->SetActive(false);
    Show(*result);
}

void MainMenuLastGameResultPanel::Show(const MatchResult& result) {
    const std::int32_t leaguePoints = ClampToInt32(result.leaguePoints);
    const std::int32_t careerPoints = ClampToInt32(result.careerPoints);
    // With both point values at zero nothing plays, even if the result carries extra currencies.
    if (leaguePoints == 0 && careerPoints == 0) return;
    std::size_t rows = 0;
    for (const auto& row : extraCurrencyRewards) rows += row.Get() != nullptr ? 1 : 0;
    // Only rows that are set count. With 5 currencies and 3 rows, extras is 3 and the last 2
    // currencies are not shown.
    const std::size_t extras = std::min(result.winCurrencies.size(), rows);
    // A loss has no line to show; an empty card would only flash by.
    if (leaguePoints <= 0 && careerPoints <= 0 && extras == 0) return;
    engine::Transform* card = container.Get();
    if (card == nullptr) return;

    // Stops a shrink begun by an earlier Hide, which would pull against the new growth and then
    // switch the card off.
    engine::Tweens::Kill(card);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    engine::Ref<engine::Transform> cardRef(card);
    sequence.AppendCallback([cardRef] {
        if (engine::Transform* c = cardRef.Get()) c->gameObject()->SetActive(true);
    });
    sequence.Append(engine::Tweens::Scale(card, 1.0f, inAnimationDuration));

    const auto pointLine = [&](engine::Transform* line, const engine::Ref<engine::Label>& label,
                               engine::Transform* icon, std::int32_t value, const char* currencyId) {
        // A zero or negative value hides its line, so 12 league points with -3 career points show
        // the league line alone.
        if (value <= 0) {
            SetActive(line, false);
            return;
        }
        // The writer runs long after Show has returned, so it holds its own copy of the reference.
        engine::Ref<engine::Label> text = label;
        AddItem(
            sequence, line, icon,
            [text](std::int64_t shown) {
                if (engine::Label* l = text.Get()) l->SetText(engine::Format(pointFormat, shown));
            },
            value, currencyId);
    };
    pointLine(leaguePointsContainer.Get(), leaguePointsText, leaguePointsIconPosition.Get(), leaguePoints,
              leaguePointsCurrencyId);
    pointLine(careerPointsContainer.Get(), careerPointsText, careerPointsIconPosition.Get(), careerPoints,
              careerPointsCurrencyId);

    std::size_t next = 0;
    for (const auto& rowRef : extraCurrencyRewards) {
        if (next >= extras) break;
        CurrencyAndIconUI* row = rowRef.Get();
        // An unset row is passed over without using up a currency: with rows A, unset, B and two
        // currencies, A gets the first and B the second.
        if (row == nullptr) continue;
        const CurrencyValue& won = result.winCurrencies[next++];
        row->SetText(won);
        engine::Ref<CurrencyAndIconUI> shown(row);
        const std::string id = won.id;
        AddItem(
            sequence, row->transform(), row->iconPosition.Get(),
            [shown, id](std::int64_t value) {
                if (CurrencyAndIconUI* r = shown.Get()) r->SetText(CurrencyValue{id, ClampToInt32(value)});
            },
            won.value, won.id);
    }

    engine::Ref<MainMenuLastGameResultPanel> self(this);
    // The panel may be destroyed while the sequence runs, so it is looked up again before Hide.
    sequence.SetDelay(startDelay).SetTarget(this).OnComplete([self] {
        if (MainMenuLastGameResultPanel* panel = self.Get()) panel->Hide();
    });
}

// Adds one line at fixed times of the sequence, so all lines move together whatever their number.
// The line grows from 0.175 to 0.525 s, its icons fly at 0.9 s, the number counts down from 1.1 to
// 1.85 s, and the line shrinks from 1.85 to 2.0 s. A null item adds nothing.
void MainMenuLastGameResultPanel::AddItem(engine::Sequence& sequence, engine::Transform* item,
                                          engine::Transform* iconPosition,
                                          const std::function<void(std::int64_t)>& write, std::int32_t value,
                                          const std::string& currencyId) {
    if (item == nullptr) return;
    // The full value is written and the scale zeroed before the line is switched on, so no old
    // text or full-size line appears first.
    write(value);
    item->SetLocalScale(engine::Vector3::Zero());
    item->gameObject()->SetActive(true);
    sequence.Insert(
        itemInTime,
        engine::Tweens::Scale(item, 1.0f, itemInAnimationDuration).SetEase(engine::Ease::OutBack));
    engine::Ref<engine::Transform> icon(iconPosition);
    // Caps the amount handed to the icon animation: 250 coins send 7, while 3 coins send 3. The
    // count-down still starts from the full value.
    const CurrencyValue flown{currencyId, std::min(value, maxParticles)};
    sequence.InsertCallback(flyTime, [icon, flown] {
        CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance();
        if (animations == nullptr) return;
        // Without an icon position the animation still plays, from whatever source the manager
        // already has.
        if (engine::Transform* from = icon.Get()) animations->SetAnimationSource(from->position());
        animations->AnimateCurrency(flown);
    });
    // The count-down ends at 1.1 + 0.75 = 1.85 s, exactly when the line begins to shrink; a change
    // to one of these times needs the others checked.
    sequence.Insert(
        countDownTime,
        engine::Tweens::Counter(item, value, 0, textAnimationDuration, write).SetEase(engine::Ease::Linear));
    sequence.Insert(itemOutTime, engine::Tweens::Scale(item, 0.0f, outAnimationDuration));
}

void MainMenuLastGameResultPanel::Hide() {
    engine::Transform* card = container.Get();
    if (card == nullptr) return;
    // Ends any growth still running on the card, so that two scale tweens do not compete.
    engine::Tweens::Kill(card);
    engine::Ref<engine::Transform> cardRef(card);
    engine::Tweens::Scale(card, 0.0f, outAnimationDuration).OnComplete([cardRef] {
        if (engine::Transform* c = cardRef.Get()) c->gameObject()->SetActive(false);
    });
}
