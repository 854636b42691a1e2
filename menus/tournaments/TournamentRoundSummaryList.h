#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "menus/tournaments/TournamentRoundSummary.h"
#include "meta/competition/TournamentManager.h"

// A tournament's rounds, one line each; with effects, the lines follow the player's tournament state (the
// current round stands out, passed rounds are ticked).
class TournamentRoundSummaryList : public engine::Behaviour {
public:
    using Tournament = Online::Server::Models::Tournament;
    using EventState = TournamentManager::EventState;

    // Scene data: registered template names.
    std::string templateCurrent;
    std::string templateGeneric;
    engine::Ref<engine::RectTransform> container;

    std::vector<engine::Ref<TournamentRoundSummary>> rounds;

    // What one line is made of.
    struct Line {
        std::size_t round = 0;
        bool current = false;
        bool isFinal = false;
        bool checkmark = false;
        bool operator==(const Line&) const = default;
    };
    // The lines for a state; a current index outside the rounds marks no line current.
    static std::vector<Line> LinesFor(EventState state, const Tournament& tournament);
    static std::vector<Line> PlainLines(const Tournament& tournament);

    void InitWithEffects(const TournamentManager* manager);
    void InitNoEffects(const Tournament& tournament);

private:
    void Build(const Tournament& tournament, const std::vector<Line>& lines);
    void Clear();
};
