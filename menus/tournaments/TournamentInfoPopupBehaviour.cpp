/*
 * Fills the rules popup from the tournament in its options, then rebuilds its layout once the
 * frame has ended. Init sets the texts, the round list and the optional sections straight away,
 * and leaves only the rebuild to a routine.
 */
#include "menus/tournaments/TournamentInfoPopupBehaviour.h"

#include "engine/text/CompositeFormat.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RichText.h"
#include "menus/leaderboards/BoardSupport.h"
#include "menus/tournaments/TournamentInfoPopupOptions.h"

void TournamentInfoPopupBehaviour::Init(UIPanelOptionsPtr options) {
    // Null options fail the cast too, and the popup then keeps what it showed before.
    const auto* info = dynamic_cast<const TournamentInfoPopupOptions*>(options.get());
    if (info == nullptr) return;
    const auto& tournament = info->tournament;
    if (TournamentRoundSummaryList* list = roundSummaryList.Get()) list->InitNoEffects(tournament);
    if (engine::Label* label = descriptionTop.Get())
        label->SetText(engine::Format(board_support::Localized("EVENT_INFO_DESCRIPTION"),
                                      static_cast<std::int64_t>(tournament.rounds.size())));
    // The name comes from the server: shown as written, never read as markup.
    if (engine::Label* label = title.Get()) label->SetText(engine::RichText::Escape(tournament.name));
    for (const auto& section : showSections) board_support::SetActive(section, tournament.rounds.size() > 1);
    for (const auto& element : elements)
        if (engine::LayoutElement* e = element.Get()) e->SetPreferredHeight(-1.0f);
    // An inactive popup gets its content but no rebuild from this call.
    if (!gameObject()->activeInHierarchy()) return;
    // A second Init before the frame ends replaces the waiting rebuild instead of adding another.
    if (layout_.IsRunning()) StopRoutine(layout_);
    layout_ = StartRoutine(RebuildLayout());
}

// The wait lets the rows and texts set by Init be in place before they are measured. The root is
// looked up after it, as it may be gone by then.
engine::Routine TournamentInfoPopupBehaviour::RebuildLayout() {
    co_await engine::EndOfFrame{};
    if (engine::RectTransform* root = parent.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

void TournamentInfoPopupBehaviour::EscapeButtonAction() {
    OnCloseButtonClick();
}
