/*
 * Drives the application root object from both sides: scripted native replies, engine messages and
 * focus changes go in, and the events it raises or the calls recorded by the scripted native
 * library are read back. The fixture starts each test with a new bridge and library but no root,
 * so a test decides when the first root appears and whether a second follows. Bridge, sound
 * manager and native platform are process-wide, which is why set-up and tear-down reset them. Much
 * of the work lands on a later frame, so checks usually come after running one or two frames.
 */
#include "native/VQApplication.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "data/Common.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "native/NativeAction.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using engine::ScriptedNativeLibrary;
using MoreGameEvent = VQApplication::MoreGameEvent;

namespace {

// Keeps empty pieces: "a||b" split on "|" gives "a", "" and "b", and an empty text gives one empty
// piece. The separator must not be empty, because the search would then match at the same place
// for ever.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

// A fresh bridge on the scripted native library, and no root object until a test makes one.
class VQApplicationTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene text in the first test names this component by type, so the registry must know
        // it before that scene loads.
        engine::ComponentRegistry::Register<VQApplication>();
        VQSound2D::ResetStatics();
        ARDEO::ZRNative::ResetInstance();
        auto library = std::make_unique<ScriptedNativeLibrary>();
        // The plain pointer has to be taken before the move. From then on the platform owns the
        // library, and the pointer is good only until the platform is reset.
        native = library.get();
        engine::NativePlatform::Set(std::move(library));
    }
    void TearDown() override {
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        // Undoes the fixed time set by the reminder test, so later tests run on the real clock
        // again.
        engine::Clock::UseSystem();
        EngineTest::TearDown();
    }

    static VQApplication* NewRoot() { return GameObject::New("Root")->AddComponent<VQApplication>(); }
    static ARDEO::ZRNative& Bridge() { return ARDEO::ZRNative::Instance(); }

    ScriptedNativeLibrary* native = nullptr;
};

TEST_F(VQApplicationTest, FirstRootStaysTheOnlyOneAcrossSceneLoads) {
    engine::Resources::AddBuiltIn(
        "Scenes/Boot", R"({"objects": [{"name": "Root", "components": [{"type": "VQApplication"}]}]})",
        ".json");
    engine::Resources::AddBuiltIn("Scenes/DressScene", R"({"objects": []})", ".json");
    // Starting from 30 makes the 60 checked below proof that the root sets the rate itself.
    engine::Application::SetTargetFrameRate(30);
    engine::SceneManager::LoadScene("Boot");
    Frames(1);

    engine::Ref<VQApplication> first = VQApplication::AppInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ObjectName(), "_ZRLibraryEngine_");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    ASSERT_NE(VQSound2D::Instance(), nullptr);
    EXPECT_EQ(VQSound2D::Instance(), first->GetComponent<VQSound2D>());

    engine::SceneManager::LoadScene("DressScene");
    Frames(1);
    // The empty scene has no root of its own, so a live handle here means the first root outlived
    // the change of scene.
    ASSERT_TRUE(first);
    EXPECT_EQ(VQApplication::AppInstance(), first.Get());

    // Back in the first scene, its root is a second one.
    LogCapture log;
    engine::SceneManager::LoadScene("Boot");
    // The extra frame gives the second root time to be destroyed, so the counts below see only
    // what is left of it.
    Frames(2);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "ZRLibrary: There can be only one instance for VQApplication. "
                             "This gameObject would be destroyed"));
    ASSERT_TRUE(first);
    EXPECT_EQ(VQApplication::AppInstance(), first.Get());
    EXPECT_EQ(engine::FindObjectsOfType<VQApplication>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<VQSound2D>().size(), 1u);
    EXPECT_EQ(VQSound2D::Instance(), first->GetComponent<VQSound2D>());
    EXPECT_EQ(GameObject::Find("_ZRLibraryEngine_"), first->gameObject());
}

