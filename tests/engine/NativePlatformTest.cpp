/*
 * Exercises the native layer on the desktop: numbered actions go in through the library, and
 * answers come back on a later frame as text messages to a named receiver object. A ReplyLog on
 * that object collects them, and the tests compare them with strings made of a status or tag, a
 * source name and an action number, joined by "#$#". The scripted library checks timing; the
 * desktop one checks its advert and quit panels, which script lines tap. Link opening, the device
 * id and the recording SDK doubles are covered too. The replaceable parts are static, so the main
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AutomationScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopDeviceInfo.h"
#include "engine/platform/DesktopNativeLibrary.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/RecordingGamesServices.h"
#include "engine/platform/RecordingSocialSdk.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Stands where the game's root object will: records each native reply with the frame it arrived in.
class ReplyLog : public MonoBehaviour {
public:
    std::vector<std::pair<int64_t, std::string>> replies;
    void Awake() override {
        RegisterMessage(NativeReplies::kMethod,
                        [this](const std::string& arg) { replies.emplace_back(Time::FrameCount(), arg); });
    }
    // Drops the frame numbers, for tests that compare only the content and the order of the
    // replies.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& r : replies) out.push_back(r.second);
        return out;
    }
};

class NativePlatformTest : public enginetest::EngineTest {
protected:
    // The log sits on an object that bears the receiver's name and listens under the reply
    // method's name; with another name on either, the replies would not reach it. Reset runs first
    // so that a library set earlier in the process is not still in place.
    void SetUp() override {
        EngineTest::SetUp();
        NativePlatform::Reset();
        log = GameObject::New(NativeReplies::kReceiver)->AddComponent<ReplyLog>();
    }
    // A test's launcher may capture a local vector by reference. That vector is gone by now, so
    // the launcher is dropped before anything can call it again.
    void TearDown() override {
        NativePlatform::Reset();
        UrlOpener::SetLauncher(nullptr);
        EngineTest::TearDown();
    }
    ReplyLog* log = nullptr;
};

TEST_F(NativePlatformTest, ScriptedRepliesArriveOnLaterFramesInScriptOrder) {
    auto owned = std::make_unique<ScriptedNativeLibrary>();
    // Ownership moves to NativePlatform on the next line. The raw pointer is kept to script the
    // library and read its recorded calls, and is good only while that library stays set.
    ScriptedNativeLibrary* native = owned.get();
    NativePlatform::Set(std::move(owned));
    // An entry holds status, source, action and a delay in frames counted from the entry before
    // it. Delays of 1, 3 and 1 therefore land 1, 4 and 5 frames after the call. kCallTag is filled
    // in with the tag of the call, here 9.
    native->SetReplies(
        51, {{0, "net", 54, 1}, {ScriptedNativeLibrary::kCallTag, "net", 53, 3}, {1, "net", 55, 1}});
    native->SetAnswer(52, "1");

    Frames(1);
    int64_t calledIn = Time::FrameCount();
    NativePlatform::Library().CallActionWithTag(51, 9, "Revive");
    EXPECT_TRUE(log->replies.empty());  // never inside the call
    EXPECT_EQ(NativePlatform::Library().CallActionReturnString(52, "Revive"), "1");
    // Action 36 has no scripted answer, yet the call is still recorded: it is the third one
    // counted in Calls() below.
    EXPECT_EQ(NativePlatform::Library().CallActionReturnString(36, ""), "");

    // One frame more than the last reply needs, so a surplus reply right after it would show up in
    // the comparison.
    Frames(6);
    ASSERT_EQ(log->Texts(), (std::vector<std::string>{"0#$#net#$#54", "9#$#net#$#53", "1#$#net#$#55"}));
    EXPECT_EQ(log->replies[0].first, calledIn + 1);
    EXPECT_EQ(log->replies[1].first, calledIn + 4);
    EXPECT_EQ(log->replies[2].first, calledIn + 5);

    ASSERT_EQ(native->Calls().size(), 3u);
    EXPECT_EQ(native->Calls()[0].kind, ScriptedNativeLibrary::CallKind::Tagged);
    EXPECT_EQ(native->Calls()[0].tag, 9);
    EXPECT_EQ(native->LastParam(52), "Revive");
    EXPECT_EQ(native->CountOf(51), 1);
}

// No library is set here, so this runs against the one in place after Reset, which answers as the
// desktop. Actions 118 and 7050 turn from "0" to "1" within 2.1 seconds.
TEST_F(NativePlatformTest, DesktopAdvertsAreReadyAMomentAfterStart) {
    NativeLibrary& native = NativePlatform::Library();
    EXPECT_EQ(native.CallActionReturnString(118, ""), "0");
    EXPECT_EQ(native.CallActionReturnString(7050, ""), "0");
    Seconds(2.1f);
    EXPECT_EQ(native.CallActionReturnString(118, ""), "1");
    EXPECT_EQ(native.CallActionReturnString(52, "Revive"), "1");
    EXPECT_EQ(native.CallActionReturnString(7050, ""), "1");
    EXPECT_EQ(native.CallActionReturnString(136, "2"), "Y");
    EXPECT_EQ(native.CallActionReturnString(126, ""), "GOOGLE_PLAY");
}

// An advert asked for too early still gets its ending reply by the next frame, so a caller waiting
// for one is not left hanging: status 0 with action 55 for the video, and with 121 for the
// interstitial.
TEST_F(NativePlatformTest, DesktopAdvertsBeforeReadyCloseOrFailAtOnce) {
    NativeLibrary& native = NativePlatform::Library();
    native.CallAction(51, "Revive");
    native.CallAction(31, "");
    Frames(1);
    EXPECT_EQ(log->Texts(), (std::vector<std::string>{"0#$#desktop#$#55", "0#$#desktop#$#121"}));
}

// ---- the desktop's advert panels and quit question ----

// The desktop stand-in with its panels, past the moment its adverts are ready; the game's clock stopped,
// as an interstitial stops it, so that only real time runs the panels.
class DesktopPanelTest : public NativePlatformTest {
protected:
    // Puts in a library of its own so that the tests can reach the desktop type through a pointer,
    // which the plain Library() reference does not offer. The clock is stopped last, after the
    // adverts have become ready.
    void SetUp() override {
        NativePlatformTest::SetUp();
        auto owned = std::make_unique<DesktopNativeLibrary>();
        desktop = owned.get();
        NativePlatform::Set(std::move(owned));
        Seconds(2.1f);
        Time::SetTimeScale(0);
    }
    // Runs script lines (taps, keys, frames) as a player's input reaches the UI.
    bool Play(const std::string& lines) {
        // A script that fails to load and one that fails while running both end in false with the
        // reason in error. On success error keeps its old text, so it is worth reading only after
        // a false.
        AutomationScript script;
        if (script.Load(lines, "play") && script.Run()) return true;
        error = script.Error();
        return false;
    }
    // A missing object or a missing Text gives a message with the path instead of a crash, so the
    // failed comparison itself says what was not found.
    std::string TextOf(const std::string& path) const {
        GameObject* go = GameObject::Find(path);
        Text* text = go ? go->GetComponent<Text>() : nullptr;
        return text ? text->text() : "(no text at " + path + ")";
    }
    DesktopNativeLibrary* desktop = nullptr;
    std::string error;
};

struct AdvertCase {
    const char* name;
    int action;  // 31 interstitial, 51 rewarded video
    const char* title;
    // The interstitial runs for 3 seconds and the video for 5, so after one second 2 and 4 are
    // left.
    const char* countdownAfterOneSecond;
    // What the player does after the first second: "" waits for the end, else script lines.
    const char* player;
    std::vector<std::string> replies;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failing case would be shown as raw bytes.
void PrintTo(const AdvertCase& c, std::ostream* os) {
    *os << c.name;
}

// The panel fixture is already a test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class DesktopAdvertCases : public DesktopPanelTest, public ::testing::WithParamInterface<AdvertCase> {};

// Follows one advert from request to end: the library reports busy, the panel shows its texts, a
// tap beneath it is refused, then the player's script or the clock ends it. The replies tell how
// it ended: a video watched through sends 54, 53 and 55 with status 1 on the last two, while one
// closed early sends no 53 and ends with 55 at status 0.
TEST_P(DesktopAdvertCases, IsAPanelWithACountdownWhoseEndOrCloseSendsThePhonesReplies) {
    const AdvertCase& c = GetParam();
    desktop->CallAction(c.action, c.action == 51 ? "ThirdOption" : "");
    EXPECT_EQ(desktop->CallActionReturnString(52, ""), "0") << "busy while it shows";
    EXPECT_EQ(desktop->CallActionReturnString(118, ""), "0");
    Seconds(1);
    ASSERT_NE(GameObject::Find("DesktopAdvert/Panel"), nullptr);
    EXPECT_EQ(TextOf("DesktopAdvert/Panel/Title"), c.title);
    EXPECT_EQ(TextOf("DesktopAdvert/Panel/Countdown"), c.countdownAfterOneSecond);
    EXPECT_EQ(TextOf("DesktopAdvert/Panel/Close/Label"), "Close");
    // The panel covers the screen: what lies under it takes no tap.
    GameObject* under = GameObject::NewWith<RectTransform>("Under");
    // The button gets a canvas and a raycaster so that it could be tapped if nothing covered it.
    // The error text is checked as well, because Play would also return false for a path that does
    // not exist.
    under->AddComponent<Canvas>();
    under->AddComponent<GraphicRaycaster>();
    Image* button = GameObject::NewWith<RectTransform>("Button", under->transform())->AddComponent<Image>();
    EXPECT_FALSE(Play("tap Under/Button")) << "a tap under the advert";
    EXPECT_NE(error.find("DesktopAdvert/Panel is over it"), std::string::npos) << error;
    Object::Destroy(button->gameObject());

    if (*c.player) {
        ASSERT_TRUE(Play(c.player)) << error;
    }
    // Outlasts the longest remainder, the 4 seconds of a video left to run. For an advert that was
    // closed, the same wait would expose a late second ending.
    Seconds(6);
    EXPECT_EQ(log->Texts(), c.replies);
    EXPECT_EQ(GameObject::Find("DesktopAdvert"), nullptr) << "the panel is gone";
    EXPECT_EQ(desktop->CurrentOverlay().kind, DesktopNativeLibrary::OverlayKind::None);
    EXPECT_EQ(desktop->CallActionReturnString(52, ""), "1") << "ready again";
}

// The last argument names each test after its case. GoogleTest wants such names unique and made of
// letters, digits or underscores, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Adverts, DesktopAdvertCases,
                         ::testing::Values(AdvertCase{"InterstitialToItsEnd",
                                                      31,
                                                      "Advert placeholder",
                                                      "Closes in 2 s",
                                                      "",
                                                      {"0#$#desktop#$#119", "0#$#desktop#$#120"}},
                                           AdvertCase{"InterstitialClosed",
                                                      31,
                                                      "Advert placeholder",
                                                      "Closes in 2 s",
                                                      "tap DesktopAdvert/Panel/Close\n",
                                                      {"0#$#desktop#$#119", "0#$#desktop#$#120"}},
                                           AdvertCase{
                                               "VideoToItsEndPays",
                                               51,
                                               "Rewarded video placeholder",
                                               "Reward in 4 s",
                                               "",
                                               {"0#$#desktop#$#54", "1#$#desktop#$#53", "1#$#desktop#$#55"}},
                                           AdvertCase{"VideoClosedEarlyPaysNothing",
                                                      51,
                                                      "Rewarded video placeholder",
                                                      "Reward in 4 s",
                                                      "run 3\ntap DesktopAdvert/Panel/Close\n",
                                                      {"0#$#desktop#$#54", "0#$#desktop#$#55"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopPanelTest, TheVideoPaysAtTheEndOfItsRealSecondsOnce) {
    desktop->CallAction(51, "Revive");
    // Stops just short of the 5 seconds: 0.1 is left and only the opening reply 54 is out. The 0.2
    // that follows crosses the end, and the 2 seconds after that show that the payment is not
    // repeated.
    Seconds(4.9f);
    EXPECT_EQ(log->Texts(), (std::vector<std::string>{"0#$#desktop#$#54"}));
    EXPECT_NEAR(desktop->CurrentOverlay().secondsLeft, 0.1f, 0.05f);
    Seconds(0.2f);
    EXPECT_EQ(GameObject::Find("DesktopAdvert"), nullptr);
    Seconds(2);
    EXPECT_EQ(log->Texts(),
              (std::vector<std::string>{"0#$#desktop#$#54", "1#$#desktop#$#53", "1#$#desktop#$#55"}));
}

struct QuitCase {
    const char* name;
    const char* player;  // script lines after the back key
    bool backKeyAgain;   // then the key once more
    bool quits;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses the same panel fixture as the adverts, so the library here is also past its start-up wait.
class DesktopQuitCases : public DesktopPanelTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(DesktopQuitCases, TheBackKeyAsksAndOnlyYesSendsTheConfirmation) {
    const QuitCase& c = GetParam();
    // The fixture stopped the game's clock for the adverts; the quit question is asked while the
    // game runs normally.
    Time::SetTimeScale(1);
    desktop->CallAction(16, "");
    Frames(1);
    ASSERT_TRUE(desktop->IsQuitQuestionShown());
    EXPECT_EQ(TextOf("DesktopQuit/Box/Question"), "Quit the game?");
    EXPECT_EQ(TextOf("DesktopQuit/Box/Yes/Label"), "Yes");
    EXPECT_EQ(TextOf("DesktopQuit/Box/No/Label"), "No");
    EXPECT_TRUE(log->Texts().empty()) << "nothing is confirmed by the key alone";

    if (*c.player) {
        ASSERT_TRUE(Play(c.player)) << error;
    }
    // A second back key while the question is open closes it like "No": the question goes and
    // nothing is confirmed.
    if (c.backKeyAgain) desktop->CallAction(16, "");
    Frames(2);
    EXPECT_FALSE(desktop->IsQuitQuestionShown());
    EXPECT_EQ(GameObject::Find("DesktopQuit"), nullptr);
    // The confirmation has an empty middle part, which puts two separators side by side: status 0,
    // no source, action 16.
    EXPECT_EQ(log->Texts(), c.quits ? std::vector<std::string>{"0#$##$#16"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Answers, DesktopQuitCases,
                         ::testing::Values(QuitCase{"Yes", "tap DesktopQuit/Box/Yes\n", false, true},
                                           QuitCase{"No", "tap DesktopQuit/Box/No\n", false, false},
                                           QuitCase{"BackKeyAgain", "", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both actions are sent before any frame, so the advert already has to count as being on screen
// when the back key arrives in the same frame.
TEST_F(DesktopPanelTest, AnAdvertOnScreenKeepsTheBackKeyToItself) {
    desktop->CallAction(31, "");
    desktop->CallAction(16, "");
    Frames(1);
    EXPECT_FALSE(desktop->IsQuitQuestionShown());
    EXPECT_EQ(GameObject::Find("DesktopQuit"), nullptr);
}

TEST_F(NativePlatformTest, DesktopDeviceIdIsMadeOnceAndKept) {
    // A separate object is built for each read, so equal answers can only come from what was
    // stored, not from a member. 36 is the length of a UUID written with its hyphens.
    std::string first = DesktopDeviceInfo().DeviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(DesktopDeviceInfo().DeviceUniqueIdentifier(), first);  // a restart reads the same file
    EXPECT_EQ(NativePlatform::Library().CallActionReturnString(105, ""), first);

    // A damaged file is replaced, not passed on.
    std::ofstream(std::filesystem::path(Application::PersistentDataPath()) / DesktopDeviceInfo::kIdFileName)
        << "not an id\n";
    // The temporary stream above closes at the end of its statement, so the damaged text is on
    // disk before this read. The new id need only have the right length; it is not compared with
    // the first one.
    std::string second = DesktopDeviceInfo().DeviceUniqueIdentifier();
    EXPECT_EQ(second.size(), 36u);
    EXPECT_NE(second, "not an id");
}

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlOpenerCases : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerCases, OnlyWebAndMailLinksAreOpened) {
    std::vector<std::string> launched;
    // The launcher takes the place of the real one, so no link leaves the test. A refused link
    // must make Open return false and must also never reach the launcher, hence the two checks.
    UrlOpener::SetLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    const UrlCase& c = GetParam();
    EXPECT_EQ(UrlOpener::Open(c.url), c.allowed);
    EXPECT_EQ(launched.size(), c.allowed ? 1u : 0u);
    // This fixture has no TearDown, and the launcher refers to the local vector, so it has to be
    // cleared before the function returns.
    UrlOpener::SetLauncher(nullptr);
}

// The scheme is matched without regard to case, and a scheme with no host after it is refused. So
// are links with spaces, line breaks or shell characters, and text such as "--help", which a
// launched program could read as an option.
INSTANTIATE_TEST_SUITE_P(
    Links, UrlOpenerCases,
    ::testing::Values(UrlCase{"https://example.com/privacy?a=1&b=2", true},
                      UrlCase{"HTTP://example.com", true}, UrlCase{"mailto:help@example.com", true},
                      UrlCase{"https://", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://a.com/$(reboot) x", false},
                      UrlCase{"https://a.com/\nx", false}, UrlCase{"--help", false}, UrlCase{"", false}));

TEST_F(NativePlatformTest, DesktopOpensTheLinkWithoutTheInAppMarker) {
    std::vector<std::string> launched;
    UrlOpener::SetLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    // The "|||1" at the end is cut off before the link is opened. The ftp link goes through the
    // same action and is refused, so just one launch is recorded.
    NativePlatform::Library().CallAction(1, "https://example.com/page|||1");
    NativePlatform::Library().CallAction(1, "ftp://example.com");
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/page"}));
}

TEST_F(NativePlatformTest, SdkAnswersComeOnALaterFrame) {
    auto social = std::make_unique<RecordingSocialSdk>();
    RecordingSocialSdk* sdk = social.get();
    NativePlatform::SetSocialSdk(std::move(social));
    auto games = std::make_unique<RecordingGamesServices>();
    // Set before the object is handed over, since no raw pointer to it is kept as there is for the
    // social double.
    games->signInSucceeds = false;
    NativePlatform::SetGamesServices(std::move(games));

    int completions = 0;
    std::vector<bool> signIns;
    NativePlatform::Social().Init([&] { ++completions; });
    NativePlatform::Games().Authenticate([&](bool ok, const std::string&) { signIns.push_back(ok); });
    // Both callbacks write to locals, and neither may run inside the call that takes it.
    // Initialization likewise counts as done only from the next frame on.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(NativePlatform::Social().IsInitialized());
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(NativePlatform::Social().IsInitialized());
    EXPECT_EQ(signIns, std::vector<bool>{false});

    NativePlatform::Social().LogAppEvent("level_achieved_5", std::nullopt, {{"level", "1005"}});
    ASSERT_EQ(sdk->events.size(), 1u);
    // Find gives a null pointer for a missing parameter; the fallback turns that into a failed
    // comparison instead of a null dereference.
    EXPECT_EQ(sdk->events[0].parameters.Find("level") ? *sdk->events[0].parameters.Find("level") : "",
              "1005");
}

}  // namespace
