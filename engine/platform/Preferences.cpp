/*
 * Keeps typed settings in memory and moves them to and from one small JSON file. Getters, setters
 * and Save() share one State and first run EnsureLoaded, which feeds the file through Parser into
 * the map. Changes only raise a generation number; Save() compares it with the saved one, turns
 * the map into text under the mutex and writes the file after releasing it. Serialize and Parser
 * must change together, because the parser refuses section names it does not know. Where both
 * locks are needed, saveMutex is taken before mutex.
 */
#include "engine/platform/Preferences.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

constexpr const char* kFileName = "/prefs.json";

// While loaded is false, store and path mean nothing yet; EnsureLoaded fills both. Unsaved changes
// exist exactly when a loaded state has generation different from savedGeneration.
struct State {
    std::mutex mutex;      // guards everything below
    std::mutex saveMutex;  // orders whole saves, so an older snapshot never lands after a newer one
    std::string testPath;
    std::string path;  // the file the loaded store came from
    bool loaded = false;
    Store store;
    std::uint64_t generation = 0;       // bumped by every change, never reset
    std::uint64_t savedGeneration = 0;  // the generation the file holds
};

State& Prefs() {
    static State state;
    return state;
}

// ---- Writing ----

void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        // Plain char may be signed, and then UTF-8 bytes from 0x80 up would be negative and count
        // as control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += kDigits[c >> 4];
                    out += kDigits[c & 0x0f];
                } else {
                    out += ch;  // UTF-8 passes through as it is
                }
        }
    }
    out += '"';
}

void AppendFloat(std::string& out, float value) {
    // JSON has no NaN or infinities; they are written as strings and read back as such.
    if (std::isnan(value)) {
        out += "\"NaN\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        char buffer[32];
        // The digits do not depend on the locale and read back as the same float: 0.1f is written
        // as 0.1. No NUL is added, so result.ptr marks the end of the text.
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);  // shortest exact form
        out.append(buffer, result.ptr);
    }
}

