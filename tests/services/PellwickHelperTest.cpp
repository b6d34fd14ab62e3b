/*
 * Follows tracking events from the Track calls to where they end up: a signed post on the loopback
 * server, the offline log, or nowhere. Once the client has started, a call builds a JSON body and
 * signs it; a failed post is tried again with growing pauses and then stored, and an offline event
 * is stored at once. Calls made before the start are held back until the client is ready. The
 * tests also cover the reports of a first run and the configuration written at the start. The
 * client, the level, the offline list and the preferences are all static state, so the order of
 * set-up, StartClient and Track matters.
 */
#include "services/PellwickHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "MiniFramework/GllobalDelegate.h"
#include "MiniFramework/MsgHandle.h"
#include "PellwickFixture.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsBackend.h"
#include "engine/resources/Resources.h"
#include "services/PellwickDeviceFacts.h"

using engine::PlayerPrefs;
using enginetest::LoopbackReply;
using enginetest::LoopbackRequest;
using servicestest::kAppKey;

namespace {

// The start of each expected body, up to the opening brace of its event; a test appends the
// event's fields and closes with }]}. Bodies are compared as text, so the order of the keys and
// the quoting count too.
const std::string kHead =
    R"({"app":"1234","client":"Android","uid":"dev-42","ver":"1.0.0","confVersion":1260,"fbid":null,"events":[{)";

class PellwickHelperTest : public servicestest::PellwickTest {
protected:
    // Finds a post by its exact body, because requests may arrive in another order than they were
    // sent. The result points into the caller's vector, which must outlive it unchanged; null
    // means no such post.
    const LoopbackRequest* FindPost(const std::vector<LoopbackRequest>& requests, const std::string& body) {
        for (const LoopbackRequest& r : requests)
            if (r.method == "POST" && r.body == body) return &r;
        return nullptr;
    }
};

// One event to send, with the exact body and signature the server should receive. The signature is
// a fixed text and not computed here, so a change in the signing itself shows up as well.
struct BodyCase {
    const char* name;
    std::function<void()> send;
    std::string body;
    const char* sign;
};

TEST_F(PellwickHelperTest, EventsArriveSignedByteForByte) {
    server.On("/track.do", {"ok"});
    StartClient();
    const BodyCase cases[] = {
        {"story",
         [] {
             PellwickHelper::SetLevel(1005);
             // Numbers travel as quoted text, 2 as "2", while the level stays a bare number.
             PellwickHelper::Track("chooseEnd", {2, "B", 1});
         },
         kHead + R"("action":"chooseEnd","level":1005,"time":"1700000000","v1":"2","v2":"B","v3":"1"}]})",
         "bcb8e1f335d4171880793d4de9dd7451"},
        {"side story",
         [] {
             ActionMap::IsInBranch = true;
             ActionMap::BranchLevelId = 2003;
             PellwickHelper::SetLevel(1005);  // the side-story level wins over the stored one
             PellwickHelper::TrackBranch("levelEnd", {12.5, 1});
             // Leaves the branch again, or the next case would be sent with level 2003 instead of
             // 1005.
             ActionMap::ResetStatics();
         },
         kHead + R"("action":"levelEnd","level":2003,"time":"1700000000","v1":"12.5","v2":"1"}]})",
         "4687665dd3e05b80f24864958b1dc6e9"},
        {"advert",
         [] {
             PellwickHelper::SetLevel(1005);
             // The reason is sent by its name, and the client itself adds the network state as the
             // fourth value.
             PellwickHelper::TrackADS("rewardedVideo", 3, 6, PellwickHelper::ADS_FAILED::NotReady);
         },
         kHead + R"("action":"rewardedVideo","level":1005,"time":"1700000000","v1":"3","v2":"6",)"
                 R"("v3":"NotReady","v4":"ReachableViaLocalAreaNetwork"}]})",
         "29083458191f3189c60b3b38ed110190"},
    };
    // All three are sent before any is checked. The level changes between the calls, so each body
    // must hold the level that was valid at its own call and not the one valid when the post goes
    // out.
    for (const BodyCase& c : cases) c.send();
    // The checks below need all three requests, so the test stops here if they do not arrive.
    ASSERT_TRUE(Settled(3));
    std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopbackRequest* r = FindPost(requests, c.body);
        ASSERT_NE(r, nullptr) << "no post with the expected body";
        EXPECT_EQ(r->path, "/track.do");
        EXPECT_EQ(r->Header("sign"), c.sign);
        EXPECT_EQ(r->Header("Content-Type"), "application/json");
    }
}

