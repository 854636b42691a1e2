/*
 * Tells whether a message has at least one attachment.
 */
#include "online/ProfileHelpers/MessageExtensions.h"

bool MessageExtensions::HasAttachments(const Online::Server::Models::Message* message) {
    return message != nullptr && !message->attachments.empty();
}
