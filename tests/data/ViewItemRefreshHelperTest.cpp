// Filling reusable list cells from data: refresh in order, hide the surplus, generate the missing.
#include "data/ViewItemRefreshHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the helper did to it. The two empty overrides play no part, because refreshing goes
// through the callback given to RefreshItem.
struct Cell : IBaseItem {
    int shown = -1;  // the datum last shown; -1 for none
    bool hidden = false;
    void SetData(const std::vector<std::any>&) override {}
    void Refresh(const std::vector<std::any>&) override {}
    void Hide() override { hidden = true; }
};

// Cells owned by the test; the helper sees plain pointers, as screens hand it their cells.
struct CellList {
    std::vector<std::unique_ptr<Cell>> owned;
    // These pointers stay valid as the list grows: a growing vector moves the unique_ptrs, not the
    // cells they own.
    std::vector<Cell*> cells;
    explicit CellList(int count) {
        for (int i = 0; i < count; ++i) Add();
    }
    Cell* Add() {
        owned.push_back(std::make_unique<Cell>());
        cells.push_back(owned.back().get());
        return cells.back();
    }
};

struct Counts {
    std::vector<int> generated;
    int refreshed = 0;
};

Counts Fill(CellList& list, const std::vector<int>& data) {
    Counts counts;
    ViewItemRefreshHelper::RefreshItem(
        list.cells, data,
        [&](const int& datum) {
            counts.generated.push_back(datum);
            // Adds to list.cells while RefreshItem is still running, so the helper must not take a
            // cell made here for one it has yet to refresh or hide.
            list.Add()->shown = datum;
        },
        [&](Cell* cell, const int& datum) {
            ++counts.refreshed;
            cell->shown = datum;
            // Nothing else clears the flag, so a hidden cell comes back only by being refreshed.
            cell->hidden = false;
        });
    return counts;
}

// With 3 cells and 5 data, the first 3 are refreshed and 13 and 14 are generated; with 5 cells and
// 3 data, the last 2 cells are hidden.
TEST(ViewItemRefreshHelperTest, CellsAndDataOfDifferentLengths) {
    struct Case {
        int cells;
        std::vector<int> data;
        int refreshed;
        std::vector<int> generated;
        int hidden;
    };
    const Case cases[] = {
        {3, {10, 11, 12, 13, 14}, 3, {13, 14}, 0},
        {5, {10, 11, 12}, 3, {}, 2},
        {3, {10, 11, 12}, 3, {}, 0},
        {4, {}, 0, {}, 4},
        {0, {10, 11}, 0, {10, 11}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells, " + std::to_string(c.data.size()) + " data");
        CellList list(c.cells);
        Counts counts = Fill(list, c.data);
        EXPECT_EQ(counts.refreshed, c.refreshed);
        EXPECT_EQ(counts.generated, c.generated);
        int hidden = 0;
        for (size_t i = 0; i < list.cells.size(); ++i) {
            if (list.cells[i]->hidden) {
                ++hidden;
                EXPECT_GE(i, c.data.size()) << "cell " << i << " has data but was hidden";
            } else {
                // Fatal, because a visible cell beyond the data would make the next line read past
                // the end.
                ASSERT_LT(i, c.data.size());
                EXPECT_EQ(list.cells[i]->shown, c.data[i]) << "cell " << i;
            }
        }
        EXPECT_EQ(hidden, c.hidden);
    }
}

TEST(ViewItemRefreshHelperTest, HiddenCellsComeBackWhenDataReturns) {
    CellList list(2);
    // Empty data hides both cells. The second fill must reuse them for 7 and 8 and generate only
    // 9.
    Fill(list, {});
    Counts counts = Fill(list, {7, 8, 9});
    EXPECT_EQ(counts.refreshed, 2);
    EXPECT_EQ(counts.generated, std::vector<int>{9});
    ASSERT_EQ(list.cells.size(), 3u);
    for (Cell* cell : list.cells) EXPECT_FALSE(cell->hidden);
}

}  // namespace
