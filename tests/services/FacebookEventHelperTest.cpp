/*
 * Drives FacebookEventHelper against a recording SDK and checks which calls reach it, mostly by
 * sending events through EventTrackingHelper. An event gets through only in an edition that
 * reports, after the advert SDK is ready and the Facebook SDK has started successfully. Events
 * sent before that are dropped and not queued, so the tests depend on the order of Init, the
 * scripted answers, the elapsed time and the tracking calls.
 */
#include "services/FacebookEventHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PellwickFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/RecordingSocialSdk.h"
#include "services/EventTrackingHelper.h"

namespace {

class FacebookEventHelperTest : public servicestest::PellwickTest {
protected:
    // Borrowed: NativePlatform owns the recording SDK after SetUp hands it over.
    engine::RecordingSocialSdk* sdk = nullptr;

    void SetUp() override {
        PellwickTest::SetUp();
        FacebookEventHelper::ResetStatics();
        auto recording = std::make_unique<engine::RecordingSocialSdk>();
        sdk = recording.get();
        engine::NativePlatform::SetSocialSdk(std::move(recording));
        // The default is an edition that reports. A test for another edition must change the
        // answer before it calls Init.
        native->SetAnswer(ARDEO::GET_CHANNEL_NAME, "GOOGLE_PLAY");
    }
    void TearDown() override {
        FacebookEventHelper::ResetStatics();
        PellwickTest::TearDown();
    }
};

TEST_F(FacebookEventHelperTest, AnEditionOutsideTheGlobalStoresNeverCallsTheSdk) {
    native->SetAnswer(ARDEO::GET_CHANNEL_NAME, "TOUTIAO");
    FacebookEventHelper::Init();
    // Longer than the waits in the other tests, so the silence cannot be explained by checking too
    // early.
    Seconds(5);
    EventTrackingHelper::TrackEvent("watch_inter_5");
    EventTrackingHelper::TrackPuchaseEvent(4.99f, "USD", "noads", "No Ads");
    FacebookEventHelper::TrackAppActivateEvent();
    EXPECT_EQ(sdk->initCalls, 0);
    EXPECT_EQ(sdk->activations, 0);
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_TRUE(sdk->purchases.empty());
}

TEST_F(FacebookEventHelperTest, WaitsForTheAdvertSdkDropsEarlyEventsThenReports) {
    native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "0");
    engine::LogCapture log;
    FacebookEventHelper::Init();
    // A second call while the first is still waiting must not create another helper, which would
    // start the SDK twice.
    FacebookEventHelper::Init();
    EXPECT_EQ(engine::FindObjectsOfType<FacebookEventHelper>().size(), 1u);
    Seconds(3);
    EXPECT_EQ(sdk->initCalls, 0);
    EventTrackingHelper::TrackPuchaseEvent(4.99f, "USD", "noads", "No Ads");
    EXPECT_TRUE(log.Contains("Facebook SDK Has Not Initialize!"));

    native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");
    // Just over a second, enough for the waiting helper to ask about the advert SDK once more.
    Seconds(1.1f);
    EXPECT_EQ(sdk->initCalls, 1);
    EXPECT_EQ(sdk->activations, 1);
    EventTrackingHelper::TrackLevelAchievedEvent(1007);
    EventTrackingHelper::TrackPuchaseEvent(4.99f, "USD", "noads", "No Ads");
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].name, "fb_mobile_level_achieved");
    // The level travels only as the text parameter "1007", with no numeric value attached.
    EXPECT_FALSE(sdk->events[0].valueToSum.has_value());
    EXPECT_EQ(*sdk->events[0].parameters.Find("fb_level"), "1007");
    ASSERT_EQ(sdk->purchases.size(), 1u);  // the early purchase stays dropped
    EXPECT_EQ(sdk->purchases[0].currency, "USD");
    EXPECT_EQ(*sdk->purchases[0].parameters.Find("fb_content_id"), "noads");
    EXPECT_EQ(*sdk->purchases[0].parameters.Find("fb_content_type"), "No Ads");
}

TEST_F(FacebookEventHelperTest, ExperimentGroupGoesOutThreeSecondsLaterWhenTheConfigurationIsNotReady) {
    FacebookEventHelper::Init();
    Frames(2);  // the SDK's completion arrives a frame after its start
    ASSERT_EQ(sdk->activations, 1);
    // Stored only after activation, so the event below shows that the value is read when the delay
    // ends and not when it begins.
    engine::PlayerPrefs::SetString("rmtcfg_experiment_group", "B");
    Seconds(2.8f);
    EXPECT_TRUE(sdk->events.empty());
    // Together 2.8 s and 0.4 s make 3.2 s, so the two checks lie on either side of the
    // three-second delay.
    Seconds(0.4f);
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].name, "experiment_group");
    EXPECT_EQ(*sdk->events[0].parameters.Find("param"), "B");
}

TEST_F(FacebookEventHelperTest, AFailedSetUpDropsEveryLaterEvent) {
    sdk->initSucceeds = false;
    engine::LogCapture log;
    FacebookEventHelper::Init();
    Seconds(5);
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    // Still one call after five seconds: a failed start is not tried again.
    EXPECT_EQ(sdk->initCalls, 1);
    EventTrackingHelper::TrackEvent("click_rewarded_3");
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_EQ(sdk->activations, 0);
}

}  // namespace
