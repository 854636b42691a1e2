/*
 * Keeps the star rating the player has picked and hands it to onFinishedAction when a button's
 * action runs. Initialize numbers the stars, ClickStar moves the rating and rewrites the text, and
 * neither RateAction nor LaterAction closes the popup itself.
 */
#include "frame/ui/RateUsPopupBehaviour.h"

#include <string>

#include "frame/localization/LocalizationManager.h"
#include "frame/ui/StarButton.h"

namespace {

std::string Text(const std::string& id) {
    if (LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

void RateUsPopupBehaviour::Initialize(engine::Canvas* i_activeCanvas, Callback i_dismissAction,
                                      bool onlyHide) {
    BasePopup::Initialize(i_activeCanvas, std::move(i_dismissAction), onlyHide);
    // Stars count from 1, so the button at index 0 reports a rating of 1.
    for (std::size_t i = 0; i < starButtons.size(); ++i)
        if (StarButton* star = starButtons[i].Get()) star->Init(this, static_cast<int>(i) + 1);
    RefreshText();
}

void RateUsPopupBehaviour::RefreshText() {
    if (engine::Label* label = rateText.Get())
        label->SetText(ReplaceAll(Text("RATE_US_ABOUT_TO_RATE"), "{0}", std::to_string(ratedStars)));
}

void RateUsPopupBehaviour::ClickStar(int starIndex) {
    // The stars are given both the new and the previous rating, so ratedStars may change only
    // after this loop.
    for (const auto& ref : starButtons)
        if (StarButton* star = ref.Get()) star->OnStarEnable(starIndex, ratedStars);
    ratedStars = starIndex;
    RefreshText();
}

void RateUsPopupBehaviour::RateAction() {
    if (onFinishedAction) onFinishedAction(ratedStars);
}

void RateUsPopupBehaviour::LaterAction() {
    if (onFinishedAction) onFinishedAction(-1);
}

void RateUsPopupBehaviour::CleanUp() {
    if (engine::Button* yes = yesAction.Get()) yes->onClick.RemoveAllListeners();
    if (engine::Button* no = noAction.Get()) no->onClick.RemoveAllListeners();
}