TEST_F(PellwickHelperTest, FirstRunSendsInstallDeviceInfoAndEscapedInstallRequestWithoutLoggingTheKey) {
    // A device name with & and = in it: the JSON body carries it unchanged, while the install URL
    // must escape it.
    native->SetAnswer(ARDEO::GET_DEVICE_TYPE, "Pixel 7&x=1");
    server.On("/track.do", {"ok"});
    server.On("/installs.do/corvane/1234", {"ok"});
    // Must exist before the client starts, since the install URL is logged during the start.
    engine::LogCapture log;
    StartClient(true);
    ASSERT_TRUE(Settled(3));
    std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);

    const LoopbackRequest* install = FindPost(
        requests, kHead + R"("action":"install","level":1001,"time":"1700000000","v1":"Pixel 7&x=1",)"
                          R"("v2":"Android 13","v3":"0","v4":"UTC"}]})");
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->Header("sign"), "abaef0a0eaf2cebf23385106e4a2fbe1");
    // This event uses v1 to v8, the largest number of values an event may have.
    const LoopbackRequest* device = FindPost(
        requests, kHead + R"("action":"deviceinfo","level":1001,"time":"1700000000","v1":"Test Phone",)"
                          R"("v2":"Android OS 13 / API-33","v3":"4096","v4":"Test GPU","v5":"0","v6":"",)"
                          R"("v7":"1|3-3","v8":"0|0|"}]})");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Header("sign"), "df663f655a426a5f950a04090ad2143a");

    // Every query value is escaped, so the device name cannot add a parameter of its own.
    const std::string pathAndQuery =
        "/installs.do/corvane/1234?id=dev-42&network=TOUTIAO&country=CN&deviceName=Pixel%207%26x%3D1"
        "&osName=android&osVersion=13";
    // The server's record gives the path without the query, so the escaped query is checked
    // through the logged URL: the space becomes %20, & becomes %26 and = becomes %3D.
    EXPECT_TRUE(log.Contains("Domestic Install Request URL : " + server.Url(pathAndQuery)));
    int gets = 0;
    for (const LoopbackRequest& r : requests)
        if (r.method == "GET") {
            ++gets;
            EXPECT_EQ(r.path, "/installs.do/corvane/1234");
            EXPECT_EQ(r.Header("sign"), "aacc916bb25e7ee28e8a924d35a8289d");
        }
    EXPECT_EQ(gets, 1);
    // The key is written out here, so renaming it in the client fails the test. Players with the
    // old mark would otherwise report their install again.
    EXPECT_EQ(PlayerPrefs::GetInt("_YK_INSTALL"), 1);
    // The fixed clock, 1700000000 at offset 0, written as month/day/year.
    EXPECT_EQ(PlayerPrefs::GetString("InstallDate"), "11/14/2023 22:13:20");
    for (const engine::LogEntry& e : log.Entries())
        EXPECT_EQ(e.message.find(kAppKey), std::string::npos) << e.message;
}

TEST_F(PellwickHelperTest, FirstRunOfflineStoresTheEventsAndTheFailedInstallRequestIsNotRepeated) {
    server.On("/installs.do/corvane/1234", LoopbackReply(503));
    SetOnline(false);
    StartClient(true);
    ASSERT_TRUE(Settled(1));
    // Longer than the 2, 4 and 8 second pauses of a retried event together, so a repeated install
    // request would show up in the count.
    Seconds(20);
    EXPECT_EQ(server.RequestCount(), 1u);  // the install GET goes whatever the network state
    ASSERT_EQ(YKBrokenNetworkLog::jsonList.size(), 2u);
    EXPECT_NE(YKBrokenNetworkLog::jsonList[0].find(R"("action":"install")"), std::string::npos);
    EXPECT_NE(YKBrokenNetworkLog::jsonList[1].find(R"("action":"deviceinfo")"), std::string::npos);
}

