/*
 * Boots the application from its "Launch" scene against a scripted native library and recording
 * games services, then checks what the boot did. The fixture gathers evidence from native and
 * sign-in requests, log lines caught by a debug sink, a bus message and a hook in the render
 * phase, and puts it into one ordered step list. Tests move simulated time with Frames and
 * Seconds, change the scripted answer about the advert SDK, and compare steps, scene loads or
 * native call counts. The services keep static state, so it is reset before and after a test, and
 * tests that loop over cases call TearDown and SetUp themselves.
 */
#include "services/ApplicationScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/GllobalDelegate.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/RecordingGamesServices.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "native/NativeAction.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"
#include "services/AdjustEventHelper.h"
#include "services/AdsManager.h"
#include "services/CrossPromoView.h"
#include "services/FacebookEventHelper.h"
#include "services/GdprInit.h"
#include "services/IapManager.h"
#include "services/LoadView.h"
#include "services/ObjectPool.h"
#include "services/PellwickHelper.h"
#include "services/PellwickSetting.h"
#include "services/YKBrokenNetworkLog.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

// Steps of the boot in the order they were first seen.
struct StepLog {
    std::vector<std::string> steps;
    void Add(const std::string& step) {
        // Repeats are dropped because the render hook reports the same state on frame after frame,
        // and the order test compares the whole list. The list therefore cannot show that
        // something happened twice, which is why scene loads and announcements also have counters.
        if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
    }
};

// The scripted native side, also noting the requests the boot is made of.
class NotingNative : public engine::ScriptedNativeLibrary {
public:
    // Must point to a live log before the library is installed, because the noted actions use it
    // without a null check.
    StepLog* log = nullptr;
    std::string CallActionReturnString(int action, const std::string& param) override {
        if (action == ARDEO::IS_MAX_SDK_INITIALIZED) log->Add("advert SDK asked");
        // The parameter becomes part of the step, so the expected list also pins the version: a
        // parameter of "2" is noted as "bridge version 2".
        if (action == ARDEO::SET_NATIVE_VERSION) log->Add("bridge version " + param);
        if (action == ARDEO::GET_CHANNEL_NAME) log->Add("channel name");
        return ScriptedNativeLibrary::CallActionReturnString(action, param);
    }
};

// Notes the sign-in request before the base class handles it, so the request stays ahead of the
// answer in the list even if the answer comes at once. The answer itself is noted by the log sink.
class NotingGames : public engine::RecordingGamesServices {
public:
    StepLog* log = nullptr;
    void Authenticate(std::function<void(bool, const std::string&)> onAnswer) override {
        log->Add("sign-in asked");
        RecordingGamesServices::Authenticate(std::move(onAnswer));
    }
};

class ApplicationSceneTest : public enginetest::EngineTest {
protected:
    StepLog log;
    // Borrowed: NativePlatform owns the library, so the pointer is good only until the library is
    // replaced or reset in TearDown.
    NotingNative* native = nullptr;
    int sceneLoads = 0;  // the scene flow's load lines
    int announced = 0;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    engine::Debug::Sink previousSink;
    // Kept so that TearDown can remove the hook, which captures this fixture.
    int frameHook = 0;

    void SetUp() override {
        EngineTest::SetUp();
        // Looping tests run SetUp several times on one fixture object, so the members' initial
        // values are not enough and are set again here.
        log.steps.clear();
        sceneLoads = 0;
        announced = 0;
        ResetServices();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        auto library = std::make_unique<NotingNative>();
        native = library.get();
        native->log = &log;
        // The SDK starts as not ready, which holds the client back until a test changes the answer
        // or the waits run out.
        native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "0");
        engine::NativePlatform::Set(std::move(library));
        auto games = std::make_unique<NotingGames>();
        games->log = &log;
        engine::NativePlatform::SetGamesServices(std::move(games));
        PellwickSetting::SetInstance(std::make_unique<PellwickSetting>());
        // Only the boot's own types: the registry outlives the test, and other suites load the shipped
        // game scene expecting its components to be unknown.
        engine::ComponentRegistry::Register<ApplicationScene>();
        engine::ComponentRegistry::Register<LoadView>();
        // The two scenes that the tests move to get empty object lists, so loading them brings in
        // nothing that could disturb the checks.
        for (const char* scene : {"GameScene", "DressScene"})
            engine::Resources::AddBuiltIn(std::string("Scenes/") + scene, R"({"objects": []})", ".json");
        engine::SceneManager::SetBuildScenes({"Launch", "GameScene", "DressScene", "GDPR"});

