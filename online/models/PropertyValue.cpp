/*
 * Turns property text into typed values and back. Constructors and arithmetic go through SetText,
 * which stores the text and has ResolveValue try each reading in a fixed order, so the typed
 * members are derived from _value. Comparisons then look for a form both sides have, while the
 * To... helpers return a fallback when the wanted form is absent. Code that writes _value directly
 * must call ResolveValue afterwards, or the typed members still describe the old text.
 */
#include "online/models/PropertyValue.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/text/Ascii.h"
#include "engine/text/CompositeFormat.h"
#include "online/InvariantNumbers.h"
#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

namespace {

// Only the two words count. "1" and "0" are left for the integer step, so they never become bools.
std::optional<bool> ParseBool(std::string_view text) {
    text = InvariantNumbers::Trim(text);
    if (engine::Ascii::EqualsIgnoreCase(text, "true")) return true;
    if (engine::Ascii::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

// Reads `count` digits (exactly, or 1 to `count` when `atMost`) at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, bool atMost, int& value) {
    // The output is overwritten even when the read fails, so callers use it only after a true
    // result. Callers ask for at most four digits, so the sum cannot overflow an int.
    value = 0;
    std::size_t read = 0;
    while (pos < text.size() && read < count && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++read;
    }
    // Digits beyond the count are left unread. With "123/" and a count of 2, the value is 12 and
    // pos stands at "3", so the caller's Expect for '/' fails.
    return atMost ? read >= 1 : read == count;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<engine::DateTime> MakeDate(int year, int month, int day, int hour, int minute, int second) {
    // Year and month are tested before DaysInMonth is called with them. The time parts need no
    // lower bound because ReadDigits takes no sign. 02/30/2024 fails here, as February 2024 has 29
    // days.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > engine::DateTime::DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return engine::DateTime(year, month, day, hour, minute, second);
}

// "MM/dd/yyyy" with an optional " HH:mm" or " HH:mm:ss": the invariant form this game writes dates in.
std::optional<engine::DateTime> ParseInvariantDate(std::string_view text) {
    std::size_t pos = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 2, true, month) || !Expect(text, pos, '/') ||
        !ReadDigits(text, pos, 2, true, day) || !Expect(text, pos, '/') ||
        !ReadDigits(text, pos, 4, false, year))
        return std::nullopt;
    if (pos < text.size()) {
        // The hour may have one digit but the minute needs two: "1/2/2024 9:05" is read, "1/2/2024
        // 9:5" is not.
        if (!Expect(text, pos, ' ') || !ReadDigits(text, pos, 2, true, hour) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, false, minute))
            return std::nullopt;
        // Text left after the minute must be a complete seconds part, so a lone trailing colon, as
        // in "10:30:", fails.
        if (pos < text.size() && (!Expect(text, pos, ':') || !ReadDigits(text, pos, 2, false, second)))
            return std::nullopt;
        if (pos != text.size()) return std::nullopt;
    }
    return MakeDate(year, month, day, hour, minute, second);
}

// "yyyy-MM-dd" alone.
std::optional<engine::DateTime> ParseIsoDate(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!ReadDigits(text, pos, 4, false, year) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, false, month) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, false, day) || pos != text.size())
        return std::nullopt;
    return MakeDate(year, month, day, 0, 0, 0);
}

std::optional<engine::DateTime> ParseDate(std::string_view text) {
    // The trim happens once here because the two local parsers accept no blanks around the date.
    text = InvariantNumbers::Trim(text);
    if (auto iso = engine::DateTime::ParseIso8601(text)) return iso;
    if (auto date = ParseIsoDate(text)) return date;
    return ParseInvariantDate(text);
}

std::string TwoDigits(int value) {
    return engine::Format("{0:D2}", value);
}

