/*
 * Plays scripted native replies into the advert manager and checks the callbacks, events, toasts,
 * reported level and game time that follow. A test scripts the replies, requests an advert and
 * then steps frames, each of which brings one reply. The tracking client has not started, so the
 * events stay queued for AdEvents to read. Much of the state is static, so the fixture resets it
 * both before and after a test.
 */
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "native/BridgeFixture.h"
#include "native/NativeAction.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"

using adverttest::Toasts;
using RewardType = AdsManager::ERewardVideoType;
using InsertType = AdsManager::EInserType;

namespace {

constexpr int kMaxUnlock = 1005;
// The two levels differ so that a test can tell which one an event was reported at. In these tests
// ShowRewardAds reports the current level when its last argument is false and the highest unlocked
// one when it is true.
constexpr int kCurrent = 1003;

// The bridge with the advert manager joined to it, and a tracking client that has not started, so that
// every advert event waits in its queue where the test can read it.
class AdsManagerTest : public nativetest::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // Static state is reset before the components are added, so that they do not start from
        // what another test left.
        PellwickHelper::ResetStatics();
        AdsManager::ResetStatics();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        UserData::Release();
        // No answer to the SDK-ready query: the client holds its events for four seconds.
        engine::GameObject::New(PellwickHelper::ObjectName)->AddComponent<PellwickHelper>();
        engine::GameObject::New("Ads")->AddComponent<AdsManager>();
        User().SetMaxUnlockLevel(kMaxUnlock);
        User().SetCurrLevel(kCurrent);
        SetOnline(true);
    }
    void TearDown() override {
        AdsManager::ResetStatics();
        PellwickHelper::ResetStatics();
        ActionMap::ResetStatics();
        Map::ResetStatics();
        UserData::Release();
        BridgeTest::TearDown();
        MiniFramework::MsgHandle::SetInstance(nullptr);
    }

    static UserData& User() { return UserData::Single(); }
    static void SetOnline(bool online) {
        engine::Network::SetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                : engine::NetworkReachability::NotReachable);
    }
    // Advert events in the order sent, as "name action placement reason", banners too.
    static std::vector<std::string> AdEvents() { return adverttest::AdEvents(/*withBanners=*/true); }
    // The numbers are native reply codes, delivered in the order given. Judging by the cases
    // below, 53 makes the reward count as earned and 55 closes the video and hands out the
    // outcome.
    void VideoReady(std::vector<int> replies) { adverttest::ScriptVideo(*native, replies); }
    void InterstitialReady(std::vector<int> replies) { adverttest::ScriptInterstitial(*native, replies); }
};

// closeEvent is the event expected when the video closes, and watched is the number of rewarded
// videos counted afterwards.
struct VideoCase {
    const char* name;
    std::vector<int> replies;
    bool earned;
    const char* closeEvent;
    int watched;
};

class AdsManagerVideoCases : public AdsManagerTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(AdsManagerVideoCases, CloseHandsTheOutcomeOnceAndReportsEachStep) {
    const VideoCase& c = GetParam();
    VideoReady(c.replies);
    std::vector<bool> outcomes;
    ASSERT_TRUE(AdsManager::ShowRewardAds(
        RewardType::Double, [&](bool earned) { outcomes.push_back(earned); }, nullptr, nullptr, false));
    EXPECT_EQ(native->LastParam(ARDEO::SHOW_REWARDED_VIDEO), "Double");
    // The request only asks the native side to show the video; the outcome waits for the replies
    // in the frames that follow.
    EXPECT_TRUE(outcomes.empty());

    Frames(static_cast<int>(c.replies.size()));
    EXPECT_EQ(outcomes, std::vector<bool>{c.earned});
    // The first event ends in a space because its reason is empty, and the format keeps the
    // separator.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"rewardedVideo 1 1 ", c.closeEvent}));
    EXPECT_EQ(PellwickHelper::Level(), kCurrent);
    EXPECT_EQ(User().WatchReward(), c.watched);
    EXPECT_TRUE(Toasts().empty());  // the asking screen tells the player; see ClosedEarly below
}