        previousSink = engine::Debug::SetSink([this](const engine::LogEntry& e) {
            // A search that may match only at position 0 is a starts-with test. The 20 equals
            // signs are then cut off, so a line ending in GAMESCENE is noted as "scene GAMESCENE".
            if (e.message.rfind("====================", 0) == 0) {
                ++sceneLoads;
                log.Add("scene " + e.message.substr(20));
            }
            if (e.message.rfind("*** Authenticate: success = ", 0) == 0) log.Add("signed in");
            if (e.message == "IapManager Init - All Finished.") log.Add("purchases");
        });
        MiniFramework::MsgHandle::Instance().Add(Define::Msg::ABTest_Init,
                                                 MiniFramework::GllobalDelegate<>(owner.get(), [this] {
                                                     // Counted apart from the log, which would hide a
                                                     // second announcement.
                                                     ++announced;
                                                     log.Add("ABTest_Init");
                                                 }));
        frameHook = engine::Engine::AddFrameHook(engine::FramePhase::Render, [this] {
            bool screen = engine::FindObjectOfType<LoadView>(true) != nullptr;
            if (screen) log.Add("loading screen");
            if (Voice::IsPlayingBackMusic) log.Add("music");
            // Requires that the screen was seen earlier, otherwise the frames before it first
            // appears would already count as "gone". Music is tested before this line, so when
            // both change in one frame the list has "music" first.
            if (!screen && Seen("loading screen")) log.Add("loading screen gone");
        });
    }
    void TearDown() override {
        // The hook and the sink both capture this fixture, so they are taken out before the
        // services and the engine are torn down.
        engine::Engine::RemoveFrameHook(frameHook);
        engine::Debug::SetSink(std::move(previousSink));
        // A boot may have switched the log off, and that setting would carry over into later
        // tests.
        engine::Debug::SetLogEnabled(true);
        ApplicationScene::keepEngineLog = false;
        ResetServices();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        PellwickSetting::SetInstance(nullptr);
        EngineTest::TearDown();
        // The bus is dropped last, so it is still there while the base class takes the engine
        // down.
        MiniFramework::MsgHandle::SetInstance(nullptr);
    }
    // Runs on both sides of a test: before it, to clear what another suite may have left, and
    // after it, to leave nothing behind.
    static void ResetServices() {
        PellwickHelper::ResetStatics();
        YKBrokenNetworkLog::ResetStatics();
        GdprInit::ResetStatics();
        AdsManager::ResetStatics();
        AdjustEventHelper::ResetStatics();
        FacebookEventHelper::ResetStatics();
        IapManager::ResetStatics();
        CrossPromoView::ResetStatics();
        VQSound2D::ResetStatics();
        Voice::ResetStatics();
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
    }
    bool Seen(const std::string& step) const {
        return std::find(log.steps.begin(), log.steps.end(), step) != log.steps.end();
    }
    // The first scene, as the executable loads it.
    static void Boot() {
        engine::SceneManager::LoadScene("Launch");
        Frames(1);
    }
    // Gives null when there is no application instance or when it is of another type.
    static ApplicationScene* Root() { return dynamic_cast<ApplicationScene*>(VQApplication::AppInstance()); }
};