// Writes nothing finer than seconds. The zero padding matters for reading back: ParseInvariantDate
// wants exactly four year digits and two each for minute and second.
std::string FormatInvariantDate(engine::DateTime value) {
    return TwoDigits(value.Month()) + "/" + TwoDigits(value.Day()) + "/" +
           engine::Format("{0:D4}", value.Year()) + " " + TwoDigits(value.Hour()) + ":" +
           TwoDigits(value.Minute()) + ":" + TwoDigits(value.Second());
}

}  // namespace

std::optional<PropertyVersion> PropertyVersion::TryParse(std::string_view text) {
    text = InvariantNumbers::Trim(text);
    // The -1 defaults mark absent parts: "1.4" yields {1, 4, -1, -1}.
    std::int32_t parts[4] = {0, 0, -1, -1};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // Tested before the part is stored, so a fifth part ends the parse instead of writing past
        // the array. The empty test rejects "", ".5", "1..2" and "1.".
        if (count == 4 || part.empty()) return std::nullopt;
        // Rejecting signs here keeps a parsed part from ever being -1, the mark for an absent one.
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        const std::optional<std::int32_t> number = InvariantNumbers::TryParseInt32(part);
        if (!number) return std::nullopt;
        parts[count++] = *number;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return PropertyVersion{parts[0], parts[1], parts[2], parts[3]};
}

std::string PropertyVersion::ToString() const {
    std::string text = std::to_string(Major) + "." + std::to_string(Minor);
    // Revision is written only after Build, since its position in the text is what identifies it.
    if (Build >= 0) {
        text += "." + std::to_string(Build);
        if (Revision >= 0) text += "." + std::to_string(Revision);
    }
    return text;
}

PropertyValue::PropertyValue(std::string value) {
    SetText(std::move(value));
}

PropertyValue::PropertyValue(const char* value) {
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    SetText(value ? std::string(value) : std::string());
}

PropertyValue::PropertyValue(std::int32_t value) {
    SetText(std::to_string(value));
}

PropertyValue::PropertyValue(double value) {
    SetText(engine::Format("{0}", value));
}

PropertyValue::PropertyValue(bool value) {
    SetText(value ? "True" : "False");
}

PropertyValue::PropertyValue(engine::DateTime value) {
    SetText(FormatInvariantDate(value));
}

void PropertyValue::SetText(std::string text) {
    _value = std::move(text);
    ResolveValue();
}

// The order decides which reading wins. "1.4" is taken by the double step and does not reach the
// version step, while "1.4.2" is no number and can get there.
void PropertyValue::ResolveValue() {
    ValueAsBool.reset();
    ValueAsInt.reset();
    ValueAsDouble.reset();
    ValueAsDate.reset();
    ValueAsVersion.reset();

    if ((ValueAsBool = ParseBool(_value))) return;
    // Filling the double as well lets 42 be compared with 42.5. Digits beyond the int32 range,
    // such as 2147483648, fall through to the double step.
    if ((ValueAsInt = InvariantNumbers::TryParseInt32(_value))) {
        ValueAsDouble = static_cast<double>(*ValueAsInt);
        return;
    }
    if ((ValueAsDouble = InvariantNumbers::TryParseDouble(_value))) return;
    if ((ValueAsDate = ParseDate(_value))) return;
    ValueAsVersion = PropertyVersion::TryParse(_value);
}

std::string PropertyValue::ToString(const PropertyValue* value) {
    return value ? value->_value : std::string();
}

std::int32_t PropertyValue::ToInt32(const PropertyValue* value) {
    // "42.5" gives the fallback too, as nothing is rounded. The fallback is also a valid int32, so
    // use IsInt to tell the two apart.
    return value && value->ValueAsInt ? *value->ValueAsInt : std::numeric_limits<std::int32_t>::min();
}

double PropertyValue::ToDouble(const PropertyValue* value) {
    // lowest() is the most negative double; min() would be the smallest positive normal one.
    return value && value->ValueAsDouble ? *value->ValueAsDouble : std::numeric_limits<double>::lowest();
}

bool PropertyValue::ToBool(const PropertyValue* value) {
    return value && value->ValueAsBool ? *value->ValueAsBool : false;
}

