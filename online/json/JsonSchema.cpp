/*
 * Builds the member table of a record's schema and uses it to write the record as JSON and to read
 * it back. AddField collects the record's own members; Finish must follow, after the base schema's
 * own Finish, because it copies the base's entries. WriteObject walks the table in order and
 * appends to one string. Reading parses the whole text into a Dom through DomBuilder first, then
 * ReadObject looks up each document key with Find and hands the value to that member's operations.
 */
#include "online/json/JsonSchema.h"

#include <exception>
#include <stdexcept>

#include "engine/text/JsonDepth.h"

namespace json {

namespace {

// The 64-bit FNV-1a constants. Both hashes below rely on unsigned multiplication wrapping around.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint64_t HashExact(std::string_view key) {
    std::uint64_t h = kFnvOffset;
    // The cast matters for bytes above 0x7F: where char is signed, they would be sign-extended and
    // disturb the upper bits of the hash.
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return h;
}

// Must give one hash to keys that EqualsIgnoreCase calls equal, or a probe would start elsewhere
// and miss the entry.
std::uint64_t HashFolded(std::string_view key) {
    std::uint64_t h = kFnvOffset;
    for (const char c : key) h = (h ^ static_cast<unsigned char>(FoldAscii(c))) * kFnvPrime;
    return h;
}

// The size is a power of two, so `& (size - 1)` can replace a modulo, and at least twice the
// count, so there are free slots to end each probe. A count of 4 gives 8, and 5 gives 16.
std::size_t TableSizeFor(std::size_t count) {
    std::size_t size = 8;
    while (size < count * 2) size *= 2;
    return size;
}

}  // namespace

void Schema::AddField(std::string key, Required required, std::unique_ptr<const detail::FieldOps> ops) {
    auto field = std::make_unique<Field>();
    // Two quotes and the colon make the extra 3. The prefix is escaped once here, so that writing
    // a record only appends it, and it must be built before the key is moved away.
    field->prefix.reserve(key.size() + 3);
    detail::AppendString(field->prefix, key, detail::Path{});
    field->prefix += ':';
    field->key = std::move(key);
    field->required = required;
    field->ops = std::move(ops);
    own_.push_back(std::move(field));
}

