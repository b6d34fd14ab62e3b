/*
 * Checks that the attribution helper waits for the advert SDK to report ready, then sets its
 * session parameter and counts as initialised, yet neither starts the attribution SDK nor sends an
 * event.
 */
#include "services/AdjustEventHelper.h"

#include <gtest/gtest.h>

#include <memory>

#include "PellwickFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/RecordingAttributionSdk.h"

namespace {

class AdjustEventHelperTest : public servicestest::PellwickTest {
protected:
    engine::RecordingAttributionSdk* sdk = nullptr;

    void SetUp() override {
        PellwickTest::SetUp();
        AdjustEventHelper::ResetStatics();
        auto recording = std::make_unique<engine::RecordingAttributionSdk>();
        // The raw pointer is taken before the move, which leaves the unique_ptr null. The platform
        // owns the SDK from then on, and the test only reads through this pointer.
        sdk = recording.get();
        engine::NativePlatform::SetAttributionSdk(std::move(recording));
    }
    void TearDown() override {
        AdjustEventHelper::ResetStatics();
        PellwickTest::TearDown();
    }
};

TEST_F(AdjustEventHelperTest, WaitsForTheAdvertSdkAndNeverStartsOrSends) {
    native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "0");
    AdjustEventHelper::Init("ios-token", "play-token");
    // The second call must reuse the first component, hence the count of one below.
    AdjustEventHelper::Init("ios-token", "play-token");
    ASSERT_EQ(engine::FindObjectsOfType<AdjustEventHelper>().size(), 1u);
    Seconds(3);
    EXPECT_FALSE(AdjustEventHelper::Instance->Initialized);

    native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");
    // The helper keeps asking as time passes, so a changed answer is noticed within 1.1 seconds
    // without another Init.
    Seconds(1.1f);
    EXPECT_TRUE(AdjustEventHelper::Instance->Initialized);
    EXPECT_EQ(*sdk->sessionParameters.Find("ridoz_uid"), "dev-42");
    // The tokens given to Init do not end up in AppToken.
    EXPECT_TRUE(AdjustEventHelper::AppToken.empty());
    AdjustEventHelper::TrackAdjustEvent(AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_INTER_5);
    AdjustEventHelper::TrackPurchaseEvent(4.99, "USD", "t-1");
    EXPECT_FALSE(sdk->IsStarted());
    EXPECT_TRUE(sdk->events.empty());
}

}  // namespace
