/*
 * Checks the shape of generated version 4 ids and that they do not depend on the seedable game
 * random.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/data/Random.h"
#include "engine/data/Uuid.h"

namespace engine {
namespace {

TEST(DataUuid, IsLowercaseVersion4WithVariantBitsAndUnique) {
    // The fourth group starts with 8, 9, a or b because the top two bits of that digit are fixed
    // at binary 10.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        std::string id = Uuid::NewV4();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST(DataUuid, ReseedingTheGameRandomDoesNotRepeatIds) {
    Random::InitState(5);
    std::string first = Uuid::NewV4();
    Random::InitState(5);
    EXPECT_NE(Uuid::NewV4(), first);
}

}  // namespace
}  // namespace engine
