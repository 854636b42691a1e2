/*
 * Maps C++ records to JSON text and back through compile-time codecs and a type-erased schema. A
 * builder collects pointers to members into a Schema, and each pointer is wrapped so that code
 * holding only a void pointer can reach the right codec. Records nested in members go from their
 * codec back into WriteObject and ReadObject, which makes both directions recursive. Writing
 * appends to one shared string. Reading takes a parsed document and moves strings out of it, so a
 * document serves one read. A chain of Path values on the stack follows the recursion for error
 * messages.
 */
#pragma once

// The schema builder that record .cpp files use, and the value codecs behind it. It brings in nlohmann::json,
// so record headers include Json.h only and leave this one to their .cpp files.
//
//   const json::Schema& ClaimBagRequest::JsonSchema() {
//       static const json::Schema schema = json::SchemaBuilder<ClaimBagRequest>()
//           .Base<OnlineRequestCommon>()
//           .Field("id", &ClaimBagRequest::bagId, json::Required::Always)
//           .Build();
//       return schema;
//   }
//
// A record with a public `void OnAfterRead()` gets it called once its own object has been read, also when it
// sits nested inside another record. An exception escaping the hook fails the whole read.
//
// A schema is immutable once built and may be used from any number of threads at once. Nested records'
// schemas are looked up when first used, never while building, so records may nest themselves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/json/JsonEnum.h"

namespace json {

template <class T>
class SchemaBuilder;

namespace detail {

// The parsed document. Objects keep the document's key order so that insertion-ordered maps read in order.
using Dom = nlohmann::ordered_json;

// Where a value sits in the document, for error messages. Lives on the stack; rendered only on failure.
struct Path {
    // Kind tells which of the other fields carry meaning: key for Key, number for Index and the
    // two integer key kinds, neither for Root.
    enum class Kind : std::uint8_t { Root, Key, Index, SignedKey, UnsignedKey };
    // Neither the parent nor the key text is owned. A Path passed as a temporary argument lives
    // until the call ends, which is long enough for the codecs below, but storing one beyond that
    // would leave dangling pointers.
    const Path* parent = nullptr;
    std::string_view key;
    std::uint64_t number = 0;  // the index, or an integer map key
    Kind kind = Kind::Root;

