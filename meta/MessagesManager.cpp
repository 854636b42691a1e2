// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/MessagesManager.h"

#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

void MessagesManager::Update() {
    if (isLoaded_) return;
    const IOnlineSession* online = IOnlineSession::Instance();
    isLoaded_ = online && online->UserProfile() && PopupQueueManager::exists() && PopupFactory::exists();
}
