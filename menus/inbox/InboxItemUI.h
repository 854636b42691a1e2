#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "online/models/InboxRecords.h"

// One card of the inbox: title, reception date, body and, for a reward, its bag and claim button; it
// expands and collapses. Every text that comes from the server reaches the labels escaped, so markup in a
// message shows as written.
class InboxItemUI : public engine::Behaviour {
public:
    using Message = Online::Server::Models::Message;

    // Scene data; every label and the icon are optional.
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> received;
    engine::Ref<engine::Label> expiration;
    engine::Ref<engine::Label> message;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::GameObject> collapseIcon;
    engine::Ref<engine::GameObject> expandIcon;
    float collapsedHeight = 180.0f;
    float expandedHeight = 600.0f;

    bool expanded = true;
    Message myMessage;

    void LoadData(const Message& m);
    void OnClaimButtonClick();
    void OnToggleCLick();
    void SetState(bool isExpanded);

    // The card's texts, as shown (markup-safe).
    static std::string TitleFor(const Message& m);
    static std::string BodyFor(const Message& m);
    // "TODAY", "YESTERDAY" or "year-month-day" of the device's local date; "invalid timestamp" for a time
    // the calendar cannot hold.
    static std::string ReceptionText(std::int64_t createdAt, engine::DateTime localNow);

protected:
    void OnEnable() override;
};