    static Path Member(const Path& parent, std::string_view key) { return Path{&parent, key, 0, Kind::Key}; }
    static Path Item(const Path& parent, std::size_t index) { return Path{&parent, {}, index, Kind::Index}; }
    // The key is kept as its unsigned 64-bit pattern, so -1 is stored as 18446744073709551615. The
    // SignedKey kind is what tells a renderer to cast it back before printing.
    static Path SignedKey(const Path& parent, std::int64_t key) {
        return Path{&parent, {}, static_cast<std::uint64_t>(key), Kind::SignedKey};
    }
    static Path UnsignedKey(const Path& parent, std::uint64_t key) {
        return Path{&parent, {}, key, Kind::UnsignedKey};
    }
    std::string ToString() const;
};

// The codecs rely on these failure functions not returning: they go on to dereference results or
// fall off the end of a value-returning function right after the call, with no return of their
// own.
[[noreturn]] void FailRead(const Path& path, std::string_view message);
// "expected <what>, got <a short form of the value>".
[[noreturn]] void FailExpected(const Path& path, std::string_view what, const Dom& got);
[[noreturn]] void FailWrite(const Path& path, std::string_view message);

// Writing pieces. Text is checked to be valid UTF-8 and escaped.
void AppendString(std::string& out, std::string_view text, const Path& path);
void AppendSigned(std::string& out, std::int64_t value);
void AppendUnsigned(std::string& out, std::uint64_t value);
void AppendDouble(std::string& out, double value, const Path& path);
void AppendFloat(std::string& out, float value, const Path& path);
void AppendFreeForm(std::string& out, const nlohmann::json& value, const Path& path);
void AppendFreeForm(std::string& out, const nlohmann::ordered_json& value, const Path& path);

// Reading pieces.
std::int64_t ReadSigned(const Dom& value, std::int64_t min, std::int64_t max, const Path& path);
std::uint64_t ReadUnsigned(const Dom& value, std::uint64_t max, const Path& path);
double ReadDouble(const Dom& value, const Path& path);
float ReadFloat(const Dom& value, const Path& path);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Map keys written as decimal text.
std::int64_t ParseSignedKey(std::string_view text, std::int64_t min, std::int64_t max, const Path& path);
std::uint64_t ParseUnsignedKey(std::string_view text, std::uint64_t max, const Path& path);

Dom ParseDocument(std::string_view text);  // throws ReadError
void WriteObject(const Schema& schema, const void* record, std::string& out, const Path& path);
void ReadObject(const Schema& schema, Dom& value, void* record, const Path& path);

// False for every type, yet dependent on the template argument, so a static_assert on it fires
// only when the unsupported template is instantiated and not when this header is parsed.
template <class>
inline constexpr bool kUnsupported = false;

// Character types are kept out so that a char member is rejected at compile time and does not
// silently travel as a number. The signed char and unsigned char types still pass, so std::int8_t
// and std::uint8_t travel as numbers.
template <class T>
concept PlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                       !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                       !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

// Also serves the underlying types of enumerations, which may be any integral type.
template <class I>
void WriteAnyInteger(I value, std::string& out) {
    // Widening to 64 bits by signedness lets two non-template functions serve every width. It also
    // makes an 8-bit value print as a number, never as a character.
    if constexpr (std::is_signed_v<I>) {
        AppendSigned(out, static_cast<std::int64_t>(value));
    } else {
        AppendUnsigned(out, static_cast<std::uint64_t>(value));
    }
}

template <class I>
I ReadInteger(const Dom& value, const Path& path) {
    if constexpr (std::is_signed_v<I>) {
        return static_cast<I>(
            ReadSigned(value, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), path));
    } else {
        return static_cast<I>(ReadUnsigned(value, std::numeric_limits<I>::max(), path));
    }
}

template <class E>
std::string_view EnumName(E value) {
    // When two names share one value, the first listed is the one written. An empty result means
    // that no name was found, which callers test for.
    for (const auto& [member, name] : EnumNames<E>::names) {
        if (member == value) return name;
    }
    return {};
}

template <class E>
const E* EnumByName(std::string_view text) {
    // The exact pass runs over the whole table before the case-insensitive one. With names "ab"
    // and "AB" both listed, "AB" finds its own entry, while a single pass ignoring case would stop
    // at "ab". The text "Ab" matches neither exactly and gets the first listed.
    for (const auto& entry : EnumNames<E>::names) {
        if (entry.second == text) return &entry.first;
    }
    for (const auto& entry : EnumNames<E>::names) {
        if (EqualsIgnoreCase(entry.second, text)) return &entry.first;
    }
    // A found result points into the static names table, so callers need not manage its lifetime;
    // null means that neither pass matched.
    return nullptr;
}

// Codec<M>: Write(const M&, out, path), Read(Dom&, M&, path), IsNull(const M&).
template <class M>
struct Codec {
    static_assert(kUnsupported<M>,
                  "json: this member type cannot travel; see the list in online/json/Json.h");
};

template <>
struct Codec<bool> {
    static void Write(bool value, std::string& out, const Path&) { out += value ? "true" : "false"; }
    static void Read(Dom& value, bool& into, const Path& path) {
        // No conversion takes place: 0, 1, "true" and null are all refused. A member that may be
        // null has to be wrapped in std::optional or std::shared_ptr.
        if (!value.is_boolean()) FailExpected(path, "a boolean", value);
        into = value.get<bool>();
    }
    static bool IsNull(bool) { return false; }
};

template <PlainInteger I>
struct Codec<I> {
    static void Write(I value, std::string& out, const Path&) { WriteAnyInteger(value, out); }
    static void Read(Dom& value, I& into, const Path& path) { into = ReadInteger<I>(value, path); }
    static bool IsNull(I) { return false; }
};

template <>
struct Codec<float> {
    static void Write(float value, std::string& out, const Path& path) { AppendFloat(out, value, path); }
    static void Read(Dom& value, float& into, const Path& path) { into = ReadFloat(value, path); }
    static bool IsNull(float) { return false; }
};

template <>
struct Codec<double> {
    static void Write(double value, std::string& out, const Path& path) { AppendDouble(out, value, path); }
    static void Read(Dom& value, double& into, const Path& path) { into = ReadDouble(value, path); }
    static bool IsNull(double) { return false; }
};

template <>
struct Codec<std::string> {
    static void Write(const std::string& value, std::string& out, const Path& path) {
        AppendString(out, value, path);
    }
    static void Read(Dom& value, std::string& into, const Path& path) {
        if (value.is_string()) {
            into = std::move(value.get_ref<std::string&>());  // the document is ours and read once
        } else if (value.is_null()) {
            // A null becomes the empty string, so after reading, null and "" can no longer be told
            // apart. Use std::optional<std::string> where the difference matters.
            into.clear();
        } else {
            FailExpected(path, "a string", value);
        }
    }
    static bool IsNull(const std::string&) { return false; }
};

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    using Underlying = std::underlying_type_t<E>;
    // The lambda is there so that if constexpr can discard the access to EnumNames<E>::byName for
    // enumerations without a names table, where that expression would not be valid.
    static constexpr bool kByName = [] {
        if constexpr (NamedEnum<E>) {
            return static_cast<bool>(EnumNames<E>::byName);
        } else {
            return false;
        }
    }();

