/*
 * Checks that ids are handed out in sequence and that a loaded id can raise the counter.
 */
#include "MiniFramework/Util.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilTest, InsIdCountsOnAndOnlyRisesToLoadedIds) {
    // The counter is static, so it is reset to make the expected ids exact.
    MiniFramework::Util::insId = 0;
    EXPECT_EQ(MiniFramework::Util::InsId(), 1);
    EXPECT_EQ(MiniFramework::Util::InsId(), 2);
    EXPECT_EQ(MiniFramework::Util::InsId(), 3);
    MiniFramework::Util::SetInsId(10);
    EXPECT_EQ(MiniFramework::Util::InsId(), 11);
    MiniFramework::Util::SetInsId(5);  // a lower loaded id changes nothing
    EXPECT_EQ(MiniFramework::Util::InsId(), 12);
}

}  // namespace
