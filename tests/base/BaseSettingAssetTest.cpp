/*
 * Checks that a settings asset loads from the resource named after its type and falls back to
 * default values when there is none.
 */
#include "base/BaseSettingAsset.h"

#include <gtest/gtest.h>

#include "engine/data/JsonCodec.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace {

struct Tuning : ARDEO::BaseSettingAsset<Tuning> {
    int speed = 1;
    int created = 0;
    // Counts the accesses to one instance.
    void OnCreatedRuntime() override { ++created; }
};
ENGINE_JSON_RECORD(Tuning, speed)

class BaseSettingAssetTest : public enginetest::EngineTest {
protected:
    void TearDown() override {
        // The instance is static and would otherwise carry over into the next test.
        Tuning::SetInstance(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(BaseSettingAssetTest, LoadsTheResourceNamedAfterTheTypeElseAnEmptyOne) {
    Tuning::SetInstance(nullptr);
    EXPECT_EQ(Tuning::Instance()->speed, 1);

    // Drops the cached instance so that the next access searches the resources again.
    Tuning::SetInstance(nullptr);
    engine::Resources::AddBuiltIn("Tuning", R"({"speed": 5})", ".json");
    Tuning* asset = Tuning::Instance();
    EXPECT_EQ(asset->speed, 5);
    EXPECT_EQ(Tuning::Instance(), asset);
    EXPECT_EQ(asset->created, 2);  // on every access, not only the first
}

}  // namespace