// The first run's records land in the store in one set of changes: the install mark never without the
// install date and the install event waiting offline, whatever interrupts the run.
class RecordingBackend final : public engine::PrefsBackend {
public:
    using Sets = std::vector<engine::PrefValues>;
    // The list is shared because PlayerPrefs takes ownership of the backend, while the test still
    // has to read what was recorded.
    explicit RecordingBackend(std::shared_ptr<Sets> sets) : sets_(std::move(sets)) {}
    // Each call adds one entry, so keys found in the same entry were stored together. Only writes
    // are recorded: a removed key leaves no trace, and if a key is written twice in one call the
    // later value counts.
    bool Apply(const std::vector<engine::PrefChange>& changes) override {
        engine::PrefValues set;
        for (const engine::PrefChange& c : changes)
            if (c.kind == engine::PrefChange::Kind::Write) set.insert_or_assign(c.key, c.value);
        sets_->push_back(std::move(set));
        return true;
    }
    // Flushing adds no entry, so it cannot be mistaken for a set of changes.
    bool Flush() override { return true; }
    std::string LastError() const override { return {}; }
    void SetPatient(bool) override {}

private:
    std::shared_ptr<Sets> sets_;
};

TEST_F(PellwickHelperTest, FirstRunStoresTheMarkWithTheInstallDateAndEvent) {
    SetOnline(false);
    auto recorded = std::make_shared<RecordingBackend::Sets>();
    // The backend has to be in place before the client starts, or the writes of the first run
    // would go elsewhere.
    PlayerPrefs::UseBackend(std::make_unique<RecordingBackend>(recorded), {}, "recording");
    StartClient(true);
    // A copy, so the iterators below stay valid even if a later save adds to the shared list.
    const RecordingBackend::Sets sets = *recorded;
    const auto marked = std::find_if(sets.begin(), sets.end(), [](const engine::PrefValues& set) {
        return set.contains(PellwickHelper::INSTALL_KEY);
    });
    // Without a marked set the iterator points past the end and must not be read, so the test
    // stops here.
    ASSERT_NE(marked, sets.end());
    ASSERT_TRUE(marked->contains("InstallDate"));
    ASSERT_TRUE(marked->contains(YKBrokenNetworkLog::YKKeyName));
    EXPECT_NE(std::get<std::string>(marked->at(YKBrokenNetworkLog::YKKeyName)).find(R"("action":"install")"),
              std::string::npos);
    // Looks at the sets stored before the mark. A date found there would mean that an interrupted
    // run could leave a date without its mark.
    for (auto earlier = sets.begin(); earlier != marked; ++earlier)
        EXPECT_FALSE(earlier->contains("InstallDate")) << "the date is stored with the mark, not before it";
}

TEST_F(PellwickHelperTest, BadRequestIsDropped) {
    // A 400 answer means the same body would be refused again, so the event is neither retried nor
    // stored, unlike after a 500.
    server.On("/track.do", LoopbackReply(400, "malformed"));
    StartClient();
    PellwickHelper::Track("share", {});
    ASSERT_TRUE(Settled(1));
    // Well past the 14 seconds that the three retry pauses add up to.
    Seconds(30);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(engine::Net::PendingRequestCount(), 0u);
    EXPECT_TRUE(YKBrokenNetworkLog::jsonList.empty());
    EXPECT_EQ(PlayerPrefs::GetString("YKJsonName"), "");
}

TEST_F(PellwickHelperTest, ServerErrorIsRetriedWithGrowingPausesThenKeptOffline) {
    server.On("/track.do", LoopbackReply(500));
    StartClient();
    // Each pause runs from the frame the client took the failure in, which its warning marks. Waiting for
    // anything more (no request in flight, the server's count) lets the game's clock run on past it.
    engine::LogCapture log;
    // Waits until the log holds at least n failure warnings. It counts from the start of the
    // capture, so n is the total number of failed posts and not the number of new ones.
    const auto failedPosts = [&](size_t n) {
        return FramesUntil([&] {
            size_t seen = 0;
            for (const engine::LogEntry& e : log.Entries())
                if (e.message.find("YK error is :") != std::string::npos) ++seen;
            return seen >= n;
        });
    };
    PellwickHelper::Track("share", {"x"});
    ASSERT_TRUE(failedPosts(1));
    size_t posts = 1;
    // One post and three retries, sent about 2, 6 and 14 seconds after the first failure. Each
    // pause is checked from both sides: nothing 0.2 s before its end, the next post by 0.2 s after
    // it.
    for (float pause : {2.0f, 4.0f, 8.0f}) {
        SCOPED_TRACE(pause);
        Seconds(pause - 0.2f);
        EXPECT_EQ(engine::Net::PendingRequestCount(), 0u);
        EXPECT_EQ(server.RequestCount(), posts);  // nothing was sent during the pause
        Seconds(0.4f);
        // The count goes up before the wait, so the first round waits for the second failure. The
        // next pause starts from there.
        ASSERT_TRUE(failedPosts(++posts));
    }
    // Another doubling would give a pause of 16 s, so 20 s is enough to show that there is no
    // fifth post.
    Seconds(20);
    std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // A retry sends the stored body and signature again without rebuilding them.
    for (const LoopbackRequest& r : requests) {
        EXPECT_EQ(r.body, requests[0].body);
        EXPECT_EQ(r.Header("sign"), requests[0].Header("sign"));
    }
    // The separator follows each stored body, even when there is only one.
    EXPECT_EQ(PlayerPrefs::GetString("YKJsonName"), requests[0].body + "+++");
}

