/*
 * Checks a signed duration in ticks: splitting into components, factories taking fractional units,
 * totals and arithmetic that reports overflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/text/TimeSpan.h"

namespace engine {
namespace {

TEST(TimeSpanTest, ComponentsOfANegativeSpanAreTruncatedTowardZero) {
    // One day, 2 h, 3 min, 4 s, 5 ms and 6 ticks, negated as a whole, so each component carries
    // the minus sign.
    TimeSpan span(-(TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
                    4 * TimeSpan::TicksPerSecond + 5 * TimeSpan::TicksPerMillisecond + 6));
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -5);

    TimeSpan halfSecondBack = TimeSpan::FromSeconds(-1.5);
    EXPECT_EQ(halfSecondBack.Ticks(), -15'000'000);
    // The parts must add up to the span: -1 s and -500 ms. Rounding down would give -2 s.
    EXPECT_EQ(halfSecondBack.Seconds(), -1);
    EXPECT_EQ(halfSecondBack.Milliseconds(), -500);
    EXPECT_DOUBLE_EQ(halfSecondBack.TotalSeconds(), -1.5);

    TimeSpan justUnderAMinute = TimeSpan::FromSeconds(-59.9999);
    // Nothing is rounded up: -59.9999 s stays at -59 and does not become a full minute.
    EXPECT_EQ(justUnderAMinute.Minutes(), 0);
    EXPECT_EQ(justUnderAMinute.Seconds(), -59);
}

TEST(TimeSpanTest, FactoriesCutFractionsBelowOneTick) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.00000005).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.00000019).Ticks(), -1);
    EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Ticks(), 25'000);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).Ticks(), 90 * TimeSpan::TicksPerSecond);
    EXPECT_EQ(TimeSpan::FromHours(-0.25).Ticks(), -15 * TimeSpan::TicksPerMinute);
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
    // Whole values stay exact where a double of the tick count would not.
    EXPECT_EQ(TimeSpan::FromDays(10'000'000).Ticks(), 10'000'000 * TimeSpan::TicksPerDay);
    // Too large and not a number are told apart by exception type.
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
}

TEST(TimeSpanTest, TotalsAndArithmetic) {
    TimeSpan span = TimeSpan::FromHours(36);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 36.0);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 2160.0);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 129'600'000.0);
    EXPECT_EQ((span - TimeSpan::FromDays(2)).Ticks(), -12 * TimeSpan::TicksPerHour);
    // 36 hours is one day and 12 hours, so the Hours component is -12, while TotalHours covers the
    // whole span.
    EXPECT_EQ((-span).Hours(), -12);
    EXPECT_LT(-span, TimeSpan::Zero());
    EXPECT_EQ(span + TimeSpan::Zero(), span);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    // The lowest 64-bit value has no positive counterpart, so negating it has to throw.
    EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
}

}  // namespace
}  // namespace engine
