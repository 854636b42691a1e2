// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/PurchaseManager.h"

#include "online/AzureOnlineManager.h"

void PurchaseManager::Update() {
    if (isLoaded_) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    isLoaded_ = online && online->UserProfile();
}
