/*
 * Opens, closes and destroys small test screens through the UI manager and checks its registry,
 * the object tree and the screens' own call counters. The fixture registers the component types
 * and puts a template for each under the path the manager loads from, so opening a screen runs
 * from template to component to Init. Destruction is deferred to the end of a frame, so tests step
 * a frame before checking that an object is gone, and hold it through a Ref rather than a raw
 * pointer.
 */
#include "MiniFramework/UIManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/BlackView.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineFixture.h"

namespace {

// A screen that notes what the manager does to it.
class ProbeView : public BaseView {
    ENGINE_COMPONENT(ProbeView)
    int inits = 0;
    // Goes up once per Close call, which lets a test catch a screen being closed twice or not at
    // all.
    int closes = 0;
    int lastArg = 0;
    // Tells whether the manager already knew this screen while its latest Init was running.
    bool registeredDuringInit = false;

    // Reads the first argument as an int; any_cast throws on another type, so callers here pass an
    // int or nothing. With no arguments lastArg keeps its former value.
    void Init(const ViewArgs& args) override {
        BaseView::Init(args);
        ++inits;
        if (!args.empty()) lastArg = std::any_cast<int>(args[0]);
        registeredDuringInit = UIManager::GetWindow<ProbeView>() != nullptr;
    }
    void Close() override {
        BaseView::Close();
        ++closes;
    }
};

// A second screen class; its Close can run a step of the case (closing other screens).
class OtherView : public BaseView {
    ENGINE_COMPONENT(OtherView)
    std::function<void()> onClose;
    // The base close runs first, so the hook acts when this screen has already been through its
    // own closing.
    void Close() override {
        BaseView::Close();
        if (onClose) onClose();
    }
};

// Has neither a template nor a component registration in the fixture, so opening it must fail.
class LostView : public BaseView {
    ENGINE_COMPONENT(LostView)
};

// The type name is used twice: as the name of the object and as the component to put on it, which
// must match a registered component.
std::string ScreenTemplate(const std::string& type) {
    return R"({"name": ")" + type +
           R"(", "transform": {"type": "RectTransform"}, "components": [{"type": ")" + type + R"("}]})";
}

class UIManagerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A new message handler for each test keeps listeners of earlier screens from carrying
        // over.
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();  // the engine registers its own UI kinds at Init
        // Templates name their components as text, so the types must be registered before a screen
        // is built from one.
        engine::ComponentRegistry::Register<ProbeView>();
        engine::ComponentRegistry::Register<OtherView>();
        // The last part of the path is the screen's type name, which is how OpenWindow finds the
        // template.
        engine::Resources::AddBuiltIn("UI/Prefab/ProbeView", ScreenTemplate("ProbeView"), ".json");
        engine::Resources::AddBuiltIn("UI/Prefab/OtherView", ScreenTemplate("OtherView"), ".json");
    }
};

TEST_F(UIManagerTest, ReopeningKeepsTheInstanceAndItsPlaceAndCallsInitAgain) {
    ProbeView* probe = UIManager::OpenWindow<ProbeView>(-1, {1});
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->registeredDuringInit);  // registered only once its first Init returned
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), probe);
    EXPECT_EQ(probe->transform()->Parent(), UIManager::UiRoot());
    EXPECT_EQ(UIManager::UiRoot()->gameObject()->name, "UiRoot");
    ASSERT_NE(UIManager::OpenWindow<OtherView>(), nullptr);  // drawn on top of the probe
    // Taken after the second screen is open, so a reopen that moved the probe to the top would
    // change it.
    int place = probe->transform()->GetSiblingIndex();

    // An index of -1 leaves an open screen where it is, whereas the 0 passed further down moves it
    // to the front of its siblings.
    EXPECT_EQ(UIManager::OpenWindow<ProbeView>(-1, {2}), probe);
    EXPECT_EQ(probe->inits, 2);
    EXPECT_EQ(probe->lastArg, 2);
    EXPECT_TRUE(probe->registeredDuringInit);
    EXPECT_EQ(probe->transform()->GetSiblingIndex(), place);

    EXPECT_EQ(UIManager::OpenWindow<ProbeView>(0, {3}), probe);
    EXPECT_EQ(probe->transform()->GetSiblingIndex(), 0);
}

TEST_F(UIManagerTest, CloseHidesOrDestroysAndTheNextOpenReusesOrRebuilds) {
    ProbeView* probe = UIManager::OpenWindow<ProbeView>(-1, {1});
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(UIManager::IsActiveWindow<ProbeView>());

    // False hides the screen and true destroys it. The frame that follows would carry out a
    // pending destruction, so reading the probe afterwards also shows that none was asked for.
    UIManager::CloseWindow<ProbeView>(false);
    Frames(1);
    EXPECT_EQ(probe->closes, 1);
    EXPECT_FALSE(probe->gameObject()->ActiveSelf());
    EXPECT_FALSE(UIManager::IsActiveWindow<ProbeView>());
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), probe);  // hidden, still registered
    EXPECT_EQ(UIManager::OpenWindow<ProbeView>(-1, {2}), probe);
    EXPECT_TRUE(probe->gameObject()->ActiveSelf());
    EXPECT_TRUE(UIManager::IsActiveWindow<ProbeView>());

    // Taken while the screen is alive; it turns false once the object is destroyed but still gives
    // the old id.
    engine::Ref<ProbeView> old(probe);
    UIManager::CloseWindow<ProbeView>(true);
    // The registry entry goes at once, before the object itself is destroyed at the end of the
    // frame.
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), nullptr);
    Frames(1);
    EXPECT_FALSE(old);
    ProbeView* fresh = UIManager::OpenWindow<ProbeView>(-1, {3});
    ASSERT_NE(fresh, nullptr);
    // Ids are compared because a new object may be given the address of the freed one.
    EXPECT_NE(fresh->GetInstanceID(), old.Id());
    EXPECT_EQ(fresh->inits, 1);
}