    static void Write(E value, std::string& out, const Path& path) {
        if constexpr (kByName) {
            // A value without a declared name travels as its number, which reading accepts.
            const std::string_view name = EnumName(value);
            if (!name.empty()) {
                AppendString(out, name, path);
                return;
            }
        }
        // Reached for enumerations that travel by number, and also for by-name ones whose value
        // has no listed name.
        WriteAnyInteger(static_cast<Underlying>(value), out);
    }
    static void Read(Dom& value, E& into, const Path& path) {
        if constexpr (kByName) {
            if (value.is_string()) {
                const E* found = EnumByName<E>(value.get_ref<const std::string&>());
                if (!found) FailExpected(path, "a known name", value);
                into = *found;
                return;
            }
            // Checked here so that the message mentions both accepted forms; ReadInteger alone
            // would know only about the number.
            if (!value.is_number()) FailExpected(path, "a name or an integer", value);
        }
        // The number is checked against the range of the underlying type, not against the declared
        // members, so an enumeration object may hold a value with no name after reading. Code that
        // switches on it needs to cope with that.
        into = static_cast<E>(ReadInteger<Underlying>(value, path));
    }
    static bool IsNull(E) { return false; }
};

template <>
struct Codec<engine::DateTime> {
    static void Write(const engine::DateTime& value, std::string& out, const Path& path) {
        AppendString(out, value.ToIso8601(), path);
    }
    static void Read(Dom& value, engine::DateTime& into, const Path& path) {
        if (!value.is_string()) FailExpected(path, "an ISO 8601 date and time", value);
        const auto parsed = engine::DateTime::ParseIso8601(value.get_ref<const std::string&>());
        // The target is assigned only after parsing succeeded, so a bad date leaves the previous
        // value in place.
        if (!parsed) FailExpected(path, "an ISO 8601 date and time", value);
        into = *parsed;
    }
    static bool IsNull(const engine::DateTime&) { return false; }
};

template <Record R>
struct Codec<R> {
    static void Write(const R& value, std::string& out, const Path& path) {
        // The address turns into a void pointer here, and the schema later casts it back. The two
        // match only because both come from the same R.
        WriteObject(R::JsonSchema(), &value, out, path);
    }
    static void Read(Dom& value, R& into, const Path& path) {
        ReadObject(R::JsonSchema(), value, &into, path);
    }
    static bool IsNull(const R&) { return false; }
};

