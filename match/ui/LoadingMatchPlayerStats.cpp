/*
 * Fills the two sides of the versus screen. Both public load methods pass their own labels and
 * stat items to one shared Load, which shows the name, writes the rating and starts the stat bars
 * one after another. Awake hides the names, and each appears only when its side is loaded.
 */
#include "match/ui/LoadingMatchPlayerStats.h"

#include "engine/text/CompositeFormat.h"
#include "match/model/PlayerData.h"

void LoadingMatchPlayerStats::Awake() {
    if (engine::GameObject* holder = debugSkillRatingHolder.Get()) holder->SetActive(false);
    if (engine::Label* name = playerName.Get()) name->gameObject()->SetActive(false);
    if (engine::Label* name = opponentName.Get()) name->gameObject()->SetActive(false);
}

void LoadingMatchPlayerStats::LoadLocalPlayer(const std::string& name, const PlayerData& character) {
    Load(playerName, playerSkillRating, playerStats, name, character);
}

void LoadingMatchPlayerStats::LoadOpponent(const std::string& name, const PlayerData& character) {
    Load(opponentName, opponentSkillRating, opponentStats, name, character);
}

void LoadingMatchPlayerStats::ToggleSkillRatingDebug() {
    if (engine::GameObject* holder = debugSkillRatingHolder.Get()) holder->SetActive(false);
}

void LoadingMatchPlayerStats::Load(const engine::Ref<engine::Label>& nameLabel,
                                   const engine::Ref<engine::Label>& rating,
                                   const std::vector<engine::Ref<LoadingMatchPlayerStatsItem>>& items,
                                   const std::string& name, const PlayerData& character) {
    // Each reference is checked on its own, so a label missing from the scene does not stop the
    // rest.
    if (engine::Label* label = nameLabel.Get()) {
        label->SetText(name);
        label->gameObject()->SetActive(true);
    }
    if (engine::Label* label = rating.Get()) label->SetText(engine::Format("SR: {0}", character.skillRating));
    // With the header's delays, items 0, 1 and 2 start after 0.1, 0.3 and 0.5 seconds. An empty
    // slot still uses up its turn.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (LoadingMatchPlayerStatsItem* item = items[i].Get())
            item->LoadStatAnimated(character, initialDelay + showDelay * static_cast<float>(i));
}
