#pragma once

#include <string>

#include "online/json/Json.h"

// The common bases of every request and reply record.

struct OnlineRequestCommon {
    std::string requestId;  // "rqid"; empty until the backend client gives it one
    static const json::Schema& JsonSchema();
};

// The body of every endpoint that takes no arguments.
struct EmptyRequest : OnlineRequestCommon {
    static const json::Schema& JsonSchema();
};

struct EmptyRequestCommon : OnlineRequestCommon {
    static const json::Schema& JsonSchema();
};

struct OnlineResultCommon {
    static const json::Schema& JsonSchema();
};

struct EmptyResultCommon : OnlineResultCommon {
    static const json::Schema& JsonSchema();
};

struct OkResultCommon : OnlineResultCommon {
    bool ok = false;  // "ok"
    static OkResultCommon GetOk() {
        OkResultCommon result;
        result.ok = true;
        return result;
    }
    static const json::Schema& JsonSchema();
};