template <class T>
struct Codec<std::optional<T>> {
    static void Write(const std::optional<T>& value, std::string& out, const Path& path) {
        if (value) {
            Codec<T>::Write(*value, out, path);
        } else {
            out += "null";
        }
    }
    static void Read(Dom& value, std::optional<T>& into, const Path& path) {
        if (value.is_null()) {
            into.reset();
            return;
        }
        // A value the record's constructor already put there is kept and read into, so its
        // defaults survive for whatever the document does not set. Only an empty optional gets a
        // new value first.
        if (!into) into.emplace();
        Codec<T>::Read(value, *into, path);
    }
    // Only std::optional and std::shared_ptr can report null. Empty strings, empty containers and
    // a JSON value that holds null all count as present.
    static bool IsNull(const std::optional<T>& value) { return !value.has_value(); }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
    static void Write(const std::shared_ptr<T>& value, std::string& out, const Path& path) {
        if (value) {
            Codec<T>::Write(*value, out, path);
        } else {
            out += "null";
        }
    }
    static void Read(Dom& value, std::shared_ptr<T>& into, const Path& path) {
        if (value.is_null()) {
            into.reset();
            return;
        }
        // An existing object is updated in place, not replaced, so any other owner of the same
        // pointer sees the new values. A null in the document only drops this reference.
        if (!into) into = std::make_shared<T>();
        Codec<T>::Read(value, *into, path);
    }
    static bool IsNull(const std::shared_ptr<T>& value) { return value == nullptr; }
};

template <class T, class A>
struct Codec<std::vector<T, A>> {
    static void Write(const std::vector<T, A>& value, std::string& out, const Path& path) {
        out += '[';
        std::size_t index = 0;
        for (const T& item : value) {
            if (index != 0) out += ',';
            // The index is part of the path alone, so that a failure deep inside an item can name
            // its position; nothing is rendered unless that happens.
            Codec<T>::Write(item, out, Path::Item(path, index));
            ++index;
        }
        out += ']';
    }
    // Items are appended to what the record's constructor put there.
    static void Read(Dom& value, std::vector<T, A>& into, const Path& path) {
        // Null and an empty array differ: null removes the items already present, while [] appends
        // nothing and leaves them as they are.
        if (value.is_null()) {
            into.clear();
            return;
        }
        if (!value.is_array()) FailExpected(path, "an array", value);
        auto& items = value.get_ref<Dom::array_t&>();
        // Counts what is already there: 2 items from the constructor and 3 in the document reserve
        // room for 5, so the loop does not reallocate.
        into.reserve(into.size() + items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Each item starts value-initialised and is appended only once fully read. If the
            // third of three fails, the first two stay in the vector.
            T item{};
            Codec<T>::Read(items[i], item, Path::Item(path, i));
            into.push_back(std::move(item));
        }
    }
    static bool IsNull(const std::vector<T, A>&) { return false; }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static void Write(const std::array<T, N>& value, std::string& out, const Path& path) {
        out += '[';
        for (std::size_t i = 0; i < N; ++i) {
            if (i != 0) out += ',';
            Codec<T>::Write(value[i], out, Path::Item(path, i));
        }
        out += ']';
    }
    // Replaced as a whole; a by-value array cannot be null.
    static void Read(Dom& value, std::array<T, N>& into, const Path& path) {
        // Both checks must precede get_ref, which throws the library's own exception on a value of
        // another type, and the length check keeps items[i] within bounds below.
        if (!value.is_array() || value.size() != N) {
            FailExpected(path, "an array of " + std::to_string(N) + (N == 1 ? " item" : " items"), value);
        }
        auto& items = value.get_ref<Dom::array_t&>();
        // Reading into a local copy means that a failure at any item leaves the target array
        // untouched, unlike the vector codec.
        std::array<T, N> fresh{};
        for (std::size_t i = 0; i < N; ++i) Codec<T>::Read(items[i], fresh[i], Path::Item(path, i));
        into = std::move(fresh);
    }
    static bool IsNull(const std::array<T, N>&) { return false; }
};

template <>
struct Codec<nlohmann::json> {
    static void Write(const nlohmann::json& value, std::string& out, const Path& path) {
        AppendFreeForm(out, value, path);
    }
    static void Read(Dom& value, nlohmann::json& into, const Path&) {
        // Every kind of value is accepted, null included. Since nlohmann::json sorts object keys,
        // the document's key order is lost here; a member of type nlohmann::ordered_json keeps it.
        into = nlohmann::json(std::move(value));
    }
    static bool IsNull(const nlohmann::json&) { return false; }
};

