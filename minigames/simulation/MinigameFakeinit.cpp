/*
 * Waits for the initialiser, then one more frame, then the sound manager, and stops the music.
 */
#include "minigames/simulation/MinigameFakeinit.h"

#include "frame/sound/SoundManager.h"
#include "match/Initialiser.h"

void MinigameFakeinit::Start() {
    StartRoutine(StopMusicWhenReady());
}

engine::Routine MinigameFakeinit::StopMusicWhenReady() {
    const engine::WaitUntil initialiserExists{[] { return Initialiser::instance() != nullptr; }};
    co_await initialiserExists;
    co_await engine::NextFrame{};
    const engine::WaitUntil soundReady{[] { return SoundManager::instance() != nullptr; }};
    co_await soundReady;
    // The wait yields no pointer, so the instance is fetched and tested here.
    if (SoundManager* sound = SoundManager::instance()) sound->StopMusic(false);
}
