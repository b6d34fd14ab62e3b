/*
 * Runs small automation scripts against a live view and checks what they press, wait for, read and
 * report. SetUp registers the click handler, builds the view from its template and keeps the
 * handler, whose counter shows how many clicks really arrived. A script is loaded first and then
 * run, which steps the engine and stops at the first line that fails; Error names that line. The
 * tests without the fixture cover number limits, script files and a run with no engine.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/core/AutomationScript.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// What a view's script does with a button: a click writes the label and the log.
class ScriptClickHandler : public MonoBehaviour {
    ENGINE_COMPONENT(ScriptClickHandler)
    Ref<Button> button;
    Ref<Text> label;
    int clicks = 0;
    void Fields(FieldVisitor& f) {
        f.Field("button", button);
        f.Field("label", label);
    }
    void Awake() override {
        // The refs have to be filled in from the template before Awake runs, or no listener is
        // added. The listener holds a pointer to this handler, which sits in the same view as the
        // button.
        if (button)
            button->onClick.Add([this] {
                ++clicks;
                label->SetText("Clicked " + std::to_string(clicks));
                Debug::Log("the ok button was clicked");
            });
    }
};

// A canvas with an OK button below its middle, a label and a hidden panel.
constexpr const char* kView = R"({
  "name": "View", "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "GraphicRaycaster"}, {"type": "EventSystem"},
                 {"type": "ScriptClickHandler", "fields": {"button": {"ref": "Panel/Ok"}, "label": {"ref": "Panel/Label"}}}],
  "children": [
    {"name": "Panel", "transform": {"type": "RectTransform", "sizeDelta": [1000, 1000]},
     "children": [
       {"name": "Ok", "transform": {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 120]},
        "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "Label", "transform": {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [600, 100]},
        "components": [{"type": "Text", "fields": {"text": "Waiting"}}]}]},
    {"name": "Hidden", "active": false, "transform": {"type": "RectTransform"}}]
})";

class AutomationScriptTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This has to come before the template is instantiated, since the template names the
        // component by its type.
        ComponentRegistry::Register<ScriptClickHandler>();
        GameObject* view = Instantiate(Template::Parse(kView));
        ASSERT_NE(view, nullptr);
        view->name = "View";
        handler = view->GetComponent<ScriptClickHandler>();
        ASSERT_NE(handler, nullptr);
    }
    ScriptClickHandler* handler = nullptr;
};

TEST_F(AutomationScriptTest, TapReachesTheButtonAndExpectationsPass) {
    AutomationScript script;
    // The comment and the blank line are passed over. After the path in expect-text, the rest of
    // the line is the text, spaces included; expect-log is content with a part of a message.
    ASSERT_TRUE(script.Load(R"(# the OK button writes the label
screen 540x960

run 0.1
expect-text View/Panel/Label Waiting
tap View/Panel/Ok
expect-text View/Panel/Label Clicked 1
expect-log ok button was clicked
expect-active View/Panel
key escape
)")) << script.Error();
    EXPECT_TRUE(script.Run()) << script.Error();
    EXPECT_EQ(handler->clicks, 1);
    EXPECT_EQ(script.ScreenSize(), std::make_pair(540, 960));
}

TEST_F(AutomationScriptTest, PointerLinesGoThroughTheInput) {
    // The Ok button's middle on a 540 x 960 screen: half the canvas units, below the screen's middle.
    AutomationScript script;
    // The screen's middle is (270, 480) with y growing upwards, and 200 canvas units down at half
    // scale gives y = 380. The button is 60 pixels high there, so 600 lies well off it and the
    // first release is no click, while the second press and release make one.
    ASSERT_TRUE(script.Load(R"(screen 540x960
run 0.1
press 270 380
drag 270 600
release 270 600
expect-text View/Panel/Label Waiting
press 270 380
release 270 380
expect-text View/Panel/Label Clicked 1
)")) << script.Error();
    EXPECT_TRUE(script.Run()) << script.Error();
    EXPECT_EQ(handler->clicks, 1) << "down on the button and up away from it is no click";
}

TEST_F(AutomationScriptTest, FailedExpectationNamesItsLineAndStops) {
    AutomationScript script;
    ASSERT_TRUE(
        script.Load("run 0.1\n\nexpect-text View/Panel/Label Clicked 1\ntap View/Panel/Ok\n", "view.txt"));
    EXPECT_FALSE(script.Run());
    EXPECT_NE(script.Error().find("view.txt, line 3"), std::string::npos) << script.Error();
    EXPECT_NE(script.Error().find("reads 'Waiting'"), std::string::npos) << script.Error();
    EXPECT_EQ(handler->clicks, 0) << "nothing after the failed line runs";
}

struct FailingLine {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores only and
    // must differ from the others.
    const char* name;
    const char* script;
    int line;
    const char* says;
};

class AutomationScriptFailTest : public AutomationScriptTest,
                                 public ::testing::WithParamInterface<FailingLine> {};

TEST_P(AutomationScriptFailTest, NamesTheLine) {
    const FailingLine& f = GetParam();
    AutomationScript script;
    // A fault may come up while loading or while running, and either way the error has the same
    // form. The && keeps a script that did not load from being run.
    bool ok = script.Load(f.script, "s") && script.Run();
    EXPECT_FALSE(ok);
    EXPECT_NE(script.Error().find("s, line " + std::to_string(f.line) + ":"), std::string::npos)
        << script.Error();
    EXPECT_NE(script.Error().find(f.says), std::string::npos) << script.Error();
}

// The cases cover unknown words, missing or malformed arguments, expectations the view does not
// meet, and numbers out of range. The number cases probe the limits: 1e39 does not fit a float,
// 1e38 fits but is far above the longest run of 86400 s, 2147483647 fits an int but not the
// screen's 16384, and 16385 is one too many. A tail such as 2s or 10px is refused rather than cut
// off.
INSTANTIATE_TEST_SUITE_P(
    Lines, AutomationScriptFailTest,
    ::testing::Values(
        FailingLine{"UnknownCommand", "run 0.1\n# fine\njump 3\n", 3, "unknown command 'jump'"},
        FailingLine{"UnknownKey", "key warp\n", 1, "unknown key 'warp'"},
        FailingLine{"BadSeconds", "run soon\n", 1, "run needs a number"},
        FailingLine{"BadPoint", "\npress 10\n", 2, "press needs X Y"},
        FailingLine{"BadScreen", "screen big\n", 1, "screen needs WIDTHxHEIGHT"},
        FailingLine{"MissingPath", "tap\n", 1, "tap needs an object's path"},
        FailingLine{"TapOfNothing", "run 0.1\ntap View/Panel/Nope\n", 2, "no such object"},
        FailingLine{"TapOfInactive", "tap View/Hidden\n", 1, "inactive"},
        FailingLine{"InactiveObject", "expect-active View/Hidden\n", 1, "it is inactive"},
        FailingLine{"MissingObject", "expect-active View/Gone\n", 1, "no such object"},
        FailingLine{"NoText", "expect-text View/Panel/Ok OK\n", 1, "has no Text"},
        FailingLine{"WaitWithoutSeconds", "wait-active View/Hidden\n", 1,
                    "wait-active needs a number of seconds and an object's path"},
        FailingLine{"WaitedInVain", "run 0.1\nwait-active 0.5 View/Hidden\n", 2,
                    "View/Hidden was not active after 0.5 seconds"},
        FailingLine{"StillThere", "wait-inactive 0.2 View/Panel\n", 1,
                    "View/Panel was still active after 0.2 seconds"},
        FailingLine{"LogNeverWritten", "run 0.1\nexpect-log the ok button was clicked\n", 2,
                    "none was logged"},
        // Numbers are read whole and within range, so none reaches a conversion it overflows.
        FailingLine{"SecondsPastFloat", "run 1e39\n", 1, "run needs a number of seconds from 0"},
        FailingLine{"SecondsPastADay", "run 1e38\n", 1, "run needs a number of seconds from 0"},
        FailingLine{"InfiniteSeconds", "run inf\n", 1, "run needs a number of seconds"},
        FailingLine{"NaNSeconds", "run nan\n", 1, "run needs a number of seconds"},
        FailingLine{"NegativeSeconds", "run -1\n", 1, "run needs a number of seconds"},
        FailingLine{"SecondsWithATail", "run 2s\n", 1, "run needs a number of seconds"},
        FailingLine{"HugeWait", "wait-active 1e38 View/Panel\n", 1,
                    "wait-active needs a number of seconds and an object's path"},
        FailingLine{"NaNWait", "wait-inactive nan View/Panel\n", 1,
                    "wait-inactive needs a number of seconds"},
        FailingLine{"ScreenPastInt", "screen 99999999999x10\n", 1, "screen needs WIDTHxHEIGHT"},
        FailingLine{"ScreenOfIntMax", "screen 2147483647x2147483647\n", 1, "screen needs WIDTHxHEIGHT"},
        FailingLine{"ScreenOneTooWide", "screen 16385x100\n", 1, "each from 1 to 16384"},
        FailingLine{"ScreenOfNothing", "screen 0x100\n", 1, "screen needs WIDTHxHEIGHT"},
        FailingLine{"NegativeScreen", "screen -720x1280\n", 1, "screen needs WIDTHxHEIGHT"},
        FailingLine{"ScreenWithATail", "screen 720x1280x3\n", 1, "screen needs WIDTHxHEIGHT"},
        FailingLine{"HugePoint", "press 1e38 10\n", 1, "press needs X Y"},
        FailingLine{"NaNPoint", "drag 10 nan\n", 1, "drag needs X Y"},
        FailingLine{"PointWithATail", "release 10 10px\n", 1, "release needs X Y"}),
    [](const auto& info) { return std::string(info.param.name); });

// Something that comes and goes: it shows 1 s in and goes again 1 s later.
class ComesAndGoes : public MonoBehaviour {
public:
    Ref<GameObject> target;
    float age = 0;
    // The target is active while age is from 1 up to, but not including, 2. The test puts this on
    // a Clock object of its own, as the target itself starts out inactive.
    void Update() override {
        age += Time::DeltaTime();
        if (GameObject* go = target.Get()) go->SetActive(age >= 1.0f && age < 2.0f);
    }
};

TEST_F(AutomationScriptTest, WaitsStepUntilTheObjectComesOrGoesAndNoLonger) {
    GameObject* hidden = nullptr;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name == "View") hidden = root->transform()->Find("Hidden")->gameObject();
    ASSERT_NE(hidden, nullptr);
    auto* clock = GameObject::New("Clock")->AddComponent<ComesAndGoes>();
    clock->target = hidden;
    AutomationScript script;
    // Each wait may last 5 s but has to end once its condition holds, the first at about 1 s and
    // the second at about 2 s. The expectation between them steps nothing and sees the object as
    // the wait left it.
    ASSERT_TRUE(
        script.Load("wait-active 5 View/Hidden\nexpect-active View/Hidden\nwait-inactive 5 View/Hidden\n"));
    EXPECT_TRUE(script.Run()) << script.Error();
    // 0.05 s is one and a half frames: room for one frame of rounding in the summed age, but not
    // for two.
    EXPECT_NEAR(clock->age, 2.0f, 0.05f) << "no frame stepped past the moment it went";
}

TEST_F(AutomationScriptTest, ATapOnACoveredButtonFailsAndClicksNothing) {
    // A full-screen panel on a canvas above the view's.
    GameObject* cover = GameObject::NewWith<RectTransform>("Cover");
    // Order 10 puts this canvas in front of the view's, which sets no order. The raycaster and the
    // Image below let it catch the pointer.
    cover->AddComponent<Canvas>()->sortingOrder = 10;
    cover->AddComponent<GraphicRaycaster>();
    GameObject* sheet = GameObject::NewWith<RectTransform>("Sheet", cover->transform());
    // The cast holds because NewWith made this object's transform a RectTransform.
    static_cast<RectTransform*>(sheet->transform())->Stretch();
    sheet->AddComponent<Image>();
    AutomationScript script;
    ASSERT_TRUE(script.Load("run 0.1\ntap View/Panel/Ok\n"));
    EXPECT_FALSE(script.Run());
    EXPECT_NE(script.Error().find("line 2: cannot tap View/Panel/Ok: Cover/Sheet is over it"),
              std::string::npos)
        << script.Error();
    EXPECT_EQ(handler->clicks, 0);
}

TEST_F(AutomationScriptTest, ARunnerThatShowsFramesStepsEachOneOfTheScript) {
    int shown = 0;
    AutomationScript script;
    // This takes the place of the script's own stepping, so it has to call Engine::Step itself, or
    // the engine's time would stand still.
    script.stepFrame = [&shown](float dt) {
        ++shown;
        Engine::Step(dt);
    };
    ASSERT_TRUE(script.Load("run 1\ntap View/Panel/Ok\nkey escape\n"));
    EXPECT_TRUE(script.Run()) << script.Error();
    // The run takes 30 frames of 1/30 s, the tap 2 and the key 1.
    EXPECT_EQ(shown, 30 + 2 + 1);
    EXPECT_EQ(handler->clicks, 1);
}

TEST_F(AutomationScriptTest, LogIsRecordedFromTheScriptsMakingAndStillPassedOn) {
    // Made before the script, so it is the sink the script finds and passes messages on to. Locals
    // are destroyed in reverse order, so the script goes first.
    LogCapture outer;
    AutomationScript script;
    Debug::Log("booted before the script was read");
    // The message was logged before Load, so recording has to start when the script is
    // constructed.
    ASSERT_TRUE(script.Load("expect-log booted before\n"));
    EXPECT_TRUE(script.Run()) << script.Error();
    EXPECT_TRUE(outer.Contains("booted before the script was read"))
        << "the sink before it still hears the log";
}

TEST(AutomationScriptNoEngine, NumbersAtTheEdgesOfTheirRangesLoad) {
    AutomationScript script;
    // The largest screen, a run of a whole day, a wait of no time and a point at both ends of its
    // range are accepted. Loading steps nothing, so the day costs no time.
    ASSERT_TRUE(script.Load("screen 16384x16384\nrun 86400\nwait-active 0 View\npress -16384 16384\n"))
        << script.Error();
    EXPECT_EQ(script.ScreenSize(), std::make_pair(16384, 16384));
}

// Only a regular file of a sane size is read; anything else is refused at once, without blocking on it.
TEST(AutomationScriptNoEngine, OnlyARegularFileOfASaneSizeIsRead) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("snoopwell-scriptfile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a loader
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Sparse: one byte past the cap costs no disk.
    std::ofstream(dir / "huge.txt") << "run 1\n";
    fs::resize_file(dir / "huge.txt", AutomationScript::kMaxFileBytes + 1);
    std::ofstream(dir / "good.txt") << "# fine\nrun 0.5\n";

    // Reading /dev/zero to its end would never finish, so the kind of file has to be checked
    // before its content is read.
    const std::pair<fs::path, const char*> refused[] = {
        {dir / "folder", "it is a folder"},    {dir / "fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},   {dir / "huge.txt", "more than a script may be"},
        {dir / "missing.txt", "No such file"},
    };
    for (const auto& [path, says] : refused) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        AutomationScript script;
        EXPECT_FALSE(script.LoadFile(path.string()));
        // A refusal is reported twice, in Error and as a logged error, and both name the path.
        EXPECT_NE(script.Error().find(path.string() + ": cannot read the script: "), std::string::npos)
            << script.Error();
        EXPECT_NE(script.Error().find(says), std::string::npos) << script.Error();
        EXPECT_TRUE(log.Contains(LogType::Error, path.string()));
    }
    AutomationScript good;
    EXPECT_TRUE(good.LoadFile((dir / "good.txt").string())) << good.Error();
    fs::remove_all(dir);
}

TEST(AutomationScriptNoEngine, RunWithoutAnEngineFails) {
    AutomationScript script;
    // Loading needs no engine. Run is the step that does, and it fails with a message instead of
    // stepping.
    ASSERT_TRUE(script.Load("run 1\n"));
    EXPECT_FALSE(script.Run());
    EXPECT_NE(script.Error().find("not running"), std::string::npos);
    EXPECT_FALSE(script.LoadFile("/nonexistent/script.txt"));
    EXPECT_NE(script.Error().find("cannot read"), std::string::npos);
}

}  // namespace
