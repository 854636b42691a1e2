/*
 * Turns a list of reward bundles into ranking rows. Load clears and refills the list, through the
 * Build routine while the object is active and enabled, otherwise in one go. Both ways share
 * AddRow, which picks the template and the place text.
 */
#include "menus/tournaments/TournamentRewardUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

// Three rewards give "1", "2" and "3+"; a single one gives "1+".
std::string TournamentRewardUI::RankText(std::size_t index, std::size_t count) {
    std::string text = std::to_string(index + 1);
    if (index + 1 == count) text += "+";
    return text;
}

void TournamentRewardUI::Load(const std::vector<std::string>& rewards) {
    // Stopped before either path, so an unfinished build cannot add old rows to the new list.
    if (build_.IsRunning()) StopRoutine(build_);
    if (gameObject()->activeInHierarchy() && enabled()) {
        build_ = StartRoutine(Build(rewards));
        return;
    }
    ClearRows();
    for (std::size_t i = 0; i < rewards.size(); ++i) AddRow(i, rewards);
}

void TournamentRewardUI::ClearRows() {
    for (const engine::Ref<RankingRowUI>& row : rows)
        if (RankingRowUI* made = row.Get()) engine::Destroy(made->gameObject());
    rows.clear();
}

void TournamentRewardUI::AddRow(std::size_t index, const std::vector<std::string>& rewards) {
    // No templates, no rows.
    if (rowTemplatesInOrder.empty()) return;
    // With three templates, index 5 takes template 2. The empty check above matters here, as
    // size() - 1 would wrap around.
    const std::string& prefab = rowTemplatesInOrder[std::min(index, rowTemplatesInOrder.size() - 1)];
    engine::GameObject* go = engine::Templates::Instantiate(prefab, listContainer.Get());
    RankingRowUI* row = go ? go->GetComponent<RankingRowUI>() : nullptr;
    if (row == nullptr) return;
    row->LoadData(RankText(index, rewards.size()), rewards[index]);
    rows.emplace_back(row);
}

// The rewards are taken by value, because the caller's vector may be gone when the routine
// resumes.
engine::Routine TournamentRewardUI::Build(std::vector<std::string> rewards) {
    ClearRows();
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (i > 0 && i % 5 == 0) co_await engine::EndOfFrame{};
        AddRow(i, rewards);
    }
}