template <>
struct Codec<nlohmann::ordered_json> {
    static void Write(const nlohmann::ordered_json& value, std::string& out, const Path& path) {
        AppendFreeForm(out, value, path);
    }
    static void Read(Dom& value, nlohmann::ordered_json& into, const Path&) { into = std::move(value); }
    static bool IsNull(const nlohmann::ordered_json&) { return false; }
};

// Map keys travel as JSON object keys: text as is, integers in decimal, enumerations by member name.
template <class K>
struct KeyCodec {
    static_assert(kUnsupported<K>, "json: map keys must be std::string, an integer or a named enumeration");
};

template <>
struct KeyCodec<std::string> {
    static void Write(const std::string& key, std::string& out, const Path& path) {
        AppendString(out, key, path);
    }
    // The key is copied, not moved, because the entry's path still views the text in the document
    // for later error messages.
    static std::string Read(const std::string& text, const Path&) { return text; }
};

template <PlainInteger I>
struct KeyCodec<I> {
    static void Write(I key, std::string& out, const Path&) {
        // JSON object keys must be strings, so 7 is written as "7". Digits and a minus sign need
        // no escaping, hence the plain quotes.
        out += '"';
        WriteAnyInteger(key, out);
        out += '"';
    }
    static I Read(const std::string& text, const Path& path) {
        if constexpr (std::is_signed_v<I>) {
            return static_cast<I>(
                ParseSignedKey(text, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), path));
        } else {
            return static_cast<I>(ParseUnsignedKey(text, std::numeric_limits<I>::max(), path));
        }
    }
};

template <class E>
requires std::is_enum_v<E>
struct KeyCodec<E> {
    // Stricter than for values: a names table is required, and keys go by name whatever byName
    // says.
    static_assert(NamedEnum<E>, "json: an enumeration used as a map key needs json::EnumNames");
    using Underlying = std::underlying_type_t<E>;

    static void Write(E key, std::string& out, const Path& path) {
        const std::string_view name = EnumName(key);
        if (!name.empty()) {
            AppendString(out, name, path);
        } else {
            (void)path;
            out += '"';
            WriteAnyInteger(static_cast<Underlying>(key), out);
            out += '"';
        }
    }
    static E Read(const std::string& text, const Path& path) {
        if (const E* found = EnumByName<E>(text)) return *found;
        // Names are tried first, so one that begins with a digit still matches. Otherwise a
        // leading digit or minus sign selects the number form, the counterpart of how Write emits
        // a key without a name.
        if (!text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
            if constexpr (std::is_signed_v<Underlying>) {
                return static_cast<E>(ParseSignedKey(text, std::numeric_limits<Underlying>::min(),
                                                     std::numeric_limits<Underlying>::max(), path));
            } else {
                return static_cast<E>(ParseUnsignedKey(text, std::numeric_limits<Underlying>::max(), path));
            }
        }
        // Cut to 64 bytes so that a huge key cannot blow up the message.
        FailRead(path, "unknown name \"" + text.substr(0, 64) + "\" as a map key");
    }
};

template <class Map>
struct MapCodec {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;

    static void Write(const Map& value, std::string& out, const Path& path) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first) out += ',';
            first = false;
            // The key codec supplies the quotes, so only the colon is added here. A key that
            // cannot be written is reported at the map's own path, a value at the path of its
            // entry.
            KeyCodec<K>::Write(key, out, path);
            out += ':';
            Codec<V>::Write(item, out, KeyPath(path, key));
        }
        out += '}';
    }
    // Entries are added or overwrite the entry of the same key; each value is read fresh.
    static void Read(Dom& value, Map& into, const Path& path) {
        if (value.is_null()) {
            into.clear();
            return;
        }
        if (!value.is_object()) FailExpected(path, "an object", value);
        for (auto& [keyText, item] : value.get_ref<Dom::object_t&>()) {
            const Path entryPath = Path::Member(path, keyText);
            K key = KeyCodec<K>::Read(keyText, entryPath);
            // Starting from an empty value matters for containers: reading a vector into the
            // existing entry would append to its old items.
            V fresh{};
            Codec<V>::Read(item, fresh, entryPath);
            // Different texts may give the same key, such as two spellings of an enumeration name
            // that differ in case. The later one in the document then wins.
            into.insert_or_assign(std::move(key), std::move(fresh));
        }
    }
    static bool IsNull(const Map&) { return false; }

