#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "online/json/JsonSchema.h"

namespace jsontest {

// Reads into a freshly constructed record and fails the test with the reader's message when it does not parse.
template <json::Record T>
T ReadOk(std::string_view text) {
    T record{};
    std::string error;
    EXPECT_TRUE(json::Read(text, record, &error)) << text << "\n  -> " << error;
    return record;
}

// The reader's message for a document that must not parse.
template <json::Record T>
std::string ReadFails(std::string_view text) {
    T record{};
    std::string error;
    EXPECT_FALSE(json::Read(text, record, &error)) << text << " should not parse";
    return error;
}

template <json::Record T>
std::string WriteFails(const T& record) {
    try {
        const std::string text = json::Write(record);
        ADD_FAILURE() << "written as " << text;
    } catch (const json::WriteError& e) {
        return e.what();
    }
    return {};
}

}  // namespace jsontest
