#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/rewards/RankingRowUI.h"

// The tournament's rewards by place: one row per reward bundle, best place first, the last template reused
// past the list and the last row's place shown with "+". Five rows a frame while shown.
class TournamentRewardUI : public engine::Behaviour {
public:
    // Scene data: registered template names, one per place.
    engine::Ref<engine::RectTransform> listContainer;
    std::vector<std::string> rowTemplatesInOrder;

    std::vector<engine::Ref<RankingRowUI>> rows;

    void Load(const std::vector<std::string>& rewards);

    // The place text of row i of n: i + 1, with "+" on the last row.
    static std::string RankText(std::size_t index, std::size_t count);

private:
    engine::Routine Build(std::vector<std::string> rewards);
    void ClearRows();
    void AddRow(std::size_t index, const std::vector<std::string>& rewards);

    engine::RoutineHandle build_;
};
