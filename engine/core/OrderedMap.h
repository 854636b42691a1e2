#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// A hash map that iterates in insertion order, for the dictionaries whose order the game shows or sends.
//
// Entries live in one vector of std::pair<K, V> in insertion order; a separate open-addressing index maps a
// key to its position. Overwriting an existing key (operator[], insert_or_assign) keeps its position; erase
// keeps the order of the others. Like a vector, any insertion or erase may invalidate iterators, pointers and
// references to entries. Keys must not be changed through an iterator.
//
// insert and emplace follow the standard maps: an existing key is left alone and reported with false.
// Two maps are equal when they hold the same entries in the same order.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using size_type = std::size_t;
    using hasher = Hash;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const value_type& item : items) insert_or_assign(item.first, item.second);
    }

    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    const_iterator cbegin() const noexcept { return entries_.cbegin(); }
    const_iterator cend() const noexcept { return entries_.cend(); }

    size_type size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }

    void clear() noexcept {
        entries_.clear();
        slots_.clear();
    }

    void reserve(size_type count) {
        entries_.reserve(count);
        if (count > kLinearLimit && SlotCountFor(count) > slots_.size()) Reindex(SlotCountFor(count));
    }

    iterator find(const K& key) {
        const std::size_t pos = Locate(key);
        return pos == kNone ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(pos);
    }
    const_iterator find(const K& key) const {
        const std::size_t pos = Locate(key);
        return pos == kNone ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(pos);
    }
    bool contains(const K& key) const { return Locate(key) != kNone; }
    size_type count(const K& key) const { return contains(key) ? 1 : 0; }

    V& at(const K& key) {
        const std::size_t pos = Locate(key);
        if (pos == kNone) throw std::out_of_range("OrderedMap::at: key not found");
        return entries_[pos].second;
    }
    const V& at(const K& key) const {
        const std::size_t pos = Locate(key);
        if (pos == kNone) throw std::out_of_range("OrderedMap::at: key not found");
        return entries_[pos].second;
    }

    // A missing key is default-inserted at the end.
    V& operator[](const K& key) { return TryEmplace(key).first->second; }
    V& operator[](K&& key) { return TryEmplace(std::move(key)).first->second; }

    std::pair<iterator, bool> insert(const value_type& item) { return TryEmplace(item.first, item.second); }
    std::pair<iterator, bool> insert(value_type&& item) {
        return TryEmplace(std::move(item.first), std::move(item.second));
    }

    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        value_type item(std::forward<Args>(args)...);
        return TryEmplace(std::move(item.first), std::move(item.second));
    }

    // A present key keeps its position and takes the new value.
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        return InsertOrAssign(key, std::forward<M>(value));
    }
    template <class M>
    std::pair<iterator, bool> insert_or_assign(K&& key, M&& value) {
        return InsertOrAssign(std::move(key), std::forward<M>(value));
    }

    size_type erase(const K& key) {
        const std::size_t pos = Locate(key);
        if (pos == kNone) return 0;
        EraseAt(pos);
        return 1;
    }
    iterator erase(const_iterator where) {
        const auto pos = static_cast<std::size_t>(where - entries_.cbegin());
        EraseAt(pos);
        return entries_.begin() + static_cast<std::ptrdiff_t>(pos);
    }

    // The keys in insertion order.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (const value_type& entry : entries_) keys.push_back(entry.first);
        return keys;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

private:
    // Small maps are searched linearly; the index is built once they grow past this.
    static constexpr std::size_t kLinearLimit = 8;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static std::size_t SlotCountFor(std::size_t entries) {
        std::size_t slots = 16;
        while (slots < entries * 2) slots *= 2;  // load factor at most one half
        return slots;
    }

    std::size_t SlotOf(const K& key, std::size_t mask) const {
        // Spread the bits: std::hash of an integer is the integer itself.
        const std::uint64_t h = static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & mask;
    }

    std::size_t Locate(const K& key) const {
        if (slots_.empty()) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i].first == key) return i;
            }
            return kNone;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = SlotOf(key, mask);; slot = (slot + 1) & mask) {
            const std::uint32_t stored = slots_[slot];
            if (stored == 0) return kNone;
            if (entries_[stored - 1].first == key) return stored - 1;
        }
    }

    void IndexEntry(std::size_t pos) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = SlotOf(entries_[pos].first, mask);
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(pos + 1);
    }

    void Reindex(std::size_t slotCount) {
        slots_.assign(slotCount, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) IndexEntry(i);
    }

    // Called after entries_ gained one entry at the back.
    void OnAppended() {
        const std::size_t count = entries_.size();
        if (count <= kLinearLimit && slots_.empty()) return;
        if (slots_.empty() || count * 2 > slots_.size()) {
            Reindex(SlotCountFor(count));
        } else {
            IndexEntry(count - 1);
        }
    }

    void EraseAt(std::size_t pos) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        // Every later position moved down by one, so the index is rebuilt; erase is linear anyway.
        if (entries_.size() <= kLinearLimit) {
            slots_.clear();
        } else {
            Reindex(slots_.size());
        }
    }

    // KeyArg is const K& or K&&: the key is only copied when it is actually inserted.
    template <class KeyArg, class... Args>
    std::pair<iterator, bool> TryEmplace(KeyArg&& key, Args&&... args) {
        const std::size_t pos = Locate(key);
        if (pos != kNone) return {entries_.begin() + static_cast<std::ptrdiff_t>(pos), false};
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<KeyArg>(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        OnAppended();
        return {entries_.end() - 1, true};
    }

    template <class KeyArg, class M>
    std::pair<iterator, bool> InsertOrAssign(KeyArg&& key, M&& value) {
        const std::size_t pos = Locate(key);
        if (pos != kNone) {
            entries_[pos].second = std::forward<M>(value);
            return {entries_.begin() + static_cast<std::ptrdiff_t>(pos), false};
        }
        entries_.emplace_back(std::forward<KeyArg>(key), std::forward<M>(value));
        OnAppended();
        return {entries_.end() - 1, true};
    }

    std::vector<value_type> entries_;
    std::vector<std::uint32_t> slots_;  // position + 1 of an entry; 0 = free
};

}  // namespace engine