// Closing and removing by name must accept a screen that is not in the registry, and do so without
// logging an error.
TEST_F(UIManagerTest, ClosingOrQueryingWhatWasNeverOpenedDoesNothing) {
    engine::LogCapture log;
    UIManager::CloseWindow("ProbeView", true);
    UIManager::RemoveView("ProbeView");
    EXPECT_FALSE(UIManager::IsActiveWindow<ProbeView>());
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(UIManagerTest, ScreenThatCannotBeBuiltIsNotRegistered) {
    // No template at all, and a template without the screen's component.
    engine::Resources::AddBuiltIn("UI/Prefab/OtherView", R"({"name": "OtherView"})", ".json");
    engine::LogCapture log;
    EXPECT_EQ(UIManager::OpenWindow<LostView>(), nullptr);
    EXPECT_EQ(UIManager::OpenWindow<OtherView>(), nullptr);
    EXPECT_EQ(UIManager::GetWindow<LostView>(), nullptr);
    EXPECT_EQ(UIManager::GetWindow<OtherView>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "OtherView"));
    // Lets a half-built screen be destroyed, so that the child count shows whether anything was
    // left under the root.
    Frames(1);
    EXPECT_EQ(UIManager::UiRoot()->ChildCount(), 2);  // only the root's own Camera and EventSystem
}

// The flag passed to CloseAllWindows decides between hiding and destroying for ordinary screens. A
// toast is destroyed even when hiding was asked for, and a forever screen is not even closed when
// destruction was.
TEST_F(UIManagerTest, ForeverScreensStayAndToastsGoWhateverCloseAllIsAsked) {
    ProbeView* forever = UIManager::OpenWindow<ProbeView>();
    OtherView* other = UIManager::OpenWindow<OtherView>();
    ASSERT_TRUE(forever && other);
    forever->IsForever = true;
    engine::Ref<MessageBox> toast(MessageBox::Create("hello"));
    ASSERT_TRUE(toast);

    UIManager::CloseAllWindows(false);
    Frames(1);
    EXPECT_FALSE(toast);
    EXPECT_FALSE(other->gameObject()->ActiveSelf());
    // Hidden by the first call but still registered, so the second call can find and destroy it.
    EXPECT_EQ(UIManager::GetWindow<OtherView>(), other);

    UIManager::CloseAllWindows(true);
    Frames(1);
    EXPECT_EQ(UIManager::GetWindow<OtherView>(), nullptr);
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), forever);
    EXPECT_TRUE(UIManager::IsActiveWindow<ProbeView>());
    EXPECT_EQ(forever->closes, 0);
}

TEST_F(UIManagerTest, CloseAllWindowsCopesWithScreensThatUnregisterOthers) {
    OtherView* other = UIManager::OpenWindow<OtherView>();
    ProbeView* probe = UIManager::OpenWindow<ProbeView>();
    ASSERT_TRUE(other && probe);
    // Closing the first screen closes and destroys the second, whose key the walk has yet to reach.
    other->onClose = [] { UIManager::CloseWindow<ProbeView>(true); };
    engine::Ref<ProbeView> probeRef(probe);

    UIManager::CloseAllWindows(true);
    // The nested close has already counted 1, and the walk must not close the probe again. The
    // pointer is still readable because destruction waits for the end of the frame.
    EXPECT_EQ(probe->closes, 1);
    Frames(1);  // destroy hooks run now and unregister again
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(UIManager::GetWindow<OtherView>(), nullptr);
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), nullptr);
}

// Two instances share one registry key for part of a frame. When the first one's destroy hook
// runs, it must see that the entry now belongs to the second and leave it alone.
TEST_F(UIManagerTest, LateDestroyHookLeavesTheScreenOpenedAfterIt) {
    ProbeView* first = UIManager::OpenWindow<ProbeView>();
    ASSERT_NE(first, nullptr);
    UIManager::CloseWindow<ProbeView>(true);
    ProbeView* second = UIManager::OpenWindow<ProbeView>();  // same frame: the first is destroyed at its end
    ASSERT_NE(second, nullptr);
    // Both objects still exist at this point, so differing addresses do prove two instances.
    ASSERT_NE(second, first);
    Frames(1);
    EXPECT_EQ(UIManager::GetWindow<ProbeView>(), second);
}

TEST_F(UIManagerTest, CoverDestroyedOutsideTheManagerIsBuiltAgain) {
    // The cover's destroy hook keeps its registry entry; the entry must not pass for a live screen.
    BlackView* cover = UIManager::OpenWindow<BlackView>(-1, {false});
    ASSERT_NE(cover, nullptr);
    engine::Ref<BlackView> old(cover);
    // Bypasses CloseWindow, so the manager is not told beforehand that the screen is going.
    engine::Object::Destroy(cover->gameObject());
    Frames(1);
    ASSERT_FALSE(old);
    EXPECT_EQ(UIManager::GetWindow<BlackView>(), nullptr);
    EXPECT_FALSE(UIManager::IsActiveWindow<BlackView>());

    engine::LogCapture log;
    BlackView* fresh = UIManager::OpenWindow<BlackView>(-1, {false});
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetInstanceID(), old.Id());
    EXPECT_TRUE(fresh->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(UIManager::IsActiveWindow<BlackView>());
    // A normal close must still work on the rebuilt cover and clear its entry for good.
    UIManager::CloseWindow<BlackView>(true);
    Frames(1);
    EXPECT_EQ(UIManager::GetWindow<BlackView>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
