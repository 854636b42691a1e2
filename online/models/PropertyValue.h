#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/DateTime.h"
#include "online/json/Json.h"

namespace Online::Server::Models {

// A version number of two to four non-negative parts ("1.4.2"); absent parts count as -1, so 1.4 < 1.4.0.
struct PropertyVersion {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::int32_t Build = -1;
    std::int32_t Revision = -1;

    // Two to four dot-separated non-negative int32 parts, digits only (blanks at both ends allowed).
    static std::optional<PropertyVersion> TryParse(std::string_view text);
    // The parts that are present, joined by dots.
    std::string ToString() const;

    friend auto operator<=>(const PropertyVersion&, const PropertyVersion&) = default;
};

// A user property: text on the wire ("v"), typed on arrival. Every way of making one goes through the text,
// so a value made from 42 and one read as "42" are the same. Reading from JSON types the text once the
// object has been read.
class PropertyValue {
public:
    // Implicit, so a property is set as plainly as its value: properties["Device_Platform"] = "Android".
    PropertyValue() = default;
    PropertyValue(std::string value);
    PropertyValue(const char* value);
    PropertyValue(std::int32_t value);      // decimal text
    PropertyValue(double value);            // the invariant text form ("0.5", "1E+20")
    PropertyValue(bool value);              // "True" / "False"
    PropertyValue(engine::DateTime value);  // "MM/dd/yyyy HH:mm:ss"

    std::string _value;  // "v"

    // Never on the wire.
    std::optional<bool> ValueAsBool;
    std::optional<std::int32_t> ValueAsInt;
    std::optional<double> ValueAsDouble;
    std::optional<engine::DateTime> ValueAsDate;
    std::optional<PropertyVersion> ValueAsVersion;
    const std::string& ValueAsString() const { return _value; }

    bool IsBool() const { return ValueAsBool.has_value(); }
    bool IsInt() const { return ValueAsInt.has_value(); }
    bool IsDouble() const { return ValueAsDouble.has_value(); }
    bool IsDateTime() const { return ValueAsDate.has_value(); }
    bool IsVersion() const { return ValueAsVersion.has_value(); }
    // None of bool, int, double and date-time; a version still counts as plain text.
    bool IsPlainText() const { return !IsBool() && !IsInt() && !IsDouble() && !IsDateTime(); }

    // Types the text: the first reading that fits of bool ("true"/"false", any case), int32 (also sets the
    // double), double, date-time (ISO 8601, or "MM/dd/yyyy" with an optional " HH:mm[:ss]"), version. The
    // typed members always follow the current text: earlier readings are cleared first.
    void ResolveValue();
    // The reader's hook once "v" has been read.
    void OnAfterRead() { ResolveValue(); }

    // Out of a value, null included: the text (empty for null), or the typed form or its fallback.
    static std::string ToString(const PropertyValue* value);
    static std::int32_t ToInt32(const PropertyValue* value);         // fallback -2147483648
    static double ToDouble(const PropertyValue* value);              // fallback the lowest double
    static bool ToBool(const PropertyValue* value);                  // fallback false
    static engine::DateTime ToDateTime(const PropertyValue* value);  // fallback the minimum date
    explicit operator std::string() const { return ToString(this); }
    explicit operator std::int32_t() const { return ToInt32(this); }
    explicit operator double() const { return ToDouble(this); }
    explicit operator bool() const { return ToBool(this); }
    explicit operator engine::DateTime() const { return ToDateTime(this); }

    // The first form both sides have decides: int32, double, date-time, version; none shared: false.
    friend bool operator<(const PropertyValue& a, const PropertyValue& b);
    friend bool operator<=(const PropertyValue& a, const PropertyValue& b);
    friend bool operator>(const PropertyValue& a, const PropertyValue& b);
    friend bool operator>=(const PropertyValue& a, const PropertyValue& b);
    // The first shared form of int32, double, date-time, bool, version decides; none shared: the texts.
    friend bool operator==(const PropertyValue& a, const PropertyValue& b);
    friend bool operator!=(const PropertyValue& a, const PropertyValue& b) { return !(a == b); }

    // Numeric values change by the amount and their text is rewritten and typed again; other values stay. A
    // result that is not a finite number leaves the value as it was.
    PropertyValue& operator+=(std::int32_t amount);
    PropertyValue& operator-=(std::int32_t amount);
    PropertyValue& operator+=(double amount);
    PropertyValue& operator-=(double amount);

    static const json::Schema& JsonSchema();

private:
    void SetText(std::string text);
    void ChangeBy(double amount);
};

}  // namespace Online::Server::Models