private:
    static Path KeyPath(const Path& path, const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return Path::Member(path, key);
        } else if constexpr (std::is_enum_v<K>) {
            // Mirrors the choice in KeyCodec, so the path shows the key as it appears in the text.
            const std::string_view name = EnumName(key);
            if (!name.empty()) return Path::Member(path, name);
            return IntegerPath(path, static_cast<std::underlying_type_t<K>>(key));
        } else {
            return IntegerPath(path, key);
        }
    }
    template <class I>
    static Path IntegerPath(const Path& path, I key) {
        if constexpr (std::is_signed_v<I>) {
            return Path::SignedKey(path, static_cast<std::int64_t>(key));
        } else {
            return Path::UnsignedKey(path, static_cast<std::uint64_t>(key));
        }
    }
};

template <class K, class V, class H>
struct Codec<engine::OrderedMap<K, V, H>> : MapCodec<engine::OrderedMap<K, V, H>> {};
template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> : MapCodec<std::map<K, V, C, A>> {};
// Entries are written in the container's iteration order, which is unspecified here, so equal maps
// may produce different text. Use std::map or engine::OrderedMap where the output must be stable.
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : MapCodec<std::unordered_map<K, V, H, E, A>> {};

// One member of a record, type-erased for the schema.
class FieldOps {
public:
    virtual ~FieldOps() = default;
    virtual void Write(const void* record, std::string& out, const Path& path) const = 0;
    virtual void Read(Dom& value, void* record, const Path& path) const = 0;
    virtual bool IsNull(const void* record) const = 0;
};

// T is the record whose builder registered the member, even if a base class declares it. The void
// pointer must therefore point at a T, or the casts below yield a wrong address.
template <class T, class M>
class MemberField final : public FieldOps {
public:
    explicit MemberField(M T::*member) : member_(member) {}
    void Write(const void* record, std::string& out, const Path& path) const override {
        Codec<M>::Write(static_cast<const T*>(record)->*member_, out, path);
    }
    void Read(Dom& value, void* record, const Path& path) const override {
        Codec<M>::Read(value, static_cast<T*>(record)->*member_, path);
    }
    bool IsNull(const void* record) const override {
        return Codec<M>::IsNull(static_cast<const T*>(record)->*member_);
    }

private:
    M T::*member_;
};

}  // namespace detail

// The wire members of one record type, built once by SchemaBuilder and never changed after.
class Schema {
public:
    Schema(Schema&&) noexcept = default;
    Schema& operator=(Schema&&) noexcept = default;
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;
    ~Schema() = default;

private:
    template <class T>
    friend class SchemaBuilder;
    friend void detail::WriteObject(const Schema&, const void*, std::string&, const detail::Path&);
    friend void detail::ReadObject(const Schema&, detail::Dom&, void*, const detail::Path&);

    struct Field {
        std::string key;
        std::string prefix;  // the escaped key with its quotes and colon, ready to write
        Required required = Required::No;
        // Sole owner of the type-erased accessor; it holds just a pointer to member and no record,
        // so one accessor serves every object of the type.
        std::unique_ptr<const detail::FieldOps> ops;
    };
    // One member in wire order, the base's first; depth counts the steps up to the class that holds it.
    struct Entry {
        // Not owned. The Field sits behind a unique_ptr in the owning schema, so this pointer
        // survives growth of own_ and a move of the schema.
        const Field* field = nullptr;
        // For a record with two base members and one of its own, the depths in order are 1, 1, 0.
        // Zero means that the record pointer can be used unchanged.
        std::uint16_t depth = 0;
        std::int16_t requiredSlot = -1;  // position in the read-time "seen" set, for required members
    };

