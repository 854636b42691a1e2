#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Label.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "online/models/MatchRecords.h"

// The card that pops up on the home screen after a won league match: the league and career points won and
// the extra currencies of the win, each counting down to zero while its icons fly to their counters, then
// the card shrinks away. It plays when the menu opens with a result the player has not seen yet; a result
// plays once (it stays with the leaderboard manager until the next league or tournament match), a result
// with nothing won shows nothing, and nothing shows while a main-menu popup waits.
class MainMenuLastGameResultPanel : public engine::Behaviour {
public:
    using MatchResult = Online::Server::Models::MatchResult;
    using CurrencyValue = Online::Server::Models::CurrencyValue;

    static constexpr float inAnimationDuration = 0.35f;
    static constexpr float outAnimationDuration = 0.15f;
    static constexpr float itemInAnimationDuration = 0.35f;
    static constexpr float textAnimationDuration = 0.75f;
    static constexpr const char* pointFormat = "+{0}";
    static constexpr int maxParticles = 7;
    static constexpr float startDelay = 0.25f;
    // Times in the card's timeline, after the start delay; every line animates at the same times.
    static constexpr float itemInTime = 0.175f;
    static constexpr float flyTime = 0.9f;
    static constexpr float countDownTime = 1.1f;
    static constexpr float itemOutTime = 1.85f;
    static constexpr const char* leaguePointsCurrencyId = "league_points";
    static constexpr const char* careerPointsCurrencyId = "career_points";

    // Scene data.
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Transform> leaguePointsContainer;
    engine::Ref<engine::Label> leaguePointsText;
    engine::Ref<engine::Transform> leaguePointsIconPosition;
    engine::Ref<engine::Transform> careerPointsContainer;
    engine::Ref<engine::Label> careerPointsText;
    engine::Ref<engine::Transform> careerPointsIconPosition;
    std::vector<engine::Ref<CurrencyAndIconUI>> extraCurrencyRewards;

    // The leaderboard manager's last result, unless it has been shown or a main-menu popup waits.
    void ShowLastGameResult();
    void Show(const MatchResult& result);
    void Hide();

    // 64-bit points as the card shows them.
    static std::int32_t ClampToInt32(std::int64_t value);

protected:
    void OnEnable() override;

private:
    void AddItem(engine::Sequence& sequence, engine::Transform* item, engine::Transform* iconPosition,
                 const std::function<void(std::int64_t)>& write, std::int32_t value,
                 const std::string& currencyId);

    // The result last played, across menu visits and soft reboots: each plays once.
    static inline std::weak_ptr<const MatchResult> lastShownResult_;
};