engine::DateTime PropertyValue::ToDateTime(const PropertyValue* value) {
    return value && value->ValueAsDate ? *value->ValueAsDate : engine::DateTime::MinValue();
}

namespace {

// -1, 0 or 1 from the first form both sides have (int32, double, date-time, version); nullopt when none.
template <class T>
std::optional<int> CompareForm(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) return std::nullopt;
    if (*a < *b) return -1;
    if (*b < *a) return 1;
    return 0;
}

// For 42 and 42.5 the integer step finds no pair, so the doubles decide and the result is -1.
// Bools have no order here.
std::optional<int> CompareOrdered(const PropertyValue& a, const PropertyValue& b) {
    if (auto c = CompareForm(a.ValueAsInt, b.ValueAsInt)) return c;
    if (auto c = CompareForm(a.ValueAsDouble, b.ValueAsDouble)) return c;
    if (auto c = CompareForm(a.ValueAsDate, b.ValueAsDate)) return c;
    return CompareForm(a.ValueAsVersion, b.ValueAsVersion);
}

}  // namespace

// A missing shared form makes all four ordering operators false, so !(a < b) does not imply a >=
// b.
bool operator<(const PropertyValue& a, const PropertyValue& b) {
    const auto c = CompareOrdered(a, b);
    return c && *c < 0;
}

// Plain texts are not ordered: "abc" == "abc" holds, yet "abc" <= "abc" is false.
bool operator<=(const PropertyValue& a, const PropertyValue& b) {
    const auto c = CompareOrdered(a, b);
    return c && *c <= 0;
}

bool operator>(const PropertyValue& a, const PropertyValue& b) {
    const auto c = CompareOrdered(a, b);
    return c && *c > 0;
}

bool operator>=(const PropertyValue& a, const PropertyValue& b) {
    const auto c = CompareOrdered(a, b);
    return c && *c >= 0;
}

// Equal values may have different texts: "TRUE" equals "true" through the bool, and "1.0" equals
// "1" through the double.
bool operator==(const PropertyValue& a, const PropertyValue& b) {
    if (a.ValueAsInt && b.ValueAsInt) return *a.ValueAsInt == *b.ValueAsInt;
    if (a.ValueAsDouble && b.ValueAsDouble) return *a.ValueAsDouble == *b.ValueAsDouble;
    if (a.ValueAsDate && b.ValueAsDate) return *a.ValueAsDate == *b.ValueAsDate;
    if (a.ValueAsBool && b.ValueAsBool) return *a.ValueAsBool == *b.ValueAsBool;
    if (a.ValueAsVersion && b.ValueAsVersion) return *a.ValueAsVersion == *b.ValueAsVersion;
    return a._value == b._value;
}

void PropertyValue::ChangeBy(double amount) {
    // Every integer also has its double form, so the double decides for both kinds of amount; typing the new
    // text again keeps the integer form in step (42 + 1 is the integer 43, 42 + 0.5 no integer at all).
    if (!ValueAsDouble) return;
    // A sum can leave the int32 range: 2147483647 + 1 becomes 2147483648, which is typed as a
    // double only.
    const double changed = *ValueAsDouble + amount;
    if (std::isfinite(changed)) SetText(engine::Format("{0}", changed));
}

PropertyValue& PropertyValue::operator+=(std::int32_t amount) {
    ChangeBy(static_cast<double>(amount));
    return *this;
}

PropertyValue& PropertyValue::operator-=(std::int32_t amount) {
    // Converted before negating, because -2147483648 has no positive int32 counterpart.
    ChangeBy(-static_cast<double>(amount));
    return *this;
}

PropertyValue& PropertyValue::operator+=(double amount) {
    ChangeBy(amount);
    return *this;
}

PropertyValue& PropertyValue::operator-=(double amount) {
    ChangeBy(-amount);
    return *this;
}

// Only the text is mapped, so after a read the typed members depend on OnAfterRead.
const json::Schema& PropertyValue::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<PropertyValue>().Field("v", &PropertyValue::_value).Build();
    return schema;
}

}  // namespace Online::Server::Models
