#pragma once

#include "frame/tracking/EventObject.h"

// The application went to the background or came back; only the shared fields.
class InterruptEvent : public EventObject {};
