#include "engine/text/WallClock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Ticks of 1970-01-01 00:00:00, where the system clock counts from.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<WallClock> clock = std::make_shared<SystemWallClock>();
};

ClockSlot& Slot() {
    // Never destroyed: logging or timers may still ask for the time while statics are torn down.
    static ClockSlot* slot = new ClockSlot();
    return *slot;
}

}  // namespace

DateTime SystemWallClock::UtcNow() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            sinceEpoch);
    return DateTime(kUnixEpochTicks + hundredNs.count(), DateTimeKind::Utc);
}

std::shared_ptr<WallClock> WallClock::Current() {
    ClockSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.clock;
}

void WallClock::Set(std::shared_ptr<WallClock> clock) {
    if (!clock) clock = std::make_shared<SystemWallClock>();
    ClockSlot& slot = Slot();
    std::shared_ptr<WallClock> old;
    {
        std::lock_guard lock(slot.mutex);
        old = std::exchange(slot.clock, std::move(clock));
    }
    // `old` is released outside the lock in case its destructor asks for the time.
}

}  // namespace engine
