#pragma once
// What every compiled table offers. A table class is its own row type and derives from
// TemplateTable<itself>; the generated source adds its constant rows through AddRows on first use.
//
//     const LevelResourceTemplate* row = LevelResourceTemplate::Tem(1001);   // or Tem("1001")
//     for (const SoundTemplate* sound : SoundTemplate::Lis("SFX")) ...
//
// Dic enumerates in table order; readers rely on it (the wardrobe lists outfits that way). Rows are
// owned by the table for the whole run and never change, so callers hold plain const pointers.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/TableKey.h"
#include "engine/core/Debug.h"
#include "engine/data/OrderedMap.h"

template <class TRow>
class TemplateTable {
public:
    using Map = engine::OrderedMap<std::string, TRow>;

    // All rows by key, in table order; filled on the first call of Dic, Tem or Lis.
    static const Map& Dic() {
        // A function-local static: filled once, and safe to reach from other static initialisers.
        static const Map data = Fill();
        return data;
    }

    // The row whose key is the keys' texts joined by ":", or null.
    template <TableKeyLike First, TableKeyLike... Rest>
    static const TRow* Tem(const First& first, const Rest&... rest) {
        const TableKey list[] = {TableKey(first), TableKey(rest)...};
        return Tem(std::span<const TableKey>(list));
    }

    static const TRow* Tem(std::span<const TableKey> keys) {
        if (keys.empty()) {
            engine::Debug::LogError(std::string(TRow::TableName()) + ".Tem: no key given");
            return nullptr;
        }
        std::string text = keys[0].Text();
        for (size_t i = 1; i < keys.size(); ++i) {
            text += ':';
            text += keys[i].Text();
        }
        return Dic().Find(text);
    }

    // The rows whose key followed by ":" begins with each key followed by ":", in table order: "1"
    // takes "1" and "1:x" but not "10". No keys give every row. The caller owns the list.
    template <TableKeyLike... Keys>
    static std::vector<const TRow*> Lis(const Keys&... keys) {
        if constexpr (sizeof...(Keys) == 0) {
            return Lis(std::span<const TableKey>());
        } else {
            const TableKey list[] = {TableKey(keys)...};
            return Lis(std::span<const TableKey>(list));
        }
    }

    static std::vector<const TRow*> Lis(std::span<const TableKey> keys) {
        std::string prefix;
        for (const TableKey& key : keys) {
            prefix += key.Text();
            prefix += ':';
        }
        std::vector<const TRow*> rows;
        for (const auto& [key, row] : Dic()) {
            if (HasPrefix(key, prefix)) rows.push_back(&row);
        }
        return rows;
    }

protected:
    // For the generated AddRows: a second row under a key is refused and logged, the first one kept.
    static void AddRow(Map& map, TRow&& row) {
        std::string key = row.key;
        if (!map.Add(key, std::move(row)))
            engine::Debug::LogError(std::string(TRow::TableName()) + ": duplicate key \"" + key +
                                    "\", row skipped");
    }

private:
    static Map Fill() {
        Map map;
        TRow::AddRows(map);
        return map;
    }

    // Whether key + ":" begins with prefix, without building key + ":".
    static bool HasPrefix(const std::string& key, const std::string& prefix) {
        if (prefix.empty()) return true;
        const size_t head = prefix.size() - 1;  // prefix without its closing ':'
        if (key.size() < head || key.compare(0, head, prefix, 0, head) != 0) return false;
        return key.size() == head || key[head] == ':';
    }
};
