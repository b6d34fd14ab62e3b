#pragma once
// Fills a list of reusable cells from a list of data: existing cells are refreshed in order, surplus
// cells hidden and missing ones generated. Cells are never removed; a hidden cell comes back when the
// caller's refresh shows it for new data.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/IBaseItem.h"
#include "engine/core/Debug.h"

class ViewItemRefreshHelper {
public:
    ViewItemRefreshHelper() = delete;

    // generateFunc makes the cell for a datum and adds it to itemList. A null cell in the list is
    // logged and passed over.
    template <std::derived_from<IBaseItem> T, class K>
    static void RefreshItem(
        std::vector<T*>& itemList, const std::vector<K>& list,
        const std::function<void(const std::type_identity_t<K>&)>& generateFunc,
        const std::function<void(std::type_identity_t<T>*, const std::type_identity_t<K>&)>& refreshFunc) {
        const size_t cellCount = itemList.size();
        if (list.size() < cellCount) {
            for (size_t i = 0; i < cellCount; ++i) {
                T* cell = itemList[i];
                if (!cell) {
                    engine::Debug::LogError("ViewItemRefreshHelper: cell " + std::to_string(i) + " is null");
                    continue;
                }
                if (i < list.size()) {
                    if (refreshFunc) refreshFunc(cell, list[i]);
                } else {
                    cell->Hide();
                }
            }
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            if (i < cellCount) {
                if (!itemList[i])
                    engine::Debug::LogError("ViewItemRefreshHelper: cell " + std::to_string(i) + " is null");
                else if (refreshFunc)
                    refreshFunc(itemList[i], list[i]);
            } else if (generateFunc) {
                generateFunc(list[i]);
            }
        }
    }
};
