#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

// The banner that pops in at each turn: whose turn it is, the round (or sudden death) and the score. It
// shows for its in-animation and its time on screen, then shrinks away; it stays active at scale 0.
class InGamePlayerTurnIndicator : public engine::Behaviour {
public:
    static constexpr float timeOnScreen = 1.1f;
    static constexpr float animationDuration = 0.5f;
    static constexpr float outDuration = 0.15f;

    // Scene data.
    engine::Ref<engine::GameObject> localPlayerTurnMessage;
    engine::Ref<engine::GameObject> opponentTurnMessage;
    engine::Ref<engine::Label> localPlayerName;
    engine::Ref<engine::Label> opponentName;
    engine::Ref<engine::GameObject> roundNumberContainer;
    engine::Ref<engine::Label> roundNumberLabel;
    engine::Ref<engine::Label> leftScore;
    engine::Ref<engine::Label> rightScore;

    int previousLeftScore = 0;
    int previousRightScore = 0;

    // The names are the players' own: upper-cased and escaped before they meet the banner's markup.
    void LoadPlayerNames(const std::string& localName, const std::string& opponentPlayerName);
    // The banner's line for a name: the format filled with the upper-cased, escaped name.
    static std::string NameLine(const std::string& format, const std::string& name);
    void ShowTurnMessage(int roundNumber, bool isLocalPlayer, int localScore, int opponentScore);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Animate(engine::GameObject* target);
};
