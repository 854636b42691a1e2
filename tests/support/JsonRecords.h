#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "online/json/Json.h"

namespace test_support {

// A file of the repository, read whole; the test fails when it is missing.
inline std::string ReadRepoFile(const std::string& relative) {
    std::ifstream file(std::string(GAME_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing " << relative;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reads into a freshly constructed record and fails the test with the reader's message when it does not
// parse.
template <json::Record T>
T ReadOk(std::string_view text) {
    T record{};
    std::string error;
    EXPECT_TRUE(json::Read(text, record, &error)) << text.substr(0, 400) << "\n  -> " << error;
    return record;
}

// The reader's message for a document that must not parse.
template <json::Record T>
std::string ReadFails(std::string_view text) {
    T record{};
    std::string error;
    EXPECT_FALSE(json::Read(text, record, &error)) << text.substr(0, 400) << " should not parse";
    return error;
}

// The writer's message for a record that must not be written.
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

// The written form of a record as a document, for key-by-key comparisons.
template <json::Record T>
nlohmann::json Written(const T& record) {
    return nlohmann::json::parse(json::Write(record));
}

}  // namespace test_support