TEST_F(VQApplicationTest, NativeRepliesReachTheBridgeUnchangedOnALaterFrame) {
    NewRoot();
    std::vector<std::string> got;
    Bridge().OnInterstitialStart.Add([&](const std::string& network) { got.push_back("start:" + network); });
    // An action the bridge does not handle falls through to the pending request's callback.
    Bridge().CallAction_Void_Callback(300, 7, "", [&](int tag, const std::string& value) {
        got.push_back(std::to_string(tag) + ":" + value);
    });

    // The second reply carries tag 7, the tag of the request above, and its payload holds a comma,
    // a space and "|||" to show that none of them is taken apart. The replies arrive one per frame
    // in the order played, and not during the call itself.
    native->Play({{5, "N", ARDEO::INTERSTITIAL_START}, {7, "a,b|||c d", 71}});
    EXPECT_TRUE(got.empty());
    Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"start:N"});
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"start:N", "7:a,b|||c d"}));
}

TEST_F(VQApplicationTest, MalformedReplyReachesTheBridgeWhichIgnoresIt) {
    NewRoot();
    LogCapture log;
    native->PlayRaw("1#$#2");
    Frames(1);
    // The warning shows that the text got as far as the bridge. The two messages that must be
    // absent would mean that the root object or its receiver was not found.
    EXPECT_TRUE(log.Contains(LogType::Warning, "Native reply ignored"));
    EXPECT_FALSE(log.Contains("has no receiver"));
    EXPECT_FALSE(log.Contains("found no such active object"));
}

TEST_F(VQApplicationTest, MoreGamesRepliesRaiseTheRootsEventAndCountAsHandled) {
    // The answer is true even when nobody can be told, since it says that the action was
    // recognised, not that anyone listened.
    EXPECT_TRUE(Bridge().HandleActionCallback(0, "", ARDEO::MORE_GAME_SHOW));  // no root yet

    VQApplication* root = NewRoot();
    EXPECT_TRUE(Bridge().HandleActionCallback(0, "", ARDEO::MORE_GAME_SHOW));  // no subscriber

    std::vector<MoreGameEvent> got;
    int id = root->onMoreGameEventCallback.Add([&](MoreGameEvent e) { got.push_back(e); });
    struct Case {
        // Plain numbers are used here instead of the named constants, so a change in the numbering
        // the bridge answers to fails this test.
        int action;
        MoreGameEvent event;
    };
    for (Case c :
         {Case{68, MoreGameEvent::Show}, Case{69, MoreGameEvent::Close}, Case{70, MoreGameEvent::Selected}}) {
        got.clear();
        EXPECT_TRUE(Bridge().HandleActionCallback(0, "", c.action)) << c.action;
        EXPECT_EQ(got, std::vector<MoreGameEvent>{c.event}) << c.action;
    }
    root->onMoreGameEventCallback.Remove(id);
    got.clear();
    Bridge().HandleActionCallback(0, "", ARDEO::MORE_GAME_CLOSE);
    EXPECT_TRUE(got.empty());
}

