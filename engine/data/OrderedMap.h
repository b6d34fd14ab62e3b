#pragma once
// A map that enumerates in insertion order, as the runtime's dictionary does: game code walks saved
// tables and expects the order it wrote them in. Lookup is a hash index over a list of entries, so
// finding, adding and removing are O(1) on average and removal keeps the order of the rest.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class OrderedMap {
public:
    using value_type = std::pair<const K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    // Later duplicates of a key are ignored, as Add would.
    OrderedMap(std::initializer_list<std::pair<K, V>> items) {
        for (const auto& item : items) Add(item.first, item.second);
    }
    OrderedMap(const OrderedMap& other) : entries_(other.entries_) { Reindex(); }
    OrderedMap(OrderedMap&& other) noexcept { Steal(other); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            // Keys are const, so the entries are rebuilt rather than assigned.
            std::list<value_type> entries(other.entries_);
            entries_.swap(entries);
            Reindex();
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        if (this != &other) Steal(other);
        return *this;
    }

    // Inserts a default value at the end when the key is new.
    V& operator[](const K& key) {
        if (V* found = Find(key)) return *found;
        return Append(key, V{})->second;
    }

    // False (and no change) when the key is already present.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }

    bool TryGetValue(const K& key, V& out) const {
        const V* found = Find(key);
        if (!found) return false;
        out = *found;
        return true;
    }

    V* Find(const K& key) {
        auto it = index_.find(KeyRef{&key});
        return it == index_.end() ? nullptr : &it->second->second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(KeyRef{&key});
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool Contains(const K& key) const { return index_.find(KeyRef{&key}) != index_.end(); }

    bool Remove(const K& key) {
        auto it = index_.find(KeyRef{&key});
        if (it == index_.end()) return false;
        iterator entry = it->second;
        index_.erase(it);
        entries_.erase(entry);
        return true;
    }

    void Clear() {
        index_.clear();
        entries_.clear();
    }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (const auto& entry : entries_) keys.push_back(entry.first);
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(entries_.size());
        for (const auto& entry : entries_) values.push_back(entry.second);
        return values;
    }

    // Iteration is over pairs in insertion order. Removing other keys while iterating is safe;
    // removing the current one invalidates its iterator.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Equal when they hold the same pairs in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

private:
    // The index points at the key stored in the list, so each key is kept once.
    struct KeyRef {
        const K* key;
    };
    struct KeyRefHash {
        size_t operator()(const KeyRef& ref) const { return Hash{}(*ref.key); }
    };
    struct KeyRefEqual {
        bool operator()(const KeyRef& a, const KeyRef& b) const { return Equal{}(*a.key, *b.key); }
    };

    iterator Append(const K& key, V value) {
        entries_.emplace_back(key, std::move(value));
        iterator entry = std::prev(entries_.end());
        index_.emplace(KeyRef{&entry->first}, entry);
        return entry;
    }

    void Reindex() {
        index_.clear();
        index_.reserve(entries_.size());
        for (iterator it = entries_.begin(); it != entries_.end(); ++it)
            index_.emplace(KeyRef{&it->first}, it);
    }

    void Steal(OrderedMap& other) {
        // List nodes move with their iterators intact, but rebuilding keeps this independent of that.
        entries_ = std::move(other.entries_);
        other.entries_.clear();
        other.index_.clear();
        Reindex();
    }

    std::list<value_type> entries_;
    std::unordered_map<KeyRef, iterator, KeyRefHash, KeyRefEqual> index_;
};

}  // namespace engine