// The two cases differ only in reply 53. With it the close reports action 2 and counts one watched
// video; without it the close reports action 3 with UserCancel and counts none.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdsManagerVideoCases,
    ::testing::Values(VideoCase{"Rewarded", {54, 53, 55}, true, "rewardedVideo 2 1 ", 1},
                      VideoCase{"ClosedEarly", {54, 55}, false, "rewardedVideo 3 1 UserCancel", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, VideoClosedEarlyLeavesTheScreenToShowTheOnlyMessage) {
    VideoReady({54, 55});
    // What every screen does with a false outcome.
    AdsManager::ShowRewardAds(
        RewardType::Revive,
        [](bool earned) {
            if (!earned) MessageBox::Create(Common::GetString("10026"));
        },
        nullptr, nullptr, true);
    Frames(2);
    // Exactly one toast, the one from the callback: if the manager showed its own as well, the
    // player would read the message twice.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"The video is not finished playing."});
    EXPECT_EQ(PellwickHelper::Level(), kMaxUnlock);
}

TEST_F(AdsManagerTest, SecondCloseReportsAgainButFindsNoCallback) {
    VideoReady({54, 53, 55, 55});
    int calls = 0;
    AdsManager::ShowRewardAds(
        RewardType::ThirdOption, [&](bool) { ++calls; }, nullptr, nullptr, true);
    Frames(4);
    // The callback is given up at the first close, so the second 55 finds none to call. The event
    // and the watched count are not guarded in that way: three events are one start and two
    // closes, and the count reaches 2.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AdEvents().size(), 3u);
    EXPECT_EQ(User().WatchReward(), 2);
}

TEST_F(AdsManagerTest, NextVideoAskedFromTheCallbackKeepsItsOwnCallback) {
    VideoReady({54, 53, 55});
    std::vector<std::string> got;
    AdsManager::ShowRewardAds(
        RewardType::Double,
        [&](bool) {
            got.push_back("first");
            // This request is made while the first callback is still running. The manager must let
            // go of the stored callback before calling it; clearing it afterwards would wipe out
            // the one stored here, and "second" would not arrive.
            AdsManager::ShowRewardAds(
                RewardType::Revive, [&](bool) { got.push_back("second"); }, nullptr, nullptr, true);
        },
        nullptr, nullptr, true);
    // Three replies for each of the two videos make six frames.
    Frames(6);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

struct UnavailableCase {
    const char* name;
    bool online;
    const char* toast;
    const char* event;
};

class AdsManagerUnavailableCases : public AdsManagerTest,
                                   public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(AdsManagerUnavailableCases, ReleasesTheScreenTellsThePlayerAndAnswersFalse) {
    const UnavailableCase& c = GetParam();
    SetOnline(c.online);
    // Ready or not, offline must stop the request first.
    native->SetAnswer(ARDEO::IS_REWARDED_VIDEO_READY, c.online ? "0" : "1");
    int closes = 0;
    std::vector<size_t> toastsAtOpen;
    EXPECT_FALSE(AdsManager::ShowRewardAds(
        RewardType::GetSkin_shop, [&](bool) { ++closes; }, [&] { toastsAtOpen.push_back(Toasts().size()); },
        nullptr, true));
    // The single entry shows that the open callback ran once, and its value 0 that no toast was up
    // yet.
    EXPECT_EQ(toastsAtOpen, std::vector<size_t>{0});  // onOpenMsg runs before the message
    EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(AdEvents(), std::vector<std::string>{c.event});
    EXPECT_EQ(native->CountOf(ARDEO::SHOW_REWARDED_VIDEO), 0);
    Frames(2);
    // A refused request is answered by the false return value alone. The close callback does not
    // run, so a caller must handle the refusal itself.
    EXPECT_EQ(closes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AdsManagerUnavailableCases,
    ::testing::Values(UnavailableCase{"Offline", false,
                                      "Internet connection lost, please check it out and try again.",
                                      "rewardedVideo 3 4 NetworkNotReachable"},
                      UnavailableCase{"NotReady", true,
                                      "Ads are not ready yet. Please try again in a few seconds.",
                                      "rewardedVideo 3 4 NotReady"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, RewardStillRunsWithAdvertsBoughtAway) {
    User().SetIsNoADS(true);
    VideoReady({54, 53, 55});
    // No frame is stepped, so this covers the request being accepted, not its outcome.
    EXPECT_TRUE(AdsManager::ShowRewardAds(RewardType::Double, nullptr, nullptr, nullptr, true));
}

TEST_F(AdsManagerTest, SideStoryFailureIsReportedAtTheSideStoryLevel) {
    // 2003 differs from both main-story levels, so the reported level can only have come from
    // here.
    ActionMap::BranchLevelId = 2003;
    SetOnline(false);
    EXPECT_FALSE(AdsManager::ShowRewardBranchAds(RewardType::Branch_View, nullptr, nullptr));
    EXPECT_EQ(PellwickHelper::Level(), 2003);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"rewardedVideo 3 11 NetworkNotReachable"});
}

class AdsManagerTimeScaleCases : public AdsManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(AdsManagerTimeScaleCases, InterstitialStopsGameTimeAndItsCloseRestoresTheEarlierScale) {
    float before = GetParam();
    engine::Time::SetTimeScale(before);
    InterstitialReady({119, 120});
    int closes = 0;
    AdsManager::ShowInterstitialAds(InsertType::LevelWin, [&] { ++closes; });
    EXPECT_EQ(native->CountOf(ARDEO::SHOW_INTERSTITIAL), 1);

    Frames(1);
    // The first reply, 119, stops the game time, and the second, 120, puts back the earlier scale.
    // Between the request and the first reply the game still runs.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(AdsManager::IsPlayingInterstitialVideo);
    Frames(1);
    EXPECT_EQ(engine::Time::TimeScale(), before);
    EXPECT_FALSE(AdsManager::IsPlayingInterstitialVideo);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(User().WatchInter(), 1);
    EXPECT_EQ(PellwickHelper::Level(), kMaxUnlock);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"interstitial 1 2 ", "interstitial 2 2 "}));
}