TEST_F(VQApplicationTest, BackgroundAndForegroundOperationsAnswerEngineMessages) {
    VQApplication* root = NewRoot();
    std::vector<std::string> got;
    root->onApplicationDidEnterBackground.Add([&] { got.push_back("background"); });
    int fg = root->onApplicationWillEnterForeground.Add([&] { got.push_back("foreground"); });

    // Messages go by object name, so this also relies on the root having renamed itself from
    // "Root". Both wait for the next frame and then run in the order posted.
    engine::MainThread::PostMessage("_ZRLibraryEngine_", "ApplicationDidEnterBackground", "");
    engine::MainThread::PostMessage("_ZRLibraryEngine_", "ApplicationWillEnterForeground", "");
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"background", "foreground"}));

    root->onApplicationWillEnterForeground.Remove(fg);
    engine::MainThread::PostMessage("_ZRLibraryEngine_", "ApplicationWillEnterForeground", "");
    Frames(1);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(VQApplicationTest, LosingFocusSchedulesTheSevenRemindersAndRegainingClearsThem) {
    engine::Clock::SetLocalOffsetSeconds(0);
    // Taking off the remainder of the day gives midnight: 1,700,000,000 less 80,000 is
    // 1,699,920,000, and twelve hours more is noon. The zero offset set above makes that noon
    // local time too, so the delays do not depend on the machine.
    engine::Clock::SetFixedUnixSeconds(1'700'000'000 - 1'700'000'000 % 86400 + 12 * 3600);  // 12:00
    NewRoot();

    engine::Application::SetFocus(false);
    const std::vector<ScriptedNativeLibrary::Call>& calls = native->Calls();
    // One call to clear old reminders comes first, then the seven additions. With the clear last,
    // the new reminders would be lost.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].action, ARDEO::CLEAR_LOCAL_NOTIFICATIONS);
    const char* keys[] = {"nextday",   "thirdday",  "thirdday", "thirdday",
                          "fourthday", "fourthday", "fourthday"};
    for (size_t i = 0; i < 7; ++i) {
        ASSERT_EQ(calls[i + 1].action, ARDEO::ADD_LOCAL_NOTIFICATION);
        std::vector<std::string> fields = Split(calls[i + 1].param, "|");
        ASSERT_EQ(fields.size(), 4u) << calls[i + 1].param;
        // The stored text holds several wordings separated by "|||", and the reminder may use
        // whichever was picked, so the check is for membership and not for one fixed wording.
        std::vector<std::string> variants = Split(Common::GetString(keys[i]), "|||");
        // An empty table entry splits into one empty wording, which an empty reminder would match,
        // so the lookup below could pass without any text.
        ASSERT_FALSE(fields[0].empty()) << keys[i];
        EXPECT_NE(std::find(variants.begin(), variants.end(), fields[0]), variants.end()) << keys[i];
    }
    // The second field is a delay in seconds: from noon to noon the next day is 24 * 3600 = 86400.
    EXPECT_EQ(Split(calls[1].param, "|")[1], "86400");

    native->ClearCalls();
    engine::Application::SetFocus(true);
    ASSERT_EQ(native->Calls().size(), 1u);
    EXPECT_EQ(native->Calls()[0].action, ARDEO::CLEAR_LOCAL_NOTIFICATIONS);
}

TEST_F(VQApplicationTest, DuplicateRootAwaitingDestructionSchedulesNoReminders) {
    NewRoot();
    NewRoot();  // destroyed at the end of this frame
    engine::Application::SetFocus(false);
    // Both roots exist when focus is lost. If the duplicate also answered, there would be 2 clears
    // and 14 additions.
    EXPECT_EQ(native->CountOf(ARDEO::CLEAR_LOCAL_NOTIFICATIONS), 1);
    EXPECT_EQ(native->CountOf(ARDEO::ADD_LOCAL_NOTIFICATION), 7);
}

// A boot component as the first scene's root will be: base set-up first, then its own.
class BootRoot : public VQApplication {
public:
    // Records the hooks in the order they ran, separately for each object.
    std::vector<std::string> steps;
    void OnApplicationStart() override { steps.push_back("start"); }

protected:
    void SuperOnAwake() override {
        VQApplication::SuperOnAwake();
        // The base step must come first, as it registers the instance and adds the sound manager.
        // "boot" needs both to be in place, so a later root records "duplicate".
        steps.push_back(AppInstance() == this && GetComponent<VQSound2D>() ? "boot" : "duplicate");
    }
};

TEST_F(VQApplicationTest, SubclassHooksRunAfterTheBaseSetUp) {
    // The awake hook runs inside AddComponent, so its step is there at once, while the start hook
    // waits for the next frame.
    BootRoot* root = GameObject::New()->AddComponent<BootRoot>();
    EXPECT_EQ(root->ObjectName(), "_ZRLibraryEngine_");
    EXPECT_EQ(root->steps, std::vector<std::string>{"boot"});
    Frames(1);
    EXPECT_EQ(root->steps, (std::vector<std::string>{"boot", "start"}));

    BootRoot* second = GameObject::New()->AddComponent<BootRoot>();
    // The hook still runs on a duplicate, so a subclass has to check whether it is the registered
    // instance before doing its own set-up.
    EXPECT_EQ(second->steps, std::vector<std::string>{"duplicate"});
}

TEST_F(VQApplicationTest, BusyOnceTheFrameStampIsStale) {
    VQApplication* root = NewRoot();
    Frames(1);
    EXPECT_FALSE(root->Busy());
    root->SetEnabled(false);  // no stamp this frame: a whole frame of real time has passed since
    Frames(1);
    EXPECT_TRUE(root->Busy());
}

}  // namespace
