#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "online/models/InboxRecords.h"

enum class InboxItemType : std::int32_t { UnclaimedReward = 0, ClaimedReward = 1, RegularMessage = 2 };

// The inbox screen: loads the player's messages (spinner up meanwhile) and lists the visible ones newest
// first, one card each. While open it rebuilds the list from the messages held whenever they change (a
// claim removes its card), without fetching again. The load's spinner and the inbox manager's load gate go
// with the load routine however it ends, so a close or a reboot mid-load blocks no later load.
class InboxMenu2UIPanel : public BaseUIPanel {
public:
    using Message = Online::Server::Models::Message;

    // Scene data.
    engine::Ref<engine::Label> noItemsMessage;
    engine::Ref<engine::GameObject> messagesContainer;
    engine::Ref<engine::Transform> itemsContainer;
    std::string unclaimedReward;  // card templates
    std::string claimedReward;
    std::string regularMessage;

    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;
    void OnCloseButtonClick() override;

    // The visible messages, newest first.
    static std::vector<Message> VisibleNewestFirst(const std::vector<Message>& messages);
    bool IsLoading() const { return loading_; }

protected:
    void OnDestroy() override;

private:
    engine::Routine LoadData();
    void LoadList();
    void OnMessagesUpdated(std::int64_t count);
    void Unsubscribe();

    bool loading_ = false;
};
