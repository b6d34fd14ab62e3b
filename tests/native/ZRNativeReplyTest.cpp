/*
 * Feeds replies of the native side into the bridge and checks what they cause: text split into
 * tag, payload and action, callbacks chosen by action code, muting, named calls to scene objects,
 * stored purchases and rewarded videos. Most tests go through Reply or Native_Callback, the full
 * path, on which a reply that its action code does not settle is passed to the pending request
 * callback. Others call ParseReply or HandleActionCallback directly to see their return values.
 * Listeners append text to vectors, so comparing a whole vector also catches extra, repeated or
 * misordered calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/net/Network.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/VQSound2D.h"

using namespace engine;
using ARDEO::ZRNative;
using nativetest::BridgeTest;

namespace {

// One reply text and its expected parts. With valid false the last three fields are fillers, since
// the test returns before comparing them.
struct ParseCase {
    const char* text;
    bool valid;
    int tag;
    const char* payload;
    int action;
};

class ReplyParseCases : public BridgeTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ReplyParseCases, SplitsIntoTagPayloadAndAction) {
    const ParseCase& c = GetParam();
    auto reply = Bridge().ParseReply(c.text);
    // A fatal check, because the lines after it dereference the optional, which must hold a value
    // by then.
    ASSERT_EQ(reply.has_value(), c.valid) << c.text;
    if (!c.valid) return;
    EXPECT_EQ(reply->tag, c.tag);
    EXPECT_EQ(reply->payload, c.payload);
    EXPECT_EQ(reply->action, c.action);
}

// The separator is the three characters #$#, and exactly two of them must be present. A lone # or
// $ belongs to the payload, so "-1#$#a#b$c#$#55" gives -1, "a#b$c" and 55. Tag and action must be
// whole integers: "7.4", an empty piece and 99999999999, which is beyond a 32-bit int, each make
// the entire reply invalid.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyParseCases,
                         ::testing::Values(ParseCase{"5#$#N#$#119", true, 5, "N", 119},
                                           ParseCase{"0#$##$#74", true, 0, "", 74},  // empty payload kept
                                           ParseCase{"-1#$#a#b$c#$#55", true, -1, "a#b$c", 55},
                                           ParseCase{"1#$#a#$#b#$#74", false, 0, "", 0},  // four pieces
                                           ParseCase{"1#$#a", false, 0, "", 0},
                                           ParseCase{"", false, 0, "", 0},
                                           ParseCase{"#$#a#$#74", false, 0, "", 0},  // empty tag
                                           ParseCase{"x#$#a#$#74", false, 0, "", 0},
                                           ParseCase{"1#$#a#$#7.4", false, 0, "", 0},
                                           ParseCase{"1#$#a#$#", false, 0, "", 0},
                                           ParseCase{"99999999999#$#a#$#74", false, 0, "", 0}));

// Every callback and event of the bridge, each writing what it got.
class DispatchTest : public BridgeTest {
protected:
    // The base SetUp runs first because Bridge() is used right after it. Each listener writes its
    // own label, so a reply wired to the wrong callback shows up as a wrong label, not merely as a
    // missing call.
    void SetUp() override {
        BridgeTest::SetUp();
        ZRNative& b = Bridge();
        // Both helpers return a closure that keeps the label pointer by value. That is sound for
        // the string literals passed here, which live as long as the program; a temporary string's
        // c_str() would dangle.
        auto note = [this](const char* name) { return [this, name] { got.push_back(name); }; };
        auto noteText = [this](const char* name) {
            return [this, name](const std::string& v) { got.push_back(std::string(name) + ":" + v); };
        };
        b.OnRealNameAuthenticationSuceess = note("RealNameOk");
        b.OnRealNameAuthenticationUIClose = note("RealNameClose");
        b.OnSubscription = noteText("Subscription");
        b.OnIapFail = noteText("IapFail");
        b.OnInterstitialStart.Add(noteText("InterstitialStart"));
        b.OnInterstitialClose.Add(noteText("InterstitialClose"));
        b.OnInterstitialFail = note("InterstitialFail");
        b.OnBannerShow = noteText("BannerShow");
        b.OnBannerHide = noteText("BannerHide");
        b.OnFeedListShow = note("FeedShow");
        b.OnFeedListHide = note("FeedHide");
        b.OnAdsClick.Add([this](int kind, const std::string& n) {
            got.push_back("Click:" + std::to_string(kind) + ":" + n);
        });
        b.OnBannerLoaded = noteText("BannerLoaded");
        b.OnBannerLoadFail = noteText("BannerLoadFail");
        b.OnInterstitialLoaded = noteText("InterLoaded");
        b.OnInterstitialLoadFail = noteText("InterLoadFail");
        b.OnRewardedVideoLoaded = noteText("RvLoaded");
        b.OnRewardedVideoLoadFail = noteText("RvLoadFail");
        b.OnFeedListLoaded = noteText("FeedLoaded");
        b.OnFeedListLoadFail = noteText("FeedLoadFail");
        b.OnHuaWeiGiftCodeSuccessed = note("GiftCode");
        b.OnShowGDPRDialog = note("Gdpr");
        b.OnUserConfirmQuit = note("Quit");
        b.rootMoreGameEvent = [this](int e) { got.push_back("MoreGame:" + std::to_string(e)); };
    }
    std::vector<std::string> got;
};

// A handled action with an empty expected list means that the code was recognised but none of the
// listeners above was told. That differs from handled being false, where the reply remains open
// for a pending callback.
struct DispatchCase {
    int action;
    const char* payload;
    bool handled;
    std::vector<std::string> expected;
};

class DispatchCases : public DispatchTest, public ::testing::WithParamInterface<DispatchCase> {};

// Calls the dispatcher directly because Reply gives no access to the handled result. The tag is a
// fixed 3, and none of the expected texts contains it.
TEST_P(DispatchCases, ReachesTheCallbackOfItsActionCode) {
    const DispatchCase& c = GetParam();
    EXPECT_EQ(Bridge().HandleActionCallback(3, c.payload, c.action), c.handled) << c.action;
    EXPECT_EQ(got, c.expected) << c.action;
}

// Action 122 cuts its payload at the comma: "3,N" gives kind 3 and name N, while "2" gives kind 2
// and an empty name. Without a leading number, as in "x,N" or "", it still counts as handled but
// reaches no listener. The last three codes must come back unhandled.
INSTANTIATE_TEST_SUITE_P(
    Actions, DispatchCases,
    ::testing::Values(
        DispatchCase{68, "", true, {"MoreGame:0"}}, DispatchCase{70, "", true, {"MoreGame:2"}},
        DispatchCase{74, "x", true, {}}, DispatchCase{109, "", true, {"GiftCode"}},
        DispatchCase{119, "N", true, {"InterstitialStart:N"}},
        DispatchCase{120, "N", true, {"InterstitialClose:N"}},
        DispatchCase{121, "", true, {"InterstitialFail"}}, DispatchCase{122, "3,N", true, {"Click:3:N"}},
        DispatchCase{122, "2", true, {"Click:2:"}}, DispatchCase{122, "x,N", true, {}},
        DispatchCase{122, "", true, {}}, DispatchCase{127, "s", true, {"Subscription:s"}},
        DispatchCase{129, "p", true, {"IapFail:p"}}, DispatchCase{131, "", true, {"Gdpr"}},
        DispatchCase{141, "", true, {"FeedShow"}}, DispatchCase{142, "", true, {"FeedHide"}},
        DispatchCase{153, "b", true, {"BannerShow:b"}}, DispatchCase{154, "b", true, {"BannerHide:b"}},
        DispatchCase{180, "a", true, {"BannerLoaded:a"}}, DispatchCase{183, "a", true, {"InterLoadFail:a"}},
        DispatchCase{184, "a", true, {"RvLoaded:a"}}, DispatchCase{187, "a", true, {"FeedLoadFail:a"}},
        DispatchCase{8002, "", true, {"RealNameOk"}}, DispatchCase{8003, "", true, {"RealNameClose"}},
        DispatchCase{71, "", false, {}}, DispatchCase{125, "", false, {}}, DispatchCase{130, "", false, {}}));

// One reply does both things: having a listener for the confirmation does not take the place of
// the quit request itself.
TEST_F(DispatchTest, QuitConfirmationRunsItsCallbackThenQuits) {
    Reply(0, "", 16);
    EXPECT_EQ(got, std::vector<std::string>{"Quit"});
    EXPECT_TRUE(Application::IsQuitRequested());
}

// Actions 119 and 94 silence the listener and 120 brings it back to full volume. The volume is
// asserted after each reply, so each of these changes is tied to its own action.
TEST_F(DispatchTest, AdvertsMuteAndUnmuteUnlessTheSoundIsSwitchedOff) {
    Reply(5, "N", 119);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    Reply(5, "N", 120);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    Reply(0, "", 94);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);

    // The volume is already 0 from action 94. With the player's mute on, neither 95 nor 55 may
    // raise it again, otherwise the end of an advert would override the sound setting.
    VQSound2D::SetMute(true);
    Reply(0, "", 95);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    Reply(0, "", 55);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
}

// Action 119 would mute the sound and note an event if it were accepted, so untouched volume and
// an empty list show that nothing was acted on. The texts have four pieces, two pieces, a word as
// tag and "1x9" as action; a parser that stops at the first bad character would read that last one
// as 1.
TEST_F(DispatchTest, MalformedRepliesChangeNothingAndReachNoPendingCallback) {
    int calls = 0;
    Bridge().CallAction_Void_Callback(200, 7, "p", [&](int, const std::string&) { ++calls; });
    for (const char* bad : {"5#$#N#$#119#$#", "5#$#N", "five#$#N#$#119", "5#$#N#$#1x9"})
        Bridge().Native_Callback(bad);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

// The bridge has one slot for a pending callback. The second request replaces the first one's
// callback, and a delivery does not empty the slot, so "a" and "b" both arrive at the second.
TEST_F(BridgeTest, UnhandledRepliesGoToTheLatestPendingCallbackWhichStays) {
    std::vector<std::string> first, second;
    Bridge().CallAction_Void_Callback(
        200, 7, "p", [&](int t, const std::string& v) { first.push_back(std::to_string(t) + v); });
    Bridge().CallAction_Void_Callback(
        201, 8, "q", [&](int t, const std::string& v) { second.push_back(std::to_string(t) + v); });
    Reply(8, "a", 125);
    Reply(8, "b", 125);
    Reply(8, "c", 74);  // handled: not passed on
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"8a", "8b"}));
    EXPECT_EQ(native->CallsOf(201).at(0).tag, 8);

    Bridge().ShowMessageBox("Title,Text");  // sends with no callback, which empties the slot
    // Tag 8 is the one the replaced request was sent with, yet the reply arrives nowhere: a
    // familiar tag does not revive a callback once the slot is empty.
    Reply(8, "d", 125);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(native->CallsOf(7).at(0).tag, -1);
}

// Receives named operations as the root object and other scene objects do.
class Callee : public MonoBehaviour {
public:
    std::vector<std::string> got;
    void Awake() override {
        // AddGold is registered as well, so that its absence from the results proves the bridge
        // refused the name, not that nobody was listening for it.
        for (const char* name : {"GDPRStartGame", "AddGold"})
            RegisterMessage(name, [this, name](const std::string& a) {
                got.push_back(std::string(name) + "(" + a + ")");
            });
    }
};

// The payload of action 56 is an operation name, a comma and an argument. "GDPRStartGame,1"
// arrives as "GDPRStartGame(1)", and "GDPRStartGame," still arrives, with an empty argument.
TEST_F(BridgeTest, NamedCallReachesEveryActiveObjectOnlyForAllowedOperations) {
    auto* active = GameObject::New("Root")->AddComponent<Callee>();
    auto* child = GameObject::New("Child", active->gameObject()->transform())->AddComponent<Callee>();
    GameObject* hidden = GameObject::New("Hidden");
    auto* inactive = hidden->AddComponent<Callee>();
    // Switched off after the component was added, so the silence checked below comes from the
    // inactive state at the time of the call.
    hidden->SetActive(false);

    Reply(0, "GDPRStartGame,1", 56);
    Reply(0, "GDPRStartGame,", 56);
    Reply(0, "GDPRStartGame", 56);   // no comma: nothing
    Reply(0, "AddGold,100000", 56);  // not an operation the native side may call
    // The argument is itself a complete reply with action 16. Were the bridge's own entry point
    // callable by name, it would request a quit, which the last check rules out.
    Reply(0, "Native_Callback,0#$#x#$#16", 56);

    std::vector<std::string> expected{"GDPRStartGame(1)", "GDPRStartGame()"};
    EXPECT_EQ(active->got, expected);
    EXPECT_EQ(child->got, expected);
    EXPECT_TRUE(inactive->got.empty());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(BridgeTest, DeliveredPurchaseOfAStoreProductIsStoredAndRemovesAdverts) {
    // False says that no listener took the news, not that the purchase was dropped: the flag, the
    // advert removal and request 35 follow regardless.
    EXPECT_FALSE(Bridge().HandleActionCallback(0, "snoopwellnoads", 11));  // nobody to tell
    EXPECT_EQ(PlayerPrefs::GetInt("snoopwellnoads"), 1);
    EXPECT_TRUE(Bridge().IsAdsRemoved());
    EXPECT_EQ(native->CountOf(35), 1);

    std::vector<std::string> retried;
    Bridge().OnInAppPurchaseRetrySuccess = [&](const std::string& id) { retried.push_back(id); };
    // With a retry listener set, the same action reports true and passes on the product id.
    EXPECT_TRUE(Bridge().HandleActionCallback(0, "snoopwellbundle299", 11));
    EXPECT_EQ(retried, std::vector<std::string>{"snoopwellbundle299"});

    // A pending request callback takes precedence over the retry listener.
    std::vector<std::string> pending;
    Bridge().CallAction_Void_Callback(200, 4, "", [&](int, const std::string& v) { pending.push_back(v); });
    Reply(4, "snoopwellallinone699", 11);
    EXPECT_EQ(pending, std::vector<std::string>{"snoopwellallinone699"});
    EXPECT_EQ(retried.size(), 1u);
}

// The payload of action 11 becomes the PlayerPrefs key, so an unchecked "Gold" would overwrite the
// saved 250 and "" would create an empty key. Such replies are not handed to the pending callback
// either.
TEST_F(BridgeTest, DeliveredPurchaseOfAnUnknownProductWritesNothing) {
    PlayerPrefs::SetInt("Gold", 250);
    std::vector<std::string> pending;
    Bridge().CallAction_Void_Callback(200, 4, "", [&](int, const std::string& v) { pending.push_back(v); });
    Reply(4, "Gold", 11);
    Reply(4, "", 11);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 250);
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    EXPECT_FALSE(Bridge().IsAdsRemoved());
    EXPECT_EQ(native->CountOf(35), 0);
    EXPECT_TRUE(pending.empty());
}

class RewardedVideoTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Bridge().OnRewardedVideoStart.Add([this](const std::string& key, int tag, const std::string& p) {
            events.push_back("start " + key + " " + std::to_string(tag) + " " + p);
        });
        // The unlocked state is read inside the close listener, which pins an order: the bridge
        // must have settled the reward before it announces the close.
        Bridge().OnRewardedVideoClose.Add([this](const std::string& key, int tag, const std::string& p) {
            events.push_back("close " + key + " " + std::to_string(tag) + " " + p +
                             " unlocked=" + (Bridge().IsRewardItemUnlocked(key) ? "1" : "0"));
        });
    }
    // Sets the replies that request 51 will get. In these tests 54 is the start, 53 the reward and
    // 55 the close; the start carries tag 0 and the others 1. It must run before
    // ShowRewardedVideo.
    void Script(std::vector<int> actions) {
        std::vector<ScriptedNativeLibrary::Reply> script;
        for (int a : actions) script.push_back({a == 54 ? 0 : 1, "net", a, 1});
        native->SetReplies(51, script);
    }
    std::vector<std::string> events;
};

// The start comes after one frame and silences the game, the reward raises no event of its own,
// and the close two frames later restores the volume. The events name the key given to
// ShowRewardedVideo, although the replies carry just "net".
TEST_F(RewardedVideoTest, RewardBeforeCloseUnlocksTheKey) {
    Script({54, 53, 55});
    Bridge().ShowRewardedVideo("Revive", true);
    EXPECT_EQ(native->LastParam(51), "Revive");
    EXPECT_TRUE(events.empty());  // replies come on later frames
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"start Revive 0 net"});
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    Frames(2);
    EXPECT_EQ(events.back(), "close Revive 1 net unlocked=1");
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(Bridge().IsRewardItemUnlocked("Revive"));
}

// A reward counts for one showing. The close carries tag 1 with or without a reward, so a listener
// has to ask IsRewardItemUnlocked to tell the two apart.
TEST_F(RewardedVideoTest, CloseWithoutRewardLeavesTheKeyLockedEvenAfterAnEarlierReward) {
    Script({54, 53, 55});
    Bridge().ShowRewardedVideo("Revive", true);
    Frames(3);
    ASSERT_TRUE(Bridge().IsRewardItemUnlocked("Revive"));

    Script({54, 55});
    Bridge().ShowRewardedVideo("Revive", true);
    Frames(2);
    EXPECT_EQ(events.back(), "close Revive 1 net unlocked=0");
    EXPECT_FALSE(Bridge().IsRewardItemUnlocked("Revive"));
    EXPECT_FALSE(Bridge().IsRewardItemUnlocked("Double"));
}

// With a listener set, reason 1 is reported while the network is unreachable and reason 2 when the
// video is not ready. A stopped request sends no 51 and leaves the last key at "Revive".
TEST_F(RewardedVideoTest, NotReadyReasonStopsTheRequestOnlyWhenSomeoneListens) {
    native->SetAnswer(126, "GOOGLE_PLAY");
    std::vector<int> reasons;
    Bridge().ShowRewardedVideo("Revive", true);  // no listener: goes out regardless
    EXPECT_EQ(native->CountOf(51), 1);

    Bridge().OnRewardedVideoNotReady = [&](int r) { reasons.push_back(r); };
    Network::SetReachability(NetworkReachability::NotReachable);
    Bridge().ShowRewardedVideo("Double", true);
    // The network has to be back before the next call, or that call would report reason 1 again
    // instead of reaching the readiness question.
    Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Bridge().ShowRewardedVideo("Double", true);  // 52 answers "" (not ready)
    EXPECT_EQ(reasons, (std::vector<int>{1, 2}));
    EXPECT_EQ(native->CountOf(51), 1);
    EXPECT_EQ(Bridge().LastRewardedVideoKey(), "Revive");
    EXPECT_EQ(native->CountOf(126), 1);  // the channel name is asked once and kept

    native->SetAnswer(126, "AUDIT");  // the cached name still decides
    Bridge().ShowRewardedVideo("Double", true);
    EXPECT_EQ(native->CountOf(51), 1);
}

}  // namespace