void Schema::Finish() {
    entries_.clear();
    if (base_ != nullptr) {
        // The depth counts the steps from this record up to the one that owns the member: a member
        // at depth 1 in the base is at depth 2 here. The entries point at fields owned by the base
        // schema, which must therefore outlive this one.
        for (const Entry& inherited : base_->entries_) {
            entries_.push_back(Entry{inherited.field, static_cast<std::uint16_t>(inherited.depth + 1), -1});
        }
    }
    for (const auto& field : own_) entries_.push_back(Entry{field.get(), 0, -1});
    // Keeps the required slots within int16 and the stored positions, which are one higher than
    // the index, within uint16.
    if (entries_.size() >= 0x7fff) throw std::logic_error("json: too many members in one record");

    requiredCount_ = 0;
    // Slots are numbered afresh over the whole record, inherited members included, so that
    // ReadObject can use them as bit positions. Optional members keep -1.
    for (Entry& entry : entries_) {
        if (entry.field->required != Required::No)
            entry.requiredSlot = static_cast<std::int16_t>(requiredCount_++);
    }

    const std::size_t size = TableSizeFor(entries_.size());
    const std::size_t mask = size - 1;
    exactSlots_.assign(size, 0);
    foldedSlots_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& key = entries_[i].field->key;
        std::size_t slot = HashExact(key) & mask;
        while (exactSlots_[slot] != 0) {
            // This also catches a record that lists a key its base already has.
            if (entries_[exactSlots_[slot] - 1].field->key == key) {
                throw std::logic_error("json: the key \"" + key + "\" is listed twice in one record");
            }
            slot = (slot + 1) & mask;
        }
        exactSlots_[slot] = static_cast<std::uint16_t>(i + 1);

        // Keys that differ only in letter case: the first listed one takes the case-insensitive match.
        slot = HashFolded(key) & mask;
        bool taken = false;
        while (foldedSlots_[slot] != 0) {
            if (detail::EqualsIgnoreCase(entries_[foldedSlots_[slot] - 1].field->key, key)) {
                taken = true;
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (!taken) foldedSlots_[slot] = static_cast<std::uint16_t>(i + 1);
    }
}

// Returns the index of the entry, or entries_.size() when no member matches. The exact table is
// searched to its end before the folded one: if "id" and "ID" are both listed in that order, "ID"
// finds its own member and "Id" gets "id".
std::size_t Schema::Find(std::string_view key, std::size_t hint) const {
    // Documents usually list keys in the order the record does, so the member after the last match is tried
    // first.
    if (hint < entries_.size() && entries_[hint].field->key == key) return hint;
    // Without entries the tables may not have been built, and size() - 1 would then wrap around.
    if (entries_.empty()) return entries_.size();
    const std::size_t mask = exactSlots_.size() - 1;
    for (std::size_t slot = HashExact(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint16_t stored = exactSlots_[slot];
        if (stored == 0) break;
        if (entries_[stored - 1].field->key == key) return stored - 1;
    }
    for (std::size_t slot = HashFolded(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint16_t stored = foldedSlots_[slot];
        if (stored == 0) break;
        if (detail::EqualsIgnoreCase(entries_[stored - 1].field->key, key)) return stored - 1;
    }
    return entries_.size();
}

// A base part need not start at the address of the whole record, so the pointer is adjusted one
// level at a time. The schema moves up with it because each toBase_ accepts only a pointer to its
// own record type: depth 2 applies this schema's step, then its base's.
void* Schema::ToOwner(void* record, std::size_t depth) const {
    const Schema* schema = this;
    for (; depth > 0; --depth) {
        record = schema->toBase_(record);
        schema = schema->base_;
    }
    return record;
}

const void* Schema::ToOwner(const void* record, std::size_t depth) const {
    return ToOwner(const_cast<void*>(record), depth);  // the adjustment itself never writes
}

namespace detail {

// The parent's text is built first and this step is appended: "gp.bags" with index 3 gives
// "gp.bags[3]", and the key "id" then adds ".id". The dot is left out at the top level.
std::string Path::ToString() const {
    if (kind == Kind::Root) return {};
    std::string text = parent ? parent->ToString() : std::string();
    switch (kind) {
        case Kind::Root:
            break;
        case Kind::Key:
            if (!text.empty()) text += '.';
            text += key;
            break;
        case Kind::Index:
            text += '[';
            text += std::to_string(number);
            text += ']';
            break;
        case Kind::SignedKey:
            if (!text.empty()) text += '.';
            // Negative map keys are held in the unsigned `number`, and the cast brings the sign
            // back.
            text += std::to_string(static_cast<std::int64_t>(number));
            break;
        case Kind::UnsignedKey:
            if (!text.empty()) text += '.';
            text += std::to_string(number);
            break;
    }
    return text;
}

namespace {

std::string WithPath(const Path& path, std::string_view message) {
    std::string where = path.ToString();
    if (where.empty()) return std::string(message);
    where += ": ";
    where += message;
    return where;
}

// A short, readable form of an offending value.
std::string Describe(const Dom& value) {
    constexpr std::size_t kMax = 60;
    // The replacing handler keeps dump from throwing on invalid UTF-8, which would hide the
    // failure being described.
    std::string text = value.dump(-1, ' ', false, Dom::error_handler_t::replace);
    if (text.size() > kMax) {
        text.resize(kMax);
        text += "...";
    }
    return text;
}

}  // namespace

void FailRead(const Path& path, std::string_view message) {
    throw ReadError(WithPath(path, message));
}

void FailExpected(const Path& path, std::string_view what, const Dom& got) {
    std::string message = "expected ";
    message += what;
    message += ", got ";
    message += Describe(got);
    FailRead(path, message);
}

void FailWrite(const Path& path, std::string_view message) {
    throw WriteError(WithPath(path, message));
}

namespace {

// Builds the document-ordered DOM from nlohmann's parser events. The stock ordered object is costly to grow:
// it searches its keys linearly on every insert (quadratic on the large id-keyed maps of the configuration),
// and its entries hold a const key, so every reallocation deep-copies the values. Here each open object
// collects its members in a scratch list of movable pairs (indexed by hash once it is large) and moves them
// into the object, sized exactly, when it closes. A repeated key keeps its first position and takes the last
// value, as with the stock parser.
class DomBuilder {
public:
    // Deeper documents are refused rather than risk the stack; the limit of all outside JSON.
    static constexpr std::size_t kMaxDepth = engine::JsonDepth::Max;

    explicit DomBuilder(Dom& root) : root_(root) {}

    // In the parser's event methods true means go on and false stops the parse.
    bool null() { return Put(Dom(nullptr)); }
    bool boolean(bool value) { return Put(Dom(value)); }
    bool number_integer(Dom::number_integer_t value) { return Put(Dom(value)); }
    bool number_unsigned(Dom::number_unsigned_t value) { return Put(Dom(value)); }
    bool number_float(Dom::number_float_t value, const std::string&) { return Put(Dom(value)); }
    bool string(std::string& value) { return Put(Dom(value)); }
    bool binary(Dom::binary_t&) { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(Dom::value_t::object); }
    bool start_array(std::size_t) { return Open(Dom::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // The value's event follows this one directly, so pending_ is used before this member list can
    // grow again. A nested container changes pending_, but the next key of this object sets it
    // anew.
    bool key(std::string& key) {
        Frame& frame = frames_[depth_ - 1];
        const std::size_t found = FindKey(frame, key);
        if (found != kNotFound) {
            pending_ = &frame.members[found].second;
            return true;
        }
        frame.members.emplace_back(key, Dom());
        // Small objects have no index yet; FindKey builds it over all members once there are
        // enough of them.
        if (!frame.slots.empty()) Index(frame, frame.members.size() - 1);
        pending_ = &frame.members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        return Fail(error.what());
    }

    const std::string& Error() const { return error_; }

private:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    static constexpr std::size_t kIndexFrom = 16;  // smaller objects are searched linearly

    // One level of nesting. Frames stay allocated for reuse by the next container at the same depth.
    struct Frame {
        // The open container, already placed in its parent. It stays put because the parent
        // receives nothing more until this one closes.
        Dom* value = nullptr;
        std::vector<std::pair<std::string, Dom>> members;  // objects only, until they close
        std::vector<std::uint32_t> slots;                  // member position + 1; 0 = free; empty while small
    };

    bool Fail(std::string message) {
        // The first reason is kept.
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Stores a value where the parser is: the root, the next array item or the pending member.
    Dom* Place(Dom&& value) {
        if (depth_ == 0) {
            root_ = std::move(value);
            return &root_;
        }
        Dom& top = *frames_[depth_ - 1].value;
        if (top.is_array()) {
            auto& items = top.get_ref<Dom::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *pending_ = std::move(value);
        return pending_;
    }

    bool Put(Dom&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Dom::value_t type) {
        // Tested before anything is placed, so kMaxDepth containers may be open at once and one
        // more ends the parse.
        if (depth_ >= kMaxDepth) return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        Dom* placed = Place(Dom(type));
        // Growing frames_ moves the member lists, which keeps their elements (and so `placed`) in place.
        if (frames_.size() == depth_) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.value = placed;
        frame.members.clear();
        // Close leaves the slots filled, and stale ones would point at positions in the previous
        // object's member list.
        frame.slots.clear();
        return true;
    }

    bool Close() {
        Frame& frame = frames_[--depth_];
        if (frame.value->is_object()) {
            // Appending to the underlying vector skips the ordered object's own key search;
            // FindKey has already ruled out repeated keys.
            auto& entries = static_cast<Dom::object_t::Container&>(frame.value->get_ref<Dom::object_t&>());
            entries.reserve(frame.members.size());
            for (auto& [key, item] : frame.members) entries.emplace_back(std::move(key), std::move(item));
            frame.members.clear();
        }
        return true;
    }

    // Linear probing needs a free slot to stop at, which FindKey provides by enlarging the table
    // before a new member is added.
    static void Index(Frame& frame, std::size_t position) {
        const std::size_t mask = frame.slots.size() - 1;
        std::size_t slot = HashExact(frame.members[position].first) & mask;
        while (frame.slots[slot] != 0) slot = (slot + 1) & mask;
        frame.slots[slot] = static_cast<std::uint32_t>(position + 1);
    }

    static std::size_t FindKey(Frame& frame, const std::string& key) {
        const auto& members = frame.members;
        if (members.size() < kIndexFrom) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == key) return i;
            }
            return kNotFound;
        }
        // The table is built at 16 members with 64 slots and rebuilt at 32 members with 128, so it
        // is never more than about half full. Old slots are thrown away because a new mask puts
        // the keys elsewhere.
        if (frame.slots.empty() || members.size() * 2 >= frame.slots.size()) {
            frame.slots.assign(TableSizeFor(members.size() * 2), 0);
            for (std::size_t i = 0; i < members.size(); ++i) Index(frame, i);
        }
        const std::size_t mask = frame.slots.size() - 1;
        for (std::size_t slot = HashExact(key) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t stored = frame.slots[slot];
            if (stored == 0) return kNotFound;
            if (members[stored - 1].first == key) return stored - 1;
        }
    }

    Dom& root_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    Dom* pending_ = nullptr;
    std::string error_;
};

}  // namespace

Dom ParseDocument(std::string_view text) {
    Dom root;
    DomBuilder builder(root);
    // On failure the partly built root is dropped with the exception.
    if (!Dom::sax_parse(text.begin(), text.end(), &builder)) {
        throw ReadError("not valid JSON: " + builder.Error());
    }
    return root;
}

void WriteObject(const Schema& schema, const void* record, std::string& out, const Path& path) {
    out += '{';
    bool first = true;
    for (const Schema::Entry& entry : schema.entries_) {
        const Schema::Field& field = *entry.field;
        const void* owner = schema.ToOwner(record, entry.depth);
        // The path only links to its parent, and its text is put together when a failure needs it.
        const Path member = Path::Member(path, field.key);
        // Only Always is refused here; a null AllowNull member is written like an optional one.
        // The throw leaves `out` unfinished, but in WriteRecord that string is local and is lost
        // with it.
        if (field.required == Required::Always && field.ops->IsNull(owner)) {
            FailWrite(member, "a required member is null");
        }
        if (!first) out += ',';
        first = false;
        out += field.prefix;
        field.ops->Write(owner, out, member);
    }
    out += '}';
}

void ReadObject(const Schema& schema, Dom& value, void* record, const Path& path) {
    if (!value.is_object()) FailExpected(path, "an object", value);

    // Required members seen so far; records with more than 64 of them are not expected, but work.
    std::uint64_t seenMask = 0;
    std::vector<bool> seenMore;
    // Slots 0 to 63 use the mask and the rest this list, so slot 70 is seenMore[6].
    if (schema.requiredCount_ > 64) seenMore.assign(schema.requiredCount_ - 64, false);

    std::size_t hint = 0;
    for (auto& [key, item] : value.get_ref<Dom::object_t&>()) {
        const std::size_t index = schema.Find(key, hint);
        // The hint is left as it was, so the next known key can still match at the first try.
        if (index == schema.entries_.size()) continue;  // not ours
        hint = index + 1;
        const Schema::Entry& entry = schema.entries_[index];
        const Schema::Field& field = *entry.field;
        // Uses the schema's spelling of the key, which may differ in case from the document's.
        const Path member = Path::Member(path, field.key);
        if (field.required == Required::Always && item.is_null())
            FailRead(member, "a required member is null");
        field.ops->Read(item, schema.ToOwner(record, entry.depth), member);
        if (entry.requiredSlot >= 0) {
            const auto slot = static_cast<std::size_t>(entry.requiredSlot);
            if (slot < 64) {
                seenMask |= std::uint64_t{1} << slot;
            } else {
                seenMore[slot - 64] = true;
            }
        }
    }

    // Checked after the loop, because keys may come in any order. The first missing member in
    // schema order is the one reported.
    if (schema.requiredCount_ > 0) {
        for (const Schema::Entry& entry : schema.entries_) {
            if (entry.requiredSlot < 0) continue;
            const auto slot = static_cast<std::size_t>(entry.requiredSlot);
            const bool seen = slot < 64 ? (seenMask >> slot) & 1u : seenMore[slot - 64];
            if (!seen) FailRead(Path::Member(path, entry.field->key), "a required member is missing");
        }
    }

    if (schema.afterRead_ != nullptr) {
        // Runs after the required members are checked, so the hook does not see a record that
        // lacks one. A ReadError passes unchanged, while other standard exceptions become one, so
        // that json::Read returns false instead of letting them through.
        try {
            schema.afterRead_(record);
        } catch (const ReadError&) {
            throw;
        } catch (const std::exception& e) {
            FailRead(path, std::string("rejected after reading: ") + e.what());
        }
    }
}

}  // namespace detail

std::string WriteRecord(const Schema& schema, const void* record) {
    std::string out;
    out.reserve(256);
    detail::WriteObject(schema, record, out, detail::Path{});
    return out;
}

void ReadRecord(const Schema& schema, std::string_view text, void* record) {
    // The whole text is parsed before the record is touched, so invalid JSON leaves the record as
    // it was.
    detail::Dom document = detail::ParseDocument(text);
    detail::ReadObject(schema, document, record, detail::Path{});
}

}  // namespace json