TEST_F(ApplicationSceneTest, BootRunsItsStepsInOrderAndStartsTheGameOnce) {
    Boot();
    Seconds(1.5f);
    native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");  // the client starts at its second wait
    // The waits are one second long, so an answer changed at 1.5 s is noticed at 2 s. Running on
    // to 2.5 s leaves half a second for the remaining steps.
    Seconds(1.0f);
    // The edition (from the channel name) picks the tracking id before the client is made; the sign-in
    // answer arrives within the boot's frame.
    EXPECT_EQ(log.steps,
              (std::vector<std::string>{"sign-in asked", "channel name", "advert SDK asked", "purchases",
                                        "bridge version 2", "signed in", "loading screen", "scene GAMESCENE",
                                        "ABTest_Init", "music", "loading screen gone"}));
    // Far longer than the rest of the boot needs, so that a late second start would show up in the
    // counters.
    Seconds(5.0f);
    EXPECT_EQ(sceneLoads, 1) << "the loading screen's finish must not start the game again";
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "GameScene");

    ApplicationScene* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name, "_ZRLibraryEngine_");
    EXPECT_EQ(root->gameObject()->GetComponents<AdsManager>().size(), 1u);
    EXPECT_EQ(root->gameObject()->GetComponents<VQSound2D>().size(), 1u);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    EXPECT_TRUE(VQSound2D::isLoadFromResources);
    EXPECT_TRUE(GdprInit::GDPRChecked);
    EXPECT_EQ(GdprInit::openState, GdprInit::GDPR_STATE::CLOSE);
    GameObject* pool = GameObject::Find(ApplicationScene::ObjectPoolName);
    ASSERT_NE(pool, nullptr) << "the pool lives across the scene load";
    ASSERT_EQ(ObjectPool::Instance(), pool->GetComponent<ObjectPool>());
    EXPECT_EQ(ObjectPool::Instance()->freeNode.Get(), pool->transform());
}