    Schema() = default;
    void AddField(std::string key, Required required, std::unique_ptr<const detail::FieldOps> ops);
    void Finish();  // flattens the base and builds the key tables
    std::size_t Find(std::string_view key, std::size_t hint) const;
    void* ToOwner(void* record, std::size_t depth) const;
    const void* ToOwner(const void* record, std::size_t depth) const;

    // Points at the base record's own schema, which has to outlive this one and stay at its
    // address. The function-local static in JsonSchema() provides that.
    const Schema* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    void (*afterRead_)(void*) = nullptr;
    std::vector<std::unique_ptr<Field>> own_;
    std::vector<Entry> entries_;
    // Storing the index plus one keeps 0 free to mark an unused slot: entry 0 is stored as 1. With
    // 16 bits the largest entry index that fits is 65534.
    std::vector<std::uint16_t> exactSlots_;   // entry index + 1, open addressing on the exact key
    std::vector<std::uint16_t> foldedSlots_;  // the same on the ASCII-lower-cased key
    std::size_t requiredCount_ = 0;
};

template <class T>
class SchemaBuilder {
public:
    SchemaBuilder() = default;

    // The base record's members are written first, and read under the same rules.
    template <class B>
    SchemaBuilder& Base() {
        static_assert(Record<B>, "json: Base<B>() needs a record");
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "json: Base<B>() needs a base of T");
        if (schema_.base_ != nullptr) throw std::logic_error("json: a schema takes at most one base");
        // The base's members come first in wire order, so a base added after fields is refused.
        // These checks run when the schema is built, at run time, unlike the two assertions above.
        if (!schema_.own_.empty()) throw std::logic_error("json: Base<B>() must come before the fields");
        schema_.base_ = &B::JsonSchema();
        // The typed casts let the compiler adjust the address, since with several bases B need not
        // start where T does. Without captures the lambda converts to the plain function pointer
        // the schema stores.
        schema_.toBase_ = [](void* record) -> void* { return static_cast<B*>(static_cast<T*>(record)); };
        return *this;
    }

    // The member may be declared in a base class of T.
    template <class M, class Owner>
    SchemaBuilder& Field(std::string key, M Owner::*member, Required required = Required::No) {
        static_assert(std::is_base_of_v<Owner, T>, "json: the member must belong to T or a base of T");
        // A member declared in a base has type M Owner::*, and this implicit conversion turns it
        // into a member of T, so that MemberField needs to know only one class.
        M T::*own = member;
        schema_.AddField(std::move(key), required, std::make_unique<detail::MemberField<T, M>>(own));
        return *this;
    }

    Schema Build() {
        // Detected at compile time, so a record without the hook keeps a null afterRead_. A hook
        // inherited from a base class satisfies the test too.
        if constexpr (requires(T & record) { record.OnAfterRead(); }) {
            schema_.afterRead_ = [](void* record) { static_cast<T*>(record)->OnAfterRead(); };
        }
        // Has to follow the last Field() call, because the entries and key tables are computed
        // from the fields present at this moment.
        schema_.Finish();
        // The explicit move is needed because schema_ is a member and Schema cannot be copied. The
        // builder is spent afterwards.
        return std::move(schema_);
    }

private:
    Schema schema_;
};

// A bare value at the root (a list of records, a map), for cache files and bodies that are not one record.
template <class T>
std::string WriteValue(const T& value) {
    std::string out;
    // Nothing is caught here, so an exception thrown while writing reaches the caller, unlike in
    // ReadValue.
    detail::Codec<T>::Write(value, out, detail::Path{});
    return out;
}

template <class T>
bool ReadValue(std::string_view text, T& into, std::string* error = nullptr) {
    try {
        // Must be a named local: the codecs take the document by non-const reference and move
        // strings out of it.
        detail::Dom document = detail::ParseDocument(text);
        detail::Codec<T>::Read(document, into, detail::Path{});
        return true;
    } catch (const ReadError& e) {
        // Only ReadError becomes a false result; other exceptions pass through. After a failure
        // the target may be partly filled, so callers should discard it or read into a fresh
        // object. The error text is left untouched on success.
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace json
