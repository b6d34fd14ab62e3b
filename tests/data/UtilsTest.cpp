// Time stamps on the device's local clock, countdown text, the 360-degree angle, list blocks, and the
// greying and layering of UI trees.
#include "data/Utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Material.h"
#include "support/EngineFixture.h"

namespace {
using engine::Vector3;

// Hours wrap at 24, so 25 * 3600 seconds reads 01:00:00, and a negative count reads as zero. As a
// plain example, 3725 = 1 * 3600 + 2 * 60 + 5 gives 01:02:05.
TEST(UtilsTimeTest, TimeFormatWritesHoursMinutesSecondsAndDropsWholeDays) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},         {5, "00:00:05"},     {59, "00:00:59"},    {60, "00:01:00"},
        {3725, "01:02:05"},      {36000, "10:00:00"}, {86399, "23:59:59"}, {86400, "00:00:00"},
        {25 * 3600, "01:00:00"}, {-5, "00:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Utils::TimeFormat(seconds), text) << seconds;
}

class UtilsClockTest : public enginetest::EngineTest {};

TEST_F(UtilsClockTest, TimeStampCountsLocalSecondsWithTheFraction) {
    using namespace std::chrono;
    // Pins the clock to a UTC instant with a quarter second, which a double holds exactly.
    engine::Clock::SetFixed(system_clock::time_point(seconds(1'700'000'000) + milliseconds(250)));
    engine::Clock::SetLocalOffsetSeconds(-5 * 3600);
    // The local offset is added to the UTC seconds, so five hours west gives a stamp 18000 lower.
    EXPECT_DOUBLE_EQ(Utils::GetCurrTimeStamp(), 1'700'000'000.25 - 5 * 3600);
    // 0.25 + 1.5 carries into the whole seconds: the stamp ends in 1.75 past the starting second.
    engine::Clock::Advance(milliseconds(1500));
    EXPECT_DOUBLE_EQ(Utils::GetCurrTimeStamp(), 1'700'000'001.75 - 5 * 3600);
}

// Results lie above 0 and go up to 360. Vectors in the same direction give 360 and not 0, and so
// does a zero vector; swapping the two vectors turns 90 into 270.
TEST(UtilsGeometryTest, VectorAngle360TurnsCounterClockwiseAboutZ) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},  {{0, 1, 0}, {1, 0, 0}, 270},  {{1, 0, 0}, {-1, 1, 0}, 135},
        {{1, 0, 0}, {2, 0, 0}, 360}, {{1, 0, 0}, {-1, 0, 0}, 180}, {{0, 0, 0}, {1, 0, 0}, 360},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Utils::GetVectorAngle360(c.from, c.to), c.degrees, 1e-3f)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
}

TEST(UtilsListTest, BlocksKeepOrderWithAShorterLastBlock) {
    const std::vector<int> items{1, 2, 3, 4, 5};
    EXPECT_EQ(Utils::GetBlockList(items, 2), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
    EXPECT_EQ(Utils::GetBlockList(items, 5), (std::vector<std::vector<int>>{{1, 2, 3, 4, 5}}));
    EXPECT_TRUE(Utils::GetBlockList(std::vector<int>{}, 3).empty());
    // A block size of zero yields no blocks at all, even though there are items.
    EXPECT_TRUE(Utils::GetBlockList(items, 0).empty());
}

class UtilsTreeTest : public enginetest::EngineTest {
protected:
    // root (no image) / a (image) / b (image)
    void SetUp() override {
        EngineTest::SetUp();
        root_ = engine::GameObject::NewWith<engine::RectTransform>("root");
        auto* a = engine::GameObject::NewWith<engine::RectTransform>("a", root_->transform());
        auto* b = engine::GameObject::NewWith<engine::RectTransform>("b", a->transform());
        a_ = a->AddComponent<engine::Image>();
        b_ = b->AddComponent<engine::Image>();
        // Registers the grey material under its resource path, so that greying has something to
        // load and the shader name can be checked.
        engine::Resources::AddBuiltIn("Materials/UIGrey", R"({"shader": "UI/Grey"})", ".json");
    }
    engine::GameObject* root_ = nullptr;
    engine::Image* a_ = nullptr;
    engine::Image* b_ = nullptr;
};

// The second argument turns grey on or off, the third extends it to descendants. The root has no
// image of its own, and the walk must still pass through it to a and b.
TEST_F(UtilsTreeTest, GreyingReachesDescendantsThroughANodeWithoutImage) {
    Utils::SetUIGrey(root_->transform(), true, true);
    for (engine::Image* image : {a_, b_}) {
        EXPECT_FALSE(image->raycastTarget);
        ASSERT_NE(image->material, nullptr);
        EXPECT_EQ(image->material->shader->name, "UI/Grey");
    }

    Utils::SetUIGrey(root_->transform(), false, false);  // the root alone: nothing to restore there
    EXPECT_FALSE(a_->raycastTarget);

    Utils::SetUIGrey(root_->transform(), false, true);
    EXPECT_TRUE(a_->raycastTarget);
    EXPECT_TRUE(b_->raycastTarget);
    // Ungreying clears the material back to null, the state of an image that was never greyed.
    EXPECT_EQ(a_->material, nullptr);
}

TEST_F(UtilsTreeTest, LayerAndFindWalkTheTree) {
    Utils::SetLayer(root_->transform(), 5);
    EXPECT_EQ(root_->Layer(), 5);
    // b is a grandchild of the root, so this shows that the layer goes down more than one level.
    EXPECT_EQ(b_->gameObject()->Layer(), 5);
    EXPECT_EQ(Utils::Find<engine::Image>(root_->transform(), "a/b"), b_);
    EXPECT_EQ(Utils::Find<engine::Image>(root_->transform(), "a/c"), nullptr);
    // A null starting point gives null, just as a path that leads nowhere does.
    EXPECT_EQ(Utils::Find<engine::Image>(nullptr, "a"), nullptr);
}

}  // namespace
