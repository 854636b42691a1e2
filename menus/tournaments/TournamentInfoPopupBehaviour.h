#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/tournaments/TournamentRoundSummaryList.h"

// The tournament rules popup (panel EventInfoPopup), in the menu and in the match: the tournament's name,
// how many rounds it has and their dates. Sections about later rounds show only for several rounds.
class TournamentInfoPopupBehaviour : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> descriptionTop;
    engine::Ref<TournamentRoundSummaryList> roundSummaryList;
    std::vector<engine::Ref<engine::GameObject>> showSections;
    std::vector<engine::Ref<engine::LayoutElement>> elements;
    engine::Ref<engine::RectTransform> parent;

    // Options other than the tournament's are ignored.
    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override;

private:
    engine::Routine RebuildLayout();
    engine::RoutineHandle layout_;
};
