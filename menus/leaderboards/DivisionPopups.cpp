/*
 * Drives the popups that list the divisions and report how the last period ended. The standings
 * popup draws the previous board, and closing it opens the result popup. That one compares the
 * player's previous place with the previous division's counts, shows either the promoted or the
 * not-promoted view, and on close has the manager mark the result as presented. Both read the
 * division manager's cached previous period, so they show what it holds when Init runs.
 */
#include "menus/leaderboards/DivisionPopups.h"

#include <algorithm>

#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/BoardSupport.h"
#include "meta/competition/DivisionManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/MessagesManager.h"

namespace {

DivisionManager* Divisions() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->DivisionManager() : nullptr;
}

void CloseBars() {
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) {
        menu->ClosePanel(UIPanel::MainMenuBagsPanel);
        menu->ClosePanel(UIPanel::BottomBar);
    }
}

}  // namespace

void AllDivisionsPopup::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    if (AllDivisionsBehaviour* list = allDivisions.Get()) list->Init();
}

void DivisionStandingsPopup::InAnimationFinished() {
    CloseBars();
}

// The board is loaded with the previous division's model, not the current one, so that separators
// and rewards match the period that ended. A division without a sprite leaves the icon as it was.
void DivisionStandingsPopup::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    const DivisionManager* divisions = Divisions();
    const std::int32_t previous = divisions ? divisions->previousDivisionId() : 0;
    const auto model = board_support::DivisionModelOrEmpty(previous);
    if (engine::Label* label = divisionName.Get()) label->SetText(board_support::Localized(model.name));
    if (DivisionLeaderboardUI* board = leaderboardUi.Get(); board && divisions)
        board->LoadLeaderboard(divisions->GetCachedPreviousLeaderboard(), model);
    if (const engine::Sprite* sprite = board_support::ByDivision(divisionIconSprites, previous))
        if (engine::Image* image = divisionIcon.Get()) image->SetSprite(*sprite);
}

void DivisionStandingsPopup::OnCloseButtonClick() {
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ShowPanel(UIPanel::DivisionResult);
    BaseUIPanel::OnCloseButtonClick();
}

DivisionResultPopup::View DivisionResultPopup::ViewFor(std::int32_t place, std::int32_t promotionCount,
                                                       std::int32_t demotionCount, std::int32_t boardSize) {
    // Promotion is tested first, so it wins where the two zones overlap on a small board. With 20
    // players, promotion 5 and demotion 5, places 1 to 5 are promoted, 6 to 15 stay and 16 to 20
    // go down, since 16 > 20 - 5. On a board of 6 with the same counts, place 3 is promoted
    // although 3 > 6 - 5.
    if (place <= promotionCount) return View::Promoted;
    // The demotion count is the number of places at the bottom of the board that go down, as the backend
    // counts them; without the board's size nobody can be told to have gone down.
    if (demotionCount > 0 && boardSize > 0 && place > boardSize - demotionCount) return View::Demoted;
    return View::Same;
}

bool DivisionResultPopup::RewardWaiting(const Online::Server::Models::DivisionLeaderboardModel& model,
                                        std::int32_t place, bool hasRewardMessage) {
    if (model.rewards.empty()) return false;
    // Only the last band is looked at, which relies on the bands being in place order. If it ends
    // at 10, place 10 can have a reward and place 11 cannot.
    return model.rewards.back().endPosition >= place && hasRewardMessage;
}

void DivisionResultPopup::InAnimationFinished() {
    CloseBars();
}

bool DivisionResultPopup::InboxHasMessageOfType(const std::string& type) {
    const MessagesManager* messages = MessagesManager::instance();
    if (messages == nullptr) return false;
    return std::any_of(messages->Messages.begin(), messages->Messages.end(),
                       [&type](const auto& message) { return message.type == type; });
}

void DivisionResultPopup::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    const DivisionManager* divisions = Divisions();
    const std::int32_t place = divisions ? divisions->cachedPreviousPosition() : 0;
    const std::int32_t previous = divisions ? divisions->previousDivisionId() : 0;
    const std::int32_t current = divisions ? divisions->currentDivisionId() : 0;
    // An unknown previous division reads as "stayed", without a reward.
    const auto* known = board_support::DivisionModel(previous);
    const auto model = board_support::DivisionModelOrEmpty(previous);
    const bool hasMessage = InboxHasMessageOfType("DivisionRewards");
    const bool reward = RewardWaiting(model, place, hasMessage);
    // The size must come from the previous board, because the place and the demotion count belong
    // to that period too.
    const auto boardSize =
        divisions ? static_cast<std::int32_t>(divisions->GetCachedPreviousLeaderboard().size()) : 0;
    const View view =
        known ? ViewFor(place, model.promotionCount, model.demotionCount, boardSize) : View::Same;
    promoted = view == View::Promoted;
    // One of the two views is active at a time, and only that one is initialised. Demoted and
    // stayed share the second view, which gets the difference as its first argument.
    if (DivisionPromotedBehaviour* shown = promotedContainer.Get()) shown->gameObject()->SetActive(promoted);
    if (DivisionNotPromotedBehaviour* shown = notPromotedContainer.Get())
        shown->gameObject()->SetActive(!promoted);
    if (promoted) {
        if (DivisionPromotedBehaviour* shown = promotedContainer.Get())
            shown->Init(previous, current, reward);
    } else if (DivisionNotPromotedBehaviour* shown = notPromotedContainer.Get()) {
        shown->Init(view == View::Demoted, reward);
    }
}

void DivisionResultPopup::Reset() {
    BaseUIPanel::Reset();
    // Counterpart of CloseBars, which hid the bars once the opening animation had finished.
    board_support::ShowBarsUnlessRevealOrShop();
}

void DivisionResultPopup::OnCloseButtonClick() {
    // The marking is not awaited, so the popup closes without waiting for its outcome.
    if (DivisionManager* divisions = Divisions()) {
        auto marking = divisions->MarkDivisionResultPresented();
        (void)marking;
    }
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ShowPanel(UIPanel::BottomBar);
    BaseUIPanel::OnCloseButtonClick();
}
