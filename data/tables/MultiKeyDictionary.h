#pragma once
// A map of maps for values found by two keys. It is a std::map underneath, so the map's own
// operations work on it; reading an absent first key stores an empty inner map, as the game expects.
#include <map>

template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    using Inner = std::map<K2, V>;

    MultiKeyDictionary() = default;

    // The inner map of key1, created empty when absent.
    Inner& operator[](const K1& key1) { return this->try_emplace(key1).first->second; }

    // Creates nothing, unlike the indexer.
    bool ContainsKey(const K1& key1, const K2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.find(key2) != it->second.end();
    }
};
