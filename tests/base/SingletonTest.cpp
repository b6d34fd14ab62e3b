/*
 * Checks that a singleton is built and initialised on first use, stays the same object until
 * Release, and is then built afresh; the counter is static so that it outlives each object.
 */
#include "base/Singleton.h"

#include <gtest/gtest.h>

namespace {

class Counter : public Singleton<Counter> {
public:
    static inline int inits = 0;
    int value = 0;

protected:
    void Init() override { ++inits; }
    void Dispose() override {}
};

TEST(SingletonTest, MadeOnFirstUseAndAgainAfterRelease) {
    Counter::inits = 0;
    Counter* first = Counter::Instance();
    first->value = 7;
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(Counter::inits, 1);

    Counter::Release();
    Counter* second = Counter::Instance();
    EXPECT_EQ(second->value, 0);
    EXPECT_EQ(Counter::inits, 2);
    Counter::Release();
}

}  // namespace