TEST_F(PellwickHelperTest, WithoutTrackingHostEventsWaitOffline) {
    auto setting = std::make_unique<PellwickSetting>();
    // Replaces the fixture's setting, which points at the loopback server, with one that has no
    // host set. The device is online here, so only the missing host keeps the event back.
    PellwickSetting::SetInstance(std::move(setting));
    StartClient();
    PellwickHelper::Track("share", {"x"});
    Seconds(3);
    EXPECT_EQ(server.RequestCount(), 0u);
    ASSERT_EQ(YKBrokenNetworkLog::jsonList.size(), 1u);
}

TEST_F(PellwickHelperTest, ValuesAreEscapedAndNeverHoldTheLogSeparator) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"plain 1.5 é_-:/|", "plain 1.5 é_-:/|"},
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"x+++y", "x\\u002b\\u002b\\u002by"},
        {"\n\t\x01", "\\n\\t\\u0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(PellwickHelper::EscapeJsonValue(c.in), c.out) << c.in;

    SetOnline(false);
    StartClient();
    PellwickHelper::Track("share", {"a+++b", "say \"hi\""});
    YKBrokenNetworkLog::Save();
    // Saves the list as one text and splits it again. An unescaped "a+++b" would be cut inside the
    // body and give two pieces instead of one.
    std::vector<std::string> stored = YKBrokenNetworkLog::Split(PlayerPrefs::GetString("YKJsonName"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0].find(R"("v1":"a\u002b\u002b\u002bb","v2":"say \"hi\""}]})"), std::string::npos);
}

