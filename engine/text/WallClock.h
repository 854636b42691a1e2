#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/text/DateTime.h"

namespace engine {

// The calendar clock. Everything that needs today's date or the current UTC time asks WallClock::Current(),
// so tests can swap in a ManualWallClock and drive countdowns without waiting.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime UtcNow() const = 0;  // kind Utc

    // Safe to call from any thread; the returned clock stays valid while the caller holds it.
    static std::shared_ptr<WallClock> Current();
    // nullptr puts the system clock back.
    static void Set(std::shared_ptr<WallClock> clock);
};

class SystemWallClock final : public WallClock {
public:
    DateTime UtcNow() const override;
};

// Stands still until the test moves it.
class ManualWallClock final : public WallClock {
public:
    ManualWallClock() : ManualWallClock(DateTime(2000, 1, 1, DateTimeKind::Utc)) {}
    explicit ManualWallClock(DateTime start) { Set(start); }

    DateTime UtcNow() const override { return DateTime(ticks_.load(), DateTimeKind::Utc); }
    // A Local value is converted to UTC first; Unspecified and Utc values are taken as UTC.
    void Set(DateTime now) {
        if (now.Kind() == DateTimeKind::Local) now = now.ToUniversalTime();
        ticks_.store(now.Ticks());
    }
    void Advance(TimeSpan span) { Set(UtcNow() + span); }

private:
    std::atomic<std::int64_t> ticks_{0};
};

}  // namespace engine
