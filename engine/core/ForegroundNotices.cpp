/*
 * The scene-load subscription only sets a flag; AfterFrame turns it into a single resume notice,
 * and the destructor sends the matching pause only if that resume went out.
 */
#include "engine/core/ForegroundNotices.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"

namespace engine {

ForegroundNotices::ForegroundNotices()
    : watch_(SceneManager::sceneLoaded().Subscribe([this](Scene, LoadSceneMode) { sceneLoaded_ = true; })) {}

ForegroundNotices::~ForegroundNotices() {
    SceneManager::sceneLoaded().Unsubscribe(watch_);
    if (resumed_) Device::RaisePause(true);
}

void ForegroundNotices::AfterFrame() {
    if (!sceneLoaded_ || resumed_) return;
    resumed_ = true;
    Device::RaisePause(false);
}

}  // namespace engine
