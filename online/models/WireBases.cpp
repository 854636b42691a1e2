/*
 * Gives the shared request and reply bases their schemas, which derived records take in through
 * Base, so a field added to a base here reaches all of those.
 */
#include "online/models/WireBases.h"

#include "online/json/JsonSchema.h"

const json::Schema& OnlineRequestCommon::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<OnlineRequestCommon>().Field("rqid", &OnlineRequestCommon::requestId).Build();
    return schema;
}

// Carries nothing but the inherited request id, "rqid".
const json::Schema& EmptyRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<EmptyRequest>().Base<OnlineRequestCommon>().Build();
    return schema;
}

const json::Schema& EmptyRequestCommon::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<EmptyRequestCommon>().Base<OnlineRequestCommon>().Build();
    return schema;
}

// Binds no field. Reply records still name it as their Base, so that a common reply field would
// need adding in one place only.
const json::Schema& OnlineResultCommon::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<OnlineResultCommon>().Build();
    return schema;
}

const json::Schema& EmptyResultCommon::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<EmptyResultCommon>().Base<OnlineResultCommon>().Build();
    return schema;
}

// ok starts as false, so a reply that never set it doesn't read as success.
const json::Schema& OkResultCommon::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<OkResultCommon>()
                                           .Base<OnlineResultCommon>()
                                           .Field("ok", &OkResultCommon::ok)
                                           .Build();
    return schema;
}
