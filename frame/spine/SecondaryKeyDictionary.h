#pragma once

#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Brackenworks {

// A map whose values are stored under one primary key and can also be reached through any number of
// secondary keys linked to a primary key. Nothing is ever removed.
//
//   SecondaryKeyDictionary<Key, Value>                one key type for both kinds of key
//   SecondaryKeyDictionary<Primary, Secondary, Value> separate key types (they must differ, or the
//                                                     primary and secondary overloads would clash)
//
// Adding a primary key twice or linking to a missing primary key throws std::logic_error; looking up a
// missing key throws std::out_of_range.
template <class... Ts>
class SecondaryKeyDictionary;

namespace detail {

template <class TPrimaryKey, class TSecondaryKey, class TValue>
class SecondaryKeyStore {
public:
    void Add(const TPrimaryKey& key, TValue value) {
        if (primaryDictionary.contains(key)) throw std::logic_error("Primary key already exist");
        primaryDictionary.emplace(key, std::move(value));
    }
    void Add(const TPrimaryKey& key, TValue value, const TSecondaryKey& secondaryKey) {
        Add(key, std::move(value));
        LinkSecondaryKey(key, secondaryKey);
    }

    // Replaces any earlier link of the secondary key.
    void LinkSecondaryKey(const TPrimaryKey& primaryKey, const TSecondaryKey& secondaryKey) {
        if (!primaryDictionary.contains(primaryKey)) throw std::logic_error("Primary key does not exist");
        secondaryKeyLink.insert_or_assign(secondaryKey, primaryKey);
    }

    TValue& GetValueFromPrimary(const TPrimaryKey& primaryKey) {
        auto it = primaryDictionary.find(primaryKey);
        if (it == primaryDictionary.end()) throw std::out_of_range("primary key not found");
        return it->second;
    }
    const TValue& GetValueFromPrimary(const TPrimaryKey& primaryKey) const {
        return const_cast<SecondaryKeyStore*>(this)->GetValueFromPrimary(primaryKey);
    }

    TValue& GetValueFromSecondary(const TSecondaryKey& secondaryKey) {
        auto it = secondaryKeyLink.find(secondaryKey);
        if (it == secondaryKeyLink.end()) throw std::out_of_range("Secondary not found");
        return GetValueFromPrimary(it->second);
    }
    const TValue& GetValueFromSecondary(const TSecondaryKey& secondaryKey) const {
        return const_cast<SecondaryKeyStore*>(this)->GetValueFromSecondary(secondaryKey);
    }

    // The primary key wins when both name something.
    TValue& GetValueFromEither(const TPrimaryKey& primary, const TSecondaryKey& secondary) {
        if (ContainsPrimaryKey(primary)) return GetValueFromPrimary(primary);
        if (ContainsSecondaryKey(secondary)) return GetValueFromSecondary(secondary);
        throw std::out_of_range("Key not found");
    }
    const TValue& GetValueFromEither(const TPrimaryKey& primary, const TSecondaryKey& secondary) const {
        return const_cast<SecondaryKeyStore*>(this)->GetValueFromEither(primary, secondary);
    }

    bool ContainsPrimaryKey(const TPrimaryKey& key) const { return primaryDictionary.contains(key); }
    bool ContainsSecondaryKey(const TSecondaryKey& key) const {
        auto it = secondaryKeyLink.find(key);
        return it != secondaryKeyLink.end() && primaryDictionary.contains(it->second);
    }

protected:
    std::unordered_map<TPrimaryKey, TValue> primaryDictionary;
    std::unordered_map<TSecondaryKey, TPrimaryKey> secondaryKeyLink;
};

}  // namespace detail

template <class TKey, class TValue>
class SecondaryKeyDictionary<TKey, TValue> : public detail::SecondaryKeyStore<TKey, TKey, TValue> {
    using Base = detail::SecondaryKeyStore<TKey, TKey, TValue>;

public:
    using Base::GetValueFromEither;

    TValue& GetValueFromEither(const TKey& key) { return Base::GetValueFromEither(key, key); }
    const TValue& GetValueFromEither(const TKey& key) const { return Base::GetValueFromEither(key, key); }

    TValue& operator[](const TKey& key) { return GetValueFromEither(key); }
    const TValue& operator[](const TKey& key) const { return GetValueFromEither(key); }

    bool ContainsKey(const TKey& key) const {
        return this->ContainsPrimaryKey(key) || this->ContainsSecondaryKey(key);
    }
};

template <class TPrimaryKey, class TSecondaryKey, class TValue>
class SecondaryKeyDictionary<TPrimaryKey, TSecondaryKey, TValue>
    : public detail::SecondaryKeyStore<TPrimaryKey, TSecondaryKey, TValue> {
    static_assert(!std::is_same_v<TPrimaryKey, TSecondaryKey>,
                  "with one key type, use SecondaryKeyDictionary<Key, Value>");

public:
    // The two-key lookup of both kinds is GetValueFromEither(primary, secondary).
    TValue& operator[](const TPrimaryKey& primary) { return this->GetValueFromPrimary(primary); }
    const TValue& operator[](const TPrimaryKey& primary) const { return this->GetValueFromPrimary(primary); }
    TValue& operator[](const TSecondaryKey& secondary) { return this->GetValueFromSecondary(secondary); }
    const TValue& operator[](const TSecondaryKey& secondary) const {
        return this->GetValueFromSecondary(secondary);
    }

    bool ContainsKey(const TPrimaryKey& key) const { return this->ContainsPrimaryKey(key); }
    bool ContainsKey(const TSecondaryKey& key) const { return this->ContainsSecondaryKey(key); }
};

}  // namespace Brackenworks
