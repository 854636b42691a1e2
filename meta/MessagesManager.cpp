// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/MessagesManager.h"

#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"
#include "online/AzureOnlineManager.h"

void MessagesManager::Update() {
    if (isLoaded_) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    isLoaded_ = online && online->UserProfile() && PopupQueueManager::exists() && PopupFactory::exists();
}