// When the client starts decides when the loading screen finishes; the game starts once either way.
TEST_F(ApplicationSceneTest, TheClientStartsWhenTheAdvertSdkIsReadyOrAfterFourWaits) {
    struct Case {
        const char* name;
        float readyAfter;  // seconds after the boot; negative: never
        float startedBy;   // the client has started (bus message) by then, not 0.2 s before
        float finishedBy;  // the loading screen has finished by then, not 0.2 s before
    };
    const Case cases[] = {
        {"ready at boot", 0, 0.05f, 4.05f},  // the bar's end plus a second
        {"ready after 2.5 s", 2.5f, 3.05f, 3.05f},
        {"never ready", -1, 4.05f, 4.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already called SetUp before this body and will call TearDown
        // after it. Closing the previous round first keeps the two calls paired.
        TearDown();
        SetUp();
        // This case has to be answered before the boot, because the loop below only handles delays
        // greater than zero.
        if (c.readyAfter == 0) native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");
        float started = -1, finished = -1;
        Boot();
        // Boot has already run one frame, so one frame's time is taken off to put zero at the
        // scene load.
        const float bootTime = engine::Time::GameTime() - kDt;
        // Six seconds go past the latest limit, 4.05 s, so an event that is merely late is still
        // timed and reported as late.
        while (engine::Time::GameTime() - bootTime < 6) {
            float now = engine::Time::GameTime() - bootTime;
            if (c.readyAfter > 0 && now >= c.readyAfter)
                native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");
            // Only the first sighting sets the time, and -1 means not seen yet. The state is read
            // before the next frame runs, so it belongs to the time in now.
            if (started < 0 && announced > 0) started = now;
            if (finished < 0 && Voice::IsPlayingBackMusic) finished = now;
            Frames(1);
        }
        EXPECT_LE(started, c.startedBy);
        // The lower bound also catches a start that never came. In the "never ready" case, for
        // example, started would stay at -1, which passes the limit of 4.05 but fails against
        // 3.85.
        EXPECT_GT(started, c.startedBy - 0.2f);
        EXPECT_LE(finished, c.finishedBy);
        EXPECT_GT(finished, c.finishedBy - 0.2f);
        EXPECT_EQ(engine::FindObjectOfType<LoadView>(true), nullptr);
        EXPECT_EQ(sceneLoads, 1);
    }
}

TEST_F(ApplicationSceneTest, ASecondRootDoesNotBootAgain) {
    native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");
    Boot();
    ApplicationScene* first = Root();
    Seconds(5);
    // Forgets the first boot's native calls, so that a count of zero below speaks for the second
    // root alone.
    native->ClearCalls();
    Boot();  // the first scene loaded again: its root is a duplicate
    // Gives the duplicate time to be destroyed before the objects are counted.
    Frames(2);
    EXPECT_EQ(Root(), first);
    EXPECT_EQ(engine::FindObjectsOfType<ApplicationScene>(true).size(), 1u);
    EXPECT_EQ(first->gameObject()->GetComponents<AdsManager>().size(), 1u);
    EXPECT_EQ(engine::FindObjectOfType<LoadView>(true), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<ObjectPool>(true).size(), 1u);
    EXPECT_EQ(native->CountOf(ARDEO::SET_NATIVE_VERSION), 0);
    // The counter was not reset after the first boot, so 1 means that the second one added no
    // load.
    EXPECT_EQ(sceneLoads, 1);
}

TEST_F(ApplicationSceneTest, FocusClearsTheRemindersOnceAndLeavingSchedulesSeven) {
    Boot();
    native->ClearCalls();
    engine::Application::SetFocus(false);
    // Leaving clears as well as adds, so reminders from an earlier exit need not pile up on the
    // seven new ones. The counts do not show which call came first.
    EXPECT_EQ(native->CountOf(ARDEO::CLEAR_LOCAL_NOTIFICATIONS), 1);
    EXPECT_EQ(native->CountOf(ARDEO::ADD_LOCAL_NOTIFICATION), 7);
    // Without this, the clear made on leaving would be added to the one expected on return.
    native->ClearCalls();
    engine::Application::SetFocus(true);
    EXPECT_EQ(native->CountOf(ARDEO::CLEAR_LOCAL_NOTIFICATIONS), 1);
    EXPECT_EQ(native->CountOf(ARDEO::ADD_LOCAL_NOTIFICATION), 0);
}

TEST_F(ApplicationSceneTest, GdprStartGameStartsTheGameExceptOnTheHomeScene) {
    struct Case {
        const char* activeScene;
        int loads;
    };
    // Of the two scenes it is DressScene that the message leaves alone; from GameScene it loads
    // the game once.
    for (Case c : {Case{"DressScene", 0}, Case{"GameScene", 1}}) {
        SCOPED_TRACE(c.activeScene);
        TearDown();
        SetUp();
        Boot();
        engine::SceneManager::LoadScene(c.activeScene);
        Frames(1);
        // Discards load lines from the preparation, so that only the message's own effect is
        // counted.
        sceneLoads = 0;
        // The native side reaches it by message to the root object.
        Root()->gameObject()->SendMessage("GDPRStartGame", "");
        EXPECT_EQ(sceneLoads, c.loads);
    }
}

TEST_F(ApplicationSceneTest, TheBootSwitchesTheLogOffUnlessADevelopmentRunKeepsIt) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        TearDown();
        SetUp();
        // Has to stand between SetUp and Boot: TearDown puts the flag back to false, and the boot
        // acts on it.
        ApplicationScene::keepEngineLog = keep;
        // Without a log that is on beforehand, the false case would pass even if the boot changed
        // nothing.
        ASSERT_TRUE(engine::Debug::IsLogEnabled());
        Boot();
        EXPECT_EQ(engine::Debug::IsLogEnabled(), keep);
    }
}

}  // namespace
