#pragma once

#include "frame/tracking/EventObject.h"

// One reward item shown by the rewards reveal.
class BundleContentsReceivedEvent : public EventObject {
public:
    NullableText bundle_id;
    NullableText bundle_type;         // the bundle's 3D model, lower-cased
    NullableText bundle_provenience;  // where the rewards came from, lower-cased

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "bundle_id", bundle_id);
        event_json::PutText(out, "bundle_type", bundle_type);
        event_json::PutText(out, "bundle_provenience", bundle_provenience);
    }
};
