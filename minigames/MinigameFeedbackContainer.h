#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "frame/spine/CallbackGenerics.h"
#include "match/ui/ShotResultMessageContainer.h"

struct TargetShotResult;

// The short banners after each minigame shot (awesome, very good, good, bad), each shown for a while with
// the text the mode chose. The modes reach it only through its static events.
class MinigameFeedbackContainer : public engine::Behaviour {
public:
    engine::Ref<ShotResultMessageContainer> awesomeMessage;
    engine::Ref<ShotResultMessageContainer> veryGoodMessage;
    engine::Ref<ShotResultMessageContainer> goodMessage;
    engine::Ref<ShotResultMessageContainer> badMessage;
    float durationFeedbackSeconds = 1.0f;

    static inline GenericVoidDelegate<std::string> AwesomeNeeded;
    static inline GenericVoidDelegate<std::string> GoodNeeded;
    static inline GenericVoidDelegate<std::string> VeryGoodNeeded;
    static inline GenericVoidDelegate<std::string> BadNeeded;

    void OnTargetShotResult(const TargetShotResult& result);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAwesome(std::string text) { Show(awesomeMessage, std::move(text)); }
    void OnGood(std::string text) { Show(goodMessage, std::move(text)); }
    void OnVeryGood(std::string text) { Show(veryGoodMessage, std::move(text)); }
    void OnBad(std::string text) { Show(badMessage, std::move(text)); }
    void Show(const engine::Ref<ShotResultMessageContainer>& banner, std::string text);
    engine::Routine HideAfter(engine::Ref<ShotResultMessageContainer> banner, float seconds);
};
