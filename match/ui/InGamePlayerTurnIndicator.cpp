/*
 * Fills and animates the turn banner. LoadPlayerNames sets both name lines up front; each
 * ShowTurnMessage then picks one side's banner, writes the round and score, and lets Animate pop
 * it in together with the round box and shrink both away.
 */
#include "match/ui/InGamePlayerTurnIndicator.h"

#include <string>

#include "engine/text/CompositeFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/ui/HudObjects.h"

// Animate grows from the current scale and never resets it, so the first pop-in relies on this
// start at zero.
void InGamePlayerTurnIndicator::Awake() {
    hud::HideAtScaleZero(localPlayerTurnMessage.Get());
    hud::HideAtScaleZero(opponentTurnMessage.Get());
    hud::HideAtScaleZero(roundNumberContainer.Get());
}

void InGamePlayerTurnIndicator::OnDestroy() {
    for (const engine::Ref<engine::GameObject>& banner : {localPlayerTurnMessage, opponentTurnMessage})
        if (engine::GameObject* go = banner.Get()) engine::Tweens::Kill(go->transform());
}

std::string InGamePlayerTurnIndicator::NameLine(const std::string& format, const std::string& name) {
    // Upper-casing comes before escaping, so it cannot alter the characters that escaping adds. A
    // format whose placeholders do not fit is shown as it stands.
    return engine::TryFormat(format, {engine::FormatArg(engine::RichText::Escape(ToDisplayUpper(name)))})
        .value_or(format);
}

void InGamePlayerTurnIndicator::LoadPlayerNames(const std::string& localName,
                                                const std::string& opponentPlayerName) {
    const std::string format = LocalizationManager::Text("TURN_WHOSE_TURN");
    auto fill = [&format](const engine::Ref<engine::Label>& label, const std::string& name) {
        if (engine::Label* l = label.Get()) l->SetText(NameLine(format, name));
    };
    fill(localPlayerName, localName);
    fill(opponentName, opponentPlayerName);
}

void InGamePlayerTurnIndicator::ShowTurnMessage(int roundNumber, bool isLocalPlayer, int localScore,
                                                int opponentScore) {
    Animate((isLocalPlayer ? localPlayerTurnMessage : opponentTurnMessage).Get());
    const FreeKicksGameModeData* match = hud::CurrentMatch();
    // With no match handed over yet, the label falls back to the numbered round text.
    if (engine::Label* label = roundNumberLabel.Get())
        label->SetText(match != nullptr && match->IsInShootOuts()
                           ? LocalizationManager::Text("TURN_EXTRA_ROUND")
                           : hud::TextWith("TURN_ROUND_N", roundNumber));
    if (engine::Label* label = leftScore.Get()) label->SetText(std::to_string(localScore));
    if (engine::Label* label = rightScore.Get()) label->SetText(std::to_string(opponentScore));
    previousLeftScore = localScore;
    previousRightScore = opponentScore;
}

void InGamePlayerTurnIndicator::Animate(engine::GameObject* target) {
    for (engine::GameObject* go : {target, roundNumberContainer.Get()}) {
        if (go == nullptr) continue;
        engine::Transform* t = go->transform();
        // A turn may start while the last banner is still up; its delayed shrink would otherwise
        // hide the new one early.
        engine::Tweens::Kill(t);
        if (!go->activeSelf()) go->SetActive(true);
        engine::Tweens::Scale(t, 1.0f, animationDuration).SetEase(engine::Ease::OutBack);
        // Both tweens are queued at once, so the delay covers the growth too: 0.5 + 1.1 = 1.6 s,
        // and the banner is gone at 1.75 s.
        engine::Tweens::Scale(t, 0.0f, outDuration).SetDelay(animationDuration + timeOnScreen);
    }
}