// The scale 0 stands for an advert opened over a game that is already paused: the close has to put
// back 0, not 1.
INSTANTIATE_TEST_SUITE_P(Scales, AdsManagerTimeScaleCases, ::testing::Values(1.0f, 0.5f, 0.0f));

TEST_F(AdsManagerTest, RepeatedStartStillRestoresTheScaleFromBeforeTheAdvert) {
    engine::Time::SetTimeScale(0.5f);
    // The second 119 arrives when the scale is already 0. If the manager saved the scale again at
    // that point, the close would restore 0 and leave the game frozen.
    InterstitialReady({119, 119, 120});
    AdsManager::ShowInterstitialAds(InsertType::Choose_Show);
    Frames(3);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(AdsManagerTest, FailedInterstitialLeavesGameTimeRunning) {
    engine::Time::SetTimeScale(0.5f);
    // With 121 as the only reply no close follows, so a scale stopped at the request would stay
    // stopped.
    InterstitialReady({121});
    AdsManager::ShowInterstitialAds(InsertType::LevelFail);
    Frames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_TRUE(AdEvents().empty());
}

struct InterstitialRefusal {
    const char* name;
    bool noAds;
    bool online;
    bool ready;
    std::vector<std::string> events;
};

class AdsManagerInterstitialRefusals : public AdsManagerTest,
                                       public ::testing::WithParamInterface<InterstitialRefusal> {};

TEST_P(AdsManagerInterstitialRefusals, ShowsNothingAndReportsOnlyTheMissingNetwork) {
    const InterstitialRefusal& c = GetParam();
    User().SetIsNoADS(c.noAds);
    SetOnline(c.online);
    // Without a script no interstitial is ready, which is the refusal that the NoneReady case
    // needs.
    if (c.ready) InterstitialReady({119, 120});
    int closes = 0;
    AdsManager::ShowInterstitialAds(InsertType::CoinsRevive_reject, [&] { ++closes; });
    Frames(2);
    EXPECT_EQ(native->CountOf(ARDEO::SHOW_INTERSTITIAL), 0);
    EXPECT_EQ(AdEvents(), c.events);
    // The close callback is not run for a refused interstitial, so a caller must not make its next
    // step depend on it alone.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Each case leaves a single reason to refuse: the first is online with an advert ready, the second
// has not bought adverts away. Only the offline one leaves an event.
INSTANTIATE_TEST_SUITE_P(
    Requests, AdsManagerInterstitialRefusals,
    ::testing::Values(InterstitialRefusal{"AdvertsBoughtAway", true, true, true, {}},
                      InterstitialRefusal{
                          "Offline", false, false, true, {"interstitial 3 4 NetworkNotReachable"}},
                      InterstitialRefusal{"NoneReady", false, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, SideStoryInterstitialDoesNothing) {
    // An advert is ready and the network is up, so the silence comes from the side-story call
    // itself and not from a refusal.
    InterstitialReady({119, 120});
    int closes = 0;
    AdsManager::ShowInterstitialBranchAds(InsertType::LevelWin, [&] { ++closes; });
    Frames(2);
    EXPECT_EQ(native->CountOf(ARDEO::SHOW_INTERSTITIAL), 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(AdEvents().empty());
}

TEST_F(AdsManagerTest, BannerClickReportsThePlayedLevelOnlyDuringALevel) {
    native->Play({{0, "1", ARDEO::ADS_CLICK, 1}});
    Frames(1);
    EXPECT_EQ(PellwickHelper::Level(), kMaxUnlock);

    // Starting a game switches the reported level from the highest unlocked one, 1005, to the one
    // being played, 1003. The payload "1,net" counts as the same banner click as a plain "1".
    User().SendGameStartYk(0);
    native->Play({{0, "1,net", ARDEO::ADS_CLICK, 1}});
    Frames(1);
    EXPECT_EQ(PellwickHelper::Level(), kCurrent);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"banner 4 1 ", "banner 4 1 "}));
}

TEST_F(AdsManagerTest, AdvertClicksCountAgainstTheLatestRequests) {
    InterstitialReady({119, 120});
    AdsManager::ShowInterstitialAds(InsertType::LevelFail);
    VideoReady({54});
    AdsManager::ShowRewardAds(RewardType::Stamina_Supplement, nullptr, nullptr, nullptr, false);
    Frames(2);
    // The adverts' own events are removed, so only the clicks remain in the queue.
    PellwickHelper::list.clear();

    // Payload 2 counts for the interstitial and 3 for the rewarded video, each with the placement
    // of its latest request: 1 for LevelFail and 12 for Stamina_Supplement. The unknown 9 leaves
    // no event and raises neither click count.
    native->Play(
        {{0, "2", ARDEO::ADS_CLICK, 1}, {0, "3", ARDEO::ADS_CLICK, 1}, {0, "9", ARDEO::ADS_CLICK, 1}});
    Frames(3);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"interstitial 4 1 ", "rewardedVideo 4 12 "}));
    EXPECT_EQ(User().ClickInter(), 1);
    EXPECT_EQ(User().ClickReward(), 1);
    EXPECT_EQ(PellwickHelper::Level(), kCurrent);
}

}  // namespace
