#pragma once

#include "online/models/InboxRecords.h"

class MessageExtensions {
public:
    // Whether the message carries something to claim; false without a message.
    static bool HasAttachments(const Online::Server::Models::Message* message);
};