// Walks the whole map once per section and picks the values of that type. The map is sorted by
// key, so equal stores give equal text.
std::string Serialize(const Store& store) {
    std::string out = "{\n";
    // The order must match the alternatives of Value, since value.index() is compared with the
    // position here: int32 is 0, float 1, string 2. Parse() and ReadSection use the same numbers.
    const char* sections[] = {"ints", "floats", "strings"};
    for (std::size_t index = 0; index < 3; ++index) {
        out += "  \"";
        out += sections[index];
        out += "\": {";
        bool first = true;
        for (const auto& [key, value] : store) {
            if (value.index() != index) continue;
            out += first ? "\n    " : ",\n    ";
            first = false;
            AppendQuoted(out, key);
            out += ": ";
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                out += std::to_string(*i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                AppendFloat(out, *f);
            } else {
                AppendQuoted(out, std::get<std::string>(value));
            }
        }
        // When first is still true nothing was written, and the section closes on the same line as
        // {}.
        out += first ? "}" : "\n  }";
        out += index < 2 ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

// ---- Reading: exactly the shape written above, strictly ----

class Parser {
public:
    // Only a view is kept, so the text must outlive the parser.
    explicit Parser(std::string_view text) : text_(text) {}

    // Sections may come in any order and may be missing, so {} gives an empty store. An empty text
    // is an error, not an empty store. The result is handed out only when the whole text was read;
    // a failure part-way returns nullopt and leaves the reason in Error().
    std::optional<Store> Parse() {
        Store store;
        bool seen[3] = {false, false, false};
        SkipSpace();
        if (!Take('{')) return Fail("expected an object");
        SkipSpace();
        if (!Take('}')) {
            while (true) {
                std::string section;
                if (!ReadString(section)) return std::nullopt;
                int index = section == "ints" ? 0 : section == "floats" ? 1 : section == "strings" ? 2 : -1;
                if (index < 0) return Fail("unknown section");
                if (seen[index]) return Fail("repeated section");
                seen[index] = true;
                if (!Colon() || !ReadSection(index, store)) return std::nullopt;
                SkipSpace();
                // After a comma the loop goes straight back to ReadString, which demands a quote,
                // so a trailing comma before } is refused.
                if (Take(',')) {
                    SkipSpace();
                    continue;
                }
                if (Take('}')) break;
                return Fail("expected , or }");
            }
        }
        SkipSpace();
        if (pos_ != text_.size()) return Fail("text after the object");
        return store;
    }

    const std::string& Error() const { return error_; }

private:
    // Keeps the first reason along with the position reached at that moment. Returning nullopt_t
    // lets the functions with an optional result fail in one statement; Reject does the same for
    // those returning bool.
    std::nullopt_t Fail(const char* reason) {
        if (error_.empty()) error_ = std::string(reason) + " at byte " + std::to_string(pos_);
        return std::nullopt;
    }
    bool Reject(const char* reason) {
        Fail(reason);
        return false;
    }

    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }

    // Moves on only when the character matches, so callers can try one character after another at
    // the same position.
    bool Take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool Colon() {
        SkipSpace();
        if (!Take(':')) return Reject("expected :");
        SkipSpace();
        return true;
    }

    bool ReadSection(int index, Store& store) {
        if (!Take('{')) return Reject("expected a section object");
        SkipSpace();
        if (Take('}')) return true;
        while (true) {
            std::string key;
            if (!ReadString(key) || !Colon()) return false;
            // Stays empty when the reader for this section fails; that reader has already recorded
            // the reason.
            std::optional<Value> value;
            if (index == 0) {
                value = ReadInt();
            } else if (index == 1) {
                value = ReadFloat();
            } else if (std::string text; ReadString(text)) {
                value = std::move(text);
            }
            if (!value) return false;
            // All three sections fill the same map, so a key that stands in both "ints" and
            // "floats" is refused too, not just one repeated within a section.
            if (!store.emplace(std::move(key), std::move(*value)).second) return Reject("repeated key");
            SkipSpace();
            if (Take(',')) {
                SkipSpace();
                continue;
            }
            if (Take('}')) return true;
            return Reject("expected , or }");
        }
    }

    // A JSON number token; whether it is well formed is left to from_chars plus the checks below.
    std::string_view NumberToken() {
        // Takes the longest run of number characters, so 12, yields "12". If there is none, the
        // token is empty and JsonNumberShape refuses it.
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') {
                ++pos_;
            } else {
                break;
            }
        }
        return text_.substr(start, pos_ - start);
    }

    // Needed because from_chars is laxer than JSON: it would take 007 as an integer and 1. or .5
    // as a float. For -12.5e+3 the index passes the minus, 12, .5 and e+3 and ends at the token's
    // end, so it is accepted. With integerOnly, 12.5 stops at the point and fails.
    static bool JsonNumberShape(std::string_view token, bool integerOnly) {
        std::size_t i = 0;
        if (i < token.size() && token[i] == '-') ++i;
        if (i >= token.size() || token[i] < '0' || token[i] > '9') return false;
        // A zero may not be followed by another digit: 0 and 0.5 pass, 05 does not.
        if (token[i] == '0' && i + 1 < token.size() && token[i + 1] >= '0' && token[i + 1] <= '9')
            return false;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
        if (integerOnly) return i == token.size();
        if (i < token.size() && token[i] == '.') {
            ++i;
            if (i >= token.size() || token[i] < '0' || token[i] > '9') return false;
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
        }
        if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
            ++i;
            if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
            if (i >= token.size() || token[i] < '0' || token[i] > '9') return false;
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
        }
        return i == token.size();
    }

    std::optional<Value> ReadInt() {
        const std::string_view token = NumberToken();
        if (!JsonNumberShape(token, true)) return Fail("bad integer");
        std::int32_t value = 0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        // 2147483647 still fits; 2147483648 sets an error code and makes the whole file count as
        // damaged instead of being clamped.
        if (result.ec != std::errc() || result.ptr != token.data() + token.size())
            return Fail("integer out of range");
        return Value(value);
    }

    std::optional<Value> ReadFloat() {
        // A quoted value may only be one of the three words AppendFloat writes for numbers JSON
        // cannot express.
        if (pos_ < text_.size() && text_[pos_] == '"') {
            std::string word;
            if (!ReadString(word)) return std::nullopt;
            if (word == "NaN") return Value(std::nanf(""));
            if (word == "Infinity") return Value(HUGE_VALF);
            if (word == "-Infinity") return Value(-HUGE_VALF);
            return Fail("bad float");
        }
        const std::string_view token = NumberToken();
        if (!JsonNumberShape(token, false)) return Fail("bad float");
        float value = 0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec != std::errc() || result.ptr != token.data() + token.size())
            return Fail("float out of range");
        return Value(value);
    }

    // Reads exactly four hex digits, or returns -1. Each digit shifts the value by 16: 00e9 runs
    // through 0, 0, 14 and 14 * 16 + 9 = 233.
    int Hex4() {
        if (text_.size() - pos_ < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    // Appends to out, so callers pass an empty string. On success pos_ stands just after the
    // closing quote; on failure out may hold part of the text.
    bool ReadString(std::string& out) {
        if (!Take('"')) return Reject("expected a string");
        while (true) {
            if (pos_ >= text_.size()) return Reject("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return true;
            // The cast keeps bytes from 0x80 up out of this test; they are copied as they are,
            // without a check that they form valid UTF-8.
            if (static_cast<unsigned char>(c) < 0x20) return Reject("raw control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return Reject("unterminated escape");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    int unit = Hex4();
                    if (unit < 0) return Reject("bad \\u escape");
                    std::uint32_t code = static_cast<std::uint32_t>(unit);
                    // The second half of a pair is consumed below together with its first half, so
                    // meeting one here means it stands alone.
                    if (code >= 0xdc00 && code <= 0xdfff) return Reject("lone surrogate");
                    if (code >= 0xd800 && code <= 0xdbff) {
                        if (!Take('\\') || !Take('u')) return Reject("lone surrogate");
                        const int low = Hex4();
                        if (low < 0xdc00 || low > 0xdfff) return Reject("lone surrogate");
                        code = 0x10000 + ((code - 0xd800) << 10) + (static_cast<std::uint32_t>(low) - 0xdc00);
                    }
                    Utf8::Append(out, code);
                    break;
                }
                default:
                    return Reject("bad escape");
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

std::string DefaultPath() {
    return Platform::PersistentDataPath() + kFileName;
}

// Caller holds state.mutex.
void EnsureLoaded(State& s) {
    if (s.loaded) return;
    // Set before anything can fail, so a missing or bad file is tried once and not again on every
    // call.
    s.loaded = true;
    s.store.clear();
    // The path is fixed at load time. If the persistent folder is changed later, this store still
    // saves to the file it came from until it is dropped and loaded again.
    s.path = s.testPath.empty() ? DefaultPath() : s.testPath;
    s.savedGeneration = s.generation;  // generations only grow, so a save begun before a reload stays stale
    if (!Files::Exists(s.path)) return;
    const auto text = Files::ReadAllText(s.path);
    // The generation is not raised here, so a Save() without further changes returns early and
    // leaves the unreadable file alone.
    if (!text) {
        Log::Error("Preferences: cannot read \"" + s.path + "\"; starting with empty preferences");
        return;
    }
    Parser parser(*text);
    if (auto store = parser.Parse()) {
        s.store = std::move(*store);
        return;
    }
    // Keep the damaged file for a look later rather than overwriting it on the next save.
    const std::string aside = s.path + ".bad";
    // On POSIX systems rename replaces an existing target, so only the latest damaged file is kept
    // under this name.
    const bool moved = std::rename(s.path.c_str(), aside.c_str()) == 0;
    Log::Error("Preferences: \"" + s.path + "\" is damaged (" + parser.Error() + "); " +
               (moved ? "moved it to \"" + aside + "\"" : std::string("could not move it aside")) +
               " and starting with empty preferences");
    // The file is gone (or unusable), so the empty store must reach the disk on the next save.
    ++s.generation;
}

// T must be exactly one of the alternatives of Value. Numbers are not converted: an int32 3 read
// as float gives the default. The value is copied out while the lock is held, so no reference into
// the map escapes.
template <class T>
T GetTyped(std::string_view key, T defaultValue) {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    const auto it = s.store.find(key);
    if (it == s.store.end()) return defaultValue;
    if (const auto* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

// Raises the generation even when the new value equals the old one, so the next Save() writes the
// file again.
void SetValue(std::string_view key, Value value) {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // The map's std::less<> lets it search by string_view; a std::string is built only when the
    // key is new.
    const auto it = s.store.find(key);
    if (it == s.store.end()) {
        s.store.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    ++s.generation;
}

}  // namespace

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) {
    return GetTyped<std::int32_t>(key, defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return GetTyped<float>(key, defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return GetTyped<std::string>(key, std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    SetValue(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    SetValue(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    // The explicit std::string is required, since a string_view does not convert to one
    // implicitly.
    SetValue(key, std::string(value));
}

// True for a value of any type, so a getter of another type can still return its default for this
// key.
bool Preferences::HasKey(std::string_view key) {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.store.find(key) != s.store.end();
}

void Preferences::DeleteKey(std::string_view key) {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    const auto it = s.store.find(key);
    // Deleting an absent key is no change and must not cause a write.
    if (it == s.store.end()) return;
    s.store.erase(it);
    ++s.generation;
}

// Does not touch the file. The next Save() writes it with three empty sections.
void Preferences::DeleteAll() {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.store.empty()) return;
    s.store.clear();
    ++s.generation;
}

bool Preferences::Save() {
    State& s = Prefs();
    // Held through the disk write. A second Save() waits here and then compares the generations
    // afresh, so it may find nothing left to do.
    std::lock_guard saveLock(s.saveMutex);
    std::string text;
    std::string path;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(s.mutex);
        EnsureLoaded(s);
        if (s.generation == s.savedGeneration) return true;
        // Text, path and generation are taken under one lock, so they describe the same moment
        // even if a setter runs during the write.
        text = Serialize(s.store);
        path = s.path;
        generation = s.generation;
    }
    // The file is written without holding the store, so the main thread is not held up by the disk.
    const std::size_t slash = path.rfind('/');
    // WriteAllTextAtomic needs an existing folder. A path without a slash, or with its only slash
    // at the front, has no folder to create.
    if (slash != std::string::npos && slash > 0 && !Files::CreateDirectories(path.substr(0, slash))) {
        Log::Error("Preferences: not saved, the folder of \"" + path + "\" cannot be made");
        return false;
    }
    if (!Files::WriteAllTextAtomic(path, text)) {
        Log::Error("Preferences: not saved to \"" + path + "\"; the changes stay pending");
        return false;
    }
    // Records the generation that was written, not the current one. If 5 was written and a setter
    // has raised it to 6 meanwhile, savedGeneration becomes 5 and the next Save() writes again.
    std::lock_guard lock(s.mutex);
    // A reload or a switch of files meanwhile makes this save stale; it must not mark the new store as saved.
    if (s.loaded && s.path == path && s.savedGeneration < generation) s.savedGeneration = generation;
    return true;
}

// Does not load the store. Before the first load it tells which file would be used now;
// afterwards, the one that was used.
std::string Preferences::FilePath() {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    if (s.loaded) return s.path;
    return s.testPath.empty() ? DefaultPath() : s.testPath;
}

// The generation is left as it is, because resetting it could let a save still under way pass for
// a save of the new store.
void Preferences::SetFilePathForTesting(std::string path) {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.testPath = std::move(path);
    s.loaded = false;
    s.store.clear();
}

// Keeps testPath, so the same test file is read again.
void Preferences::ReloadForTesting() {
    State& s = Prefs();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.store.clear();
}

}  // namespace engine