TEST_F(PellwickHelperTest, EightValuesAreSentNineAreRefused) {
    SetOnline(false);
    StartClient();
    engine::LogCapture log;
    PellwickHelper::Track("share", {1, 2, 3, 4, 5, 6, 7, 8});
    // With nine values the whole event is refused with a warning, not shortened to eight, so the
    // list still holds only the first event.
    PellwickHelper::Track("share", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(YKBrokenNetworkLog::jsonList.size(), 1u);
    EXPECT_NE(YKBrokenNetworkLog::jsonList[0].find(R"("v7":"7","v8":"8"}]})"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Pellwick 统计参数不能超过8个!"));
}

// The start waits for the advert SDK at most four seconds; events before it are held and then sent
// oldest first, with full bodies, unless tracking consent was withdrawn in between.
TEST_F(PellwickHelperTest, EventsBeforeTheStartAreHeldAndSentInOrder) {
    // Both passes run in one test, so the static state and the stored log are cleared at the top
    // of each.
    for (bool consentAtStart : {true, false}) {
        SCOPED_TRACE(consentAtStart);
        ResetServices();
        PlayerPrefs::DeleteKey("YKJsonName");
        // Keeps the client waiting, so the two events below are tracked before it has started.
        native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "0");
        SetOnline(false);
        StartClient();
        ActionMap::IsInBranch = true;
        ActionMap::BranchLevelId = 2002;
        PellwickHelper::TrackBranch("premiumPopup", {0, 2002});
        ActionMap::ResetStatics();
        PellwickHelper::SetLevel(1003);
        PellwickHelper::Track("levelStart", {1, 0, "1"});
        // Set only after the events were tracked: consent is looked at when the held events are
        // due, and without it they are dropped, not stored.
        PellwickHelper::isGdprYKOpen = consentAtStart;
        // One check on each side of the four second limit, at about 3.9 and 4.1 seconds. The SDK
        // never reports ready here, so the start comes from the limit alone.
        Seconds(3.9f);
        EXPECT_FALSE(PellwickHelper::inited);
        EXPECT_TRUE(YKBrokenNetworkLog::jsonList.empty());
        Seconds(0.2f);
        EXPECT_TRUE(PellwickHelper::inited);
        if (!consentAtStart) {
            EXPECT_TRUE(YKBrokenNetworkLog::jsonList.empty());
            continue;
        }
        ASSERT_EQ(YKBrokenNetworkLog::jsonList.size(), 2u);
        // The level is read when a held event is sent, not when it is tracked. The first event was
        // tracked with BranchLevelId 2002, but the branch has been left since, so both carry level
        // 1003.
        EXPECT_NE(YKBrokenNetworkLog::jsonList[0].find(R"("action":"premiumPopup","level":1003)"),
                  std::string::npos);
        EXPECT_NE(YKBrokenNetworkLog::jsonList[1].find(R"("action":"levelStart","level":1003)"),
                  std::string::npos);
        // Destroyed at once and not at the end of the frame, so the next pass makes its own client
        // and waits through a full start again.
        engine::Object::DestroyImmediate(PellwickHelper::Instance->gameObject());
    }
}

TEST_F(PellwickHelperTest, StartWritesTheRemoteConfigurationAndAnnouncesItself) {
    int announced = 0;
    auto owner = std::make_shared<int>(0);
    // Added before the client starts, because the message is sent during the start and a later
    // listener would miss it.
    MiniFramework::MsgHandle::Instance().Add(
        Define::Msg::ABTest_Init, MiniFramework::GllobalDelegate<>(owner.get(), [&] { ++announced; }));
    engine::Resources::AddBuiltIn("Scenes/GameScene", R"({"objects": []})", ".json");
    // Set to 1 first, so that the 0 checked at the end shows that the start really wrote the
    // value.
    UserData::stamina_cooldown = 1;
    StartClient();
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "GameScene")
        << "a new player goes into level one";
    EXPECT_EQ(announced, 1);
    // The same version that each event body carries as confVersion.
    EXPECT_EQ(Client().getConfVersion(), "1260");
    EXPECT_EQ(PlayerPrefs::GetString("rmtcfg_confversion"), "1260");
    EXPECT_EQ(PlayerPrefs::GetString("rmtcfg_interstitialTimer"), "15");
    EXPECT_EQ(PlayerPrefs::GetString("rmtcfg_minLevelInterstitial"), "1");
    EXPECT_EQ(PlayerPrefs::GetString("rmtcfg_sexual_level"), "1");
    EXPECT_EQ(UserData::level_adstart, 1001);
    EXPECT_EQ(UserData::stamina_cooldown, 0);
}

// Checks the short text made from the supported formats: the first number of a run in hexadecimal,
// then its length after a dash if it is longer than one. 3, 4, 5 give 3-3, a lone 10 gives A, and
// 12, 13 give C-2.
TEST(PellwickDeviceFactsTest, TextureFormatsGroupIntoRuns) {
    auto supportedOf = [](std::vector<int> supported) {
        return [supported](int f) {
            // The query for 7 throws before the list is looked at, so 7 counts as unsupported even
            // in the second check, which lists it.
            if (f == 7) throw std::runtime_error("query failed");
            return std::find(supported.begin(), supported.end(), f) != supported.end();
        };
    };
    std::vector<int> all{1, 2, 3, 4, 5, 7, 10, 11, 12, 13, 26};
    EXPECT_EQ(PellwickDeviceFacts::TextureFormatList(all, supportedOf({3, 4, 5, 10, 12, 13})), "3-3|A|C-2");
    // 10 to 13 form one run, A-4. 26 comes right after 13 in the list but is not the next number,
    // so it starts a run of its own, 1A.
    EXPECT_EQ(PellwickDeviceFacts::TextureFormatList(all, supportedOf({5, 7, 10, 11, 12, 13, 26})),
              "5|A-4|1A");
    // With no supported format the text is empty, without separators.
    EXPECT_EQ(PellwickDeviceFacts::TextureFormatList(all, supportedOf({})), "");
}

}  // namespace
