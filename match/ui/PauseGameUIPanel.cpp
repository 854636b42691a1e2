#include "match/ui/PauseGameUIPanel.h"

#include "engine/core/Time.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/model/GameModeData.h"

void PauseGameUIPanel::OnEnable() {
    engine::Ref<PauseGameUIPanel> self(this);
    pauseListener_ = engine::Device::AddPauseListener([self](bool paused) {
        if (PauseGameUIPanel* panel = self.Get()) panel->OnApplicationPause(paused);
    });
}

void PauseGameUIPanel::OnDisable() {
    pauseListener_.Remove();
}

void PauseGameUIPanel::Init(UIPanelOptionsPtr options) {
    leavingGame = false;
    BaseUIPanel::Init(std::move(options));
    // The intro match cannot be left. Asked of the match itself: the tutorial's own mark may already be
    // gone when a later match is paused.
    if (engine::Button* leave = leaveGameButton.Get()) {
        const Initialiser* initialiser = Initialiser::instance();
        const GameModeData* match = initialiser ? initialiser->gameModeData.get() : nullptr;
        const bool intro = match && match->GameMode() == Online::Server::Models::GameModeType::IntroMatch;
        leave->SetInteractable(!intro);
    }
    InitCheatsButton();
    PauseGame();
    if (const PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance()) {
        if (AnimatedToggle* t = soundToggle.Get()) t->SetIsOnWithoutNotify(prefs->SoundOn(), false);
        if (AnimatedToggle* t = musicToggle.Get()) t->SetIsOnWithoutNotify(prefs->MusicOn(), false);
        if (AnimatedToggle* t = drawLineToggle.Get()) t->SetIsOnWithoutNotify(prefs->DrawInputLine(), false);
    }
}

void PauseGameUIPanel::InitCheatsButton() {
    if (engine::GameObject* cheats = openCheatsMenuButton.Get()) cheats->SetActive(false);
}

void PauseGameUIPanel::PauseGame() {
    engine::Time::SetTimeScale(0.0f);
    GlobalCallbacks::OnGamePaused.NotifyAction();
    isGamePaused = true;
}

void PauseGameUIPanel::Reset() {
    BaseUIPanel::Reset();
    ResumeGame();
}

void PauseGameUIPanel::ResumeGame() {
    engine::Time::SetTimeScale(1.0f);
    const bool wasPaused = isGamePaused;
    isGamePaused = false;
    // A close after leaving (or a second close) resumes nothing that listeners have not heard of.
    if (!leavingGame && wasPaused) GlobalCallbacks::OnGameResumed.NotifyAction();
}

void PauseGameUIPanel::LeaveGame() {
    if (leavingGame) return;
    leavingGame = true;
    isGamePaused = false;
    GlobalCallbacks::OnLeavingGame.NotifyAction();
    OnCloseButtonClick();
    // The match ends now whatever the close animation does: the game clock runs again for the end flow.
    engine::Time::SetTimeScale(1.0f);
    if (Initialiser* initialiser = Initialiser::instance()) initialiser->ForfeitMatch();
}

void PauseGameUIPanel::OnSoundToggle(bool value) {
    if (PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance()) prefs->SetSoundOn(value);
    if (!value)
        if (SoundManager* sound = SoundManager::instance()) sound->StopSFXSounds();
}

void PauseGameUIPanel::OnMusicToggle(bool value) {
    if (PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance()) prefs->SetMusicOn(value);
    if (SoundManager* sound = SoundManager::instance()) {
        if (value)
            sound->PlayBgMusic();
        else
            sound->StopMusic(false);
    }
}

void PauseGameUIPanel::OnDrawLineToggle(bool value) {
    if (PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance())
        prefs->SetDrawInputLine(value);
}

void PauseGameUIPanel::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus && isGamePaused) StartRoutine(PauseResume());
}

engine::Routine PauseGameUIPanel::PauseResume() {
    // Back from the background while paused: the game stays paused. The clock is held at 0 through the
    // frame (a frame at full speed would let game time pass behind the menu).
    engine::Time::SetTimeScale(0.0f);
    co_await engine::EndOfFrame{};
    if (isGamePaused) engine::Time::SetTimeScale(0.0f);
}
