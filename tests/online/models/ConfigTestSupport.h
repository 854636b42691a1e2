#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "engine/text/WallClock.h"

namespace configtest {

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
