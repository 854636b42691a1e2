/*
 * Runs the end screen's reward reveal. Init takes the current match and hides the reward pieces;
 * when the opening animation finishes, a routine preloads the menu scene, waits for this match's
 * post to end and then pops in the bag, career points and currencies that the reply holds. The
 * continue button comes last, also when the post failed or brought no rewards.
 */
#include "match/ui/EndGameUIPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/CompositeFormat.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UiRefs.h"
#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "online/models/BagRecords.h"

void EndGameUIPanel::Init(UIPanelOptionsPtr options) {
    EndGameScreenPanel::Init(std::move(options));
    model_ = CurrentMatch();
    rewardsRevealed_ = false;
    InitPanels(model_);
    MatchMetaLinks::Current().FtueMatchFinished();
}

void EndGameUIPanel::InitPanels(const std::shared_ptr<FreeKicksGameModeData>& model) {
    ui_refs::HideAtScaleZero(leaguePointsContainer.Get());
    ui_refs::HideAtScaleZero(careerPointsContainer.Get());
    if (engine::Image* bag = receivedBag.Get()) ui_refs::HideAtScaleZero(bag->gameObject());
    for (const auto& slot : extraCurrencyRewards)
        if (CurrencyAndIconUI* reward = slot.Get()) ui_refs::HideAtScaleZero(reward->gameObject());
    InitCommon(model);
    // Has to follow InitCommon, which sets isLocalPlayerVictory from the model.
    if (engine::Label* title = youWinText.Get())
        title->SetText(
            LocalizationManager::Text(isLocalPlayerVictory ? "ENDGAME_YOU_WIN" : "ENDGAME_YOU_LOSE"));
}

void EndGameUIPanel::InAnimationFinished() {
    EndGameScreenPanel::InAnimationFinished();
    // A reveal still running is left alone, as a second one would pop the same pieces again.
    if (!reveal_.IsRunning()) reveal_ = StartRoutine(LoadLeaderboardData(model_));
}

engine::Routine EndGameUIPanel::LoadLeaderboardData(std::shared_ptr<FreeKicksGameModeData> model) {
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
        transitions->PreloadMenuScene();
    const double started = engine::Time::unscaledTimeAsDouble();

    // This match's own post, result or forfeit: a reply left from an earlier match is never shown, and a
    // failed post ends the wait as well (the manager has shown its error).
    std::optional<std::string> matchId = model ? model->ServerMatchId : std::nullopt;
    const auto ended = [matchId] { return MatchMetaLinks::Current().LeaguePostOf(matchId).ended; };
    const engine::WaitUntil postEnded{ended};
    co_await postEnded;
    const MatchMetaLinks::LeaguePost post = MatchMetaLinks::Current().LeaguePostOf(matchId);

    // The reveal starts at least 0.35 seconds after this routine began: a post that ends after
    // 0.10 leaves 0.25 to wait, one that takes 2 seconds leaves none. Unscaled time keeps this
    // independent of the game's time scale.
    const double elapsed = engine::Time::unscaledTimeAsDouble() - started;
    if (elapsed < inAnimationDuration)
        co_await engine::WaitRealtime{static_cast<float>(inAnimationDuration - elapsed)};

    const auto* result = post.response ? post.response->matchResult.get() : nullptr;
    const std::int64_t careerPoints = result ? result->careerPoints : 0;
    if (engine::GameObject* career = careerPointsContainer.Get()) career->SetActive(careerPoints != 0);

    const auto& bagModel = post.response ? post.response->bagBundleModel : nullptr;
    if (bagModel && bagModel->details) {
        if (engine::Image* bag = receivedBag.Get()) {
            if (bagUIRefs) bag->SetSprite(bagUIRefs->GetBagIcon(bagModel->details->icon));
            // No wait follows, so the bag and the career points pop in together.
            PopIn(bag->gameObject());
        }
    }

    if (careerPoints != 0) {
        // Only gains need a sign added: 15 becomes +15, while -15 brings its own minus.
        if (engine::Label* text = careerPointsText.Get())
            text->SetText(engine::Format(careerPoints > 0 ? "+{0}" : "{0}", careerPoints));
        PopIn(careerPointsContainer.Get());
        co_await engine::WaitSeconds{rewardWaitSeconds};
    }

    if (result != nullptr) {
        std::vector<CurrencyAndIconUI*> shown;
        for (const auto& slot : extraCurrencyRewards) {
            // The count of filled slots is also the index of the next currency, so an empty slot
            // is skipped without losing one: with slots A, empty, C and two currencies, A gets the
            // first and C the second. Currencies beyond the slots are not shown.
            if (shown.size() >= result->winCurrencies.size()) break;
            CurrencyAndIconUI* reward = slot.Get();
            if (reward == nullptr) continue;
            reward->SetText(result->winCurrencies[shown.size()]);
            reward->gameObject()->SetActive(true);
            shown.push_back(reward);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            engine::Ref<CurrencyAndIconUI> slot(shown[i]);
            if (CurrencyAndIconUI* reward = slot.Get()) PopIn(reward->gameObject());
            co_await engine::WaitSeconds{rewardWaitSeconds};
        }
    }

    rewardsRevealed_ = true;
    PopIn(continueButton.Get());
}
