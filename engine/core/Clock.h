#pragma once

#include <chrono>
#include <memory>

namespace engine {

// Monotonic real time in seconds. The frame loop reads time only through one of these, so tests can drive it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() : start_(std::chrono::steady_clock::now()) {}
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advanced by hand; the test harness owns one.
class ManualClock final : public Clock {
public:
    double Seconds() const override { return seconds_; }
    void Advance(double seconds) { seconds_ += seconds; }
    void Set(double seconds) { seconds_ = seconds; }

private:
    double seconds_ = 0.0;
};

}  // namespace engine
