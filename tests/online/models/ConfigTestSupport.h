#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/text/DateTime.h"
#include "engine/text/WallClock.h"
#include "online/json/Json.h"

namespace configtest {

// A file of the repository, read whole; the test fails when it is missing.
inline std::string ReadSourceFile(const std::string& relative) {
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

// The written form of a record as a document, for key-by-key comparisons.
template <json::Record T>
nlohmann::json Written(const T& record) {
    return nlohmann::json::parse(json::Write(record));
}

// Drives the UTC clock by hand for the test's lifetime and puts the system clock back afterwards.
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualWallClock>(
            engine::DateTime(2025, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
        engine::WallClock::Set(clock);
    }
    void TearDown() override { engine::WallClock::Set(nullptr); }

    engine::DateTime Now() const { return clock->UtcNow(); }
    void SetNow(engine::DateTime now) { clock->Set(now); }
    void Advance(double seconds) { clock->Advance(engine::TimeSpan::FromSeconds(seconds)); }

    std::shared_ptr<engine::ManualWallClock> clock;
};

}  // namespace configtest
