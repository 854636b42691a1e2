/*
 * Starts a coroutine that fades the children between the configured alpha values.
 */
#include "frame/ui/ME_SelfFadeOnEntry.h"

#include "frame/coroutines/CoroutineUtils.h"

void ME_SelfFadeOnEntry::OnEnable() {
    StartRoutine(
        CoroutineUtils::FadeAllChildren(transform(), duration, initialAlpha, targetAlpha, forceAlpha, delay));
}
