/*
 * Checks the path from JSON text to living objects: Template::Parse reads the text, and
 * Instantiate builds a tree with components, field values and references from it. Component types
 * must be registered before they can be built, which the fixture's SetUp does. Problems inside a
 * template are logged and passed over so that the rest still builds, while a top level that is not
 * an object gives no template. The tests compare the built tree with the JSON and look for errors
 * in a LogCapture set up before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Written in JSON as its number, so 2 reads as Angry. The gap at 1 means that reading it as a
// position in the list would fail.
enum class Mood { Calm = 0, Angry = 2 };

// A plain struct, not a component: its Fields method lets it be read as a nested object or as an
// item of a vector. hp starts at 10, so a member left alone can be told from one set to 0.
struct Stats {
    int hp = 10;
    std::string title;
    std::vector<float> weights;
    void Fields(FieldVisitor& f) {
        f.Field("hp", hp);
        f.Field("title", title);
        f.Field("weights", weights);
    }
};

class TplTarget : public MonoBehaviour {
    ENGINE_COMPONENT(TplTarget)
    int value = 0;
    void Fields(FieldVisitor& f) { f.Field("value", value); }
};

// Gathers the kinds of value a template can set, so that one JSON text can exercise them together.
// The starting values matter: the wrong-type tests check that they survive.
class TplProbe : public MonoBehaviour {
    ENGINE_COMPONENT(TplProbe)
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float speed = 0;
    double ratio = 0;
    std::string label = "default";
    Mood mood = Mood::Calm;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion rotation;
    Color color;
    Rect rect;
    std::vector<int> ints;
    std::vector<std::string> names;
    std::vector<Vector3> points;
    Stats stats;
    std::vector<Stats> party;
    Ref<GameObject> root;
    Ref<Transform> sideTransform;
    Ref<TplTarget> sibling;
    std::shared_ptr<TextAsset> note;

    // What the references read when Awake ran.
    std::string awakeSawSibling = "Awake never ran";
    // Both this -1 and the one Awake writes for a null sibling differ from TplTarget's default 0,
    // so a 0 here would mean that Awake ran before the target's fields were read.
    int awakeSawValue = -1;

    void Fields(FieldVisitor& f) {
        f.Field("flag", flag);
        f.Field("count", count);
        f.Field("big", big);
        f.Field("speed", speed);
        f.Field("ratio", ratio);
        f.Field("label", label);
        f.Field("mood", mood);
        f.Field("v2", v2);
        f.Field("v3", v3);
        f.Field("v4", v4);
        f.Field("rotation", rotation);
        f.Field("color", color);
        f.Field("rect", rect);
        f.Field("ints", ints);
        f.Field("names", names);
        f.Field("points", points);
        f.Field("stats", stats);
        f.Field("party", party);
        f.Field("root", root);
        f.Field("sideTransform", sideTransform);
        f.Field("sibling", sibling);
        f.Field("note", note);
    }
    void Awake() override {
        awakeSawSibling = sibling ? sibling->ObjectName() : "null";
        awakeSawValue = sibling ? sibling->value : -1;
    }
};

// A transform kind with a field of its own, as the UI layer's rect transform will have.
class TplPinnedTransform : public Transform {
    ENGINE_COMPONENT(TplPinnedTransform)
    Vector2 pin;
    // pin is read from the node's "transform" block, beside position, not from a "fields" object.
    void Fields(FieldVisitor& f) { f.Field("pin", pin); }
};

class TemplateTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<TplProbe>();
        ComponentRegistry::Register<TplTarget>();
        // A transform kind has its own registration call: it becomes the object's transform,
        // chosen by "type" in the "transform" block, instead of being added from "components".
        ComponentRegistry::RegisterTransform<TplPinnedTransform>();
    }
    static std::shared_ptr<Template> Parse(const std::string& text) {
        return Template::Parse(text, "Test/Tpl");
    }
};

// A "ref" is a path of child names below the template's root, with the empty path meaning the root
// itself; "component" picks a component on the object found. unknownField matches no field of
// TplProbe and must not cause an error.
const char* kFullTemplate = R"({
  "name": "View", "layer": 5,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "TplProbe", "fields": {
      "flag": true, "count": -7, "big": 9000000000, "speed": 2.5, "ratio": 0.125, "label": "hello",
      "mood": 2, "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "rotation": [0, 0, 90],
      "color": [0.5, 0.25, 1, 0.75], "rect": [1, 2, 30, 40], "ints": [3, 1, 2], "names": ["a", "b"],
      "points": [[1, 0, 0], [0, 1, 0]], "stats": {"hp": 42, "title": "boss", "weights": [0.5, 1.5]},
      "party": [{"hp": 1}, {"title": "second"}],
      "root": {"ref": ""}, "sideTransform": {"ref": "Panel/Side"},
      "sibling": {"ref": "Panel/Ok", "component": "TplTarget"},
      "note": {"asset": "Notes/Hello"},
      "unknownField": 12}}],
  "children": [
    {"name": "Panel", "transform": {"type": "TplPinnedTransform", "position": [0, 5, 0], "pin": [3, 4]},
     "children": [
       {"name": "Ok", "components": [{"type": "TplTarget", "fields": {"value": 77}}]},
       {"name": "Side"},
       {"name": "Hidden", "active": false, "components": [{"type": "TplTarget", "enabled": false}]}]}]
})";

TEST_F(TemplateTest, AFullTemplateBuildsWithEveryFieldKindAndResolvedReferences) {
    // The note is looked up while the tree is built, so the asset has to be in place before
    // Instantiate.
    Resources::AddBuiltIn("Notes/Hello", "hi there", ".txt");
    auto tpl = Parse(kFullTemplate);
    ASSERT_TRUE(tpl);
    LogCapture log;
    GameObject* view = Instantiate(tpl);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0u) << (log.Entries().empty() ? "" : log.Entries()[0].message);

    EXPECT_EQ(view->name, "View(Clone)");
    EXPECT_EQ(view->Layer(), 5);
    EXPECT_EQ(view->transform()->LocalPosition(), Vector3(1, 2, 3));
    // Rotations are written as Euler angles in degrees and go through a quaternion, hence the
    // tolerance when read back.
    EXPECT_NEAR(view->transform()->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(view->transform()->LocalScale(), Vector3(2, 2, 2));

    Transform* panel = view->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* pinned = dynamic_cast<TplPinnedTransform*>(panel);
    ASSERT_NE(pinned, nullptr) << "the transform kind was not applied";
    EXPECT_EQ(pinned->pin, Vector2(3, 4));
    EXPECT_EQ(pinned->LocalPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(panel->ChildCount(), 3);
    EXPECT_EQ(panel->GetChild(0)->gameObject()->name, "Ok");

    auto* p = view->GetComponent<TplProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    // 9000000000 does not fit in 32 bits, so this fails if the number passes through an int on the
    // way.
    EXPECT_EQ(p->big, 9000000000LL);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->ratio, 0.125);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->v2, Vector2(1, 2));
    EXPECT_EQ(p->v3, Vector3(1, 2, 3));
    EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
    EXPECT_NEAR(p->rotation.EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(p->color, Color(0.5f, 0.25f, 1, 0.75f));
    EXPECT_EQ(p->rect, Rect(1, 2, 30, 40));
    EXPECT_EQ(p->ints, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->points, (std::vector<Vector3>{{1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(p->stats.hp, 42);
    EXPECT_EQ(p->stats.title, "boss");
    EXPECT_EQ(p->stats.weights, (std::vector<float>{0.5f, 1.5f}));
    ASSERT_EQ(p->party.size(), 2u);
    EXPECT_EQ(p->party[0].hp, 1);
    EXPECT_EQ(p->party[1].hp, 10) << "members absent from an item keep their default";
    EXPECT_EQ(p->party[1].title, "second");

    EXPECT_EQ(p->root.Get(), view);
    EXPECT_EQ(p->sideTransform.Get(), panel->Find("Side"));
    ASSERT_TRUE(p->sibling);
    EXPECT_EQ(p->sibling->gameObject(), panel->Find("Ok")->gameObject());
    ASSERT_TRUE(p->note);
    EXPECT_EQ(p->note->Text(), "hi there");

    // Awake ran before Instantiate returned, with the references and the target's fields already read.
    EXPECT_TRUE(p->IsAwake());
    EXPECT_EQ(p->awakeSawSibling, "Ok");
    // 77 belongs to a component on Panel/Ok, below the root, so the root's Awake has to wait until
    // the fields of its children have been read.
    EXPECT_EQ(p->awakeSawValue, 77);

    // The inactive child stays inactive, and its component waits for activation to wake.
    GameObject* hidden = panel->Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->ActiveSelf());
    auto* sleeper = hidden->GetComponent<TplTarget>();
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->IsAwake());
    EXPECT_FALSE(sleeper->Enabled());
    // Waking depends on the object being active, not on the component being enabled, and
    // activation leaves the "enabled" flag from the JSON as it was.
    hidden->SetActive(true);
    EXPECT_TRUE(sleeper->IsAwake());
    EXPECT_FALSE(sleeper->Enabled()) << "a disabled component wakes but is not enabled";
}

// One parsed template can be instantiated repeatedly. The "root" reference must resolve inside its
// own instance, which would fail if the objects found for the first one were kept for the second.
TEST_F(TemplateTest, EachInstanceIsItsOwnTreeWithItsOwnReferences) {
    auto tpl = Parse(kFullTemplate);
    ASSERT_TRUE(tpl);
    LogCapture log;  // the note asset is missing here; that is logged and the rest builds
    GameObject* a = Instantiate(tpl);
    GameObject* b = Instantiate(tpl);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(log.Contains(LogType::Error, "Notes/Hello"));
    EXPECT_EQ(a->GetComponent<TplProbe>()->root.Get(), a);
    EXPECT_EQ(b->GetComponent<TplProbe>()->root.Get(), b);
    EXPECT_FALSE(b->GetComponent<TplProbe>()->note);
}

// An unknown type costs only itself: the next component on Box and the sibling After are still
// built. The log gives both the type and the path from the root, Root/Box, so the faulty entry can
// be found in a large template.
TEST_F(TemplateTest, UnknownComponentTypeIsLoggedWithTheObjectPathAndTheRestBuilds) {
    auto tpl = Parse(R"({"name": "Root", "children": [{"name": "Box", "components": [
        {"type": "NoSuchThing", "fields": {"x": 1}},
        {"type": "TplTarget", "fields": {"value": 5}}]},
        {"name": "After"}]})");
    LogCapture log;
    GameObject* root = Instantiate(tpl);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "NoSuchThing"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Root/Box"));
    GameObject* box = root->transform()->Find("Box")->gameObject();
    ASSERT_NE(box->GetComponent<TplTarget>(), nullptr);
    EXPECT_EQ(box->GetComponent<TplTarget>()->value, 5);
    EXPECT_NE(root->transform()->Find("After"), nullptr);
}

// One field of the wrong type at a time: it is logged by name and keeps its default, while a good field
// beside it is still read.
struct WrongField {
    const char* field;
    // Raw JSON text pasted into the template, so a string value has to bring its own quotes.
    const char* value;
};

class TemplateWrongFieldTest : public TemplateTest, public ::testing::WithParamInterface<WrongField> {};

TEST_P(TemplateWrongFieldTest, IsLoggedAndKeepsItsDefault) {
    const WrongField& c = GetParam();
    // For {"flag", "1"} the fields become {"count": 3, "flag": 1}. The child Ok gives the
    // reference cases an object to find.
    std::string text =
        std::string(R"({"name": "R", "children": [{"name": "Ok", "components": [{"type": "TplTarget"}]}],
        "components": [{"type": "TplProbe", "fields": {"count": 3, ")") +
        c.field + "\": " + c.value + "}}]}";
    auto tpl = Parse(text);
    ASSERT_TRUE(tpl) << text;
    LogCapture log;
    GameObject* root = Instantiate(tpl);
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<TplProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, std::string("'") + c.field + "'")) << c.field;
    EXPECT_TRUE(log.Contains(LogType::Error, "TplProbe on 'R'")) << c.field;
    EXPECT_EQ(p->count, 3) << "a good field beside a bad one is still read";
    TplProbe fresh;
    EXPECT_EQ(p->flag, fresh.flag);
    EXPECT_EQ(p->label, "default");
    EXPECT_EQ(p->speed, 0.0f);
    EXPECT_EQ(p->v3, Vector3());
    EXPECT_TRUE(p->ints.empty());
    EXPECT_EQ(p->stats.hp, 10);
    EXPECT_FALSE(p->root);
    EXPECT_FALSE(p->sibling);
}

// A number is not taken as a flag, 1.5 not as a whole number, two numbers not as a v3, and one bad
// item spoils the whole list. {"ref": ""} points at R, which has no TplTarget, and the last row
// asks for a TplProbe where the field holds a TplTarget. The index goes into the test name because
// names must be unique and fields repeat: v34 and v35.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateWrongFieldTest,
    ::testing::Values(WrongField{"flag", "1"}, WrongField{"label", "5"}, WrongField{"speed", "\"fast\""},
                      WrongField{"big", "1.5"}, WrongField{"v3", "[1, 2]"}, WrongField{"v3", "[1, \"x\", 3]"},
                      WrongField{"ints", "[1, 2.5]"}, WrongField{"ints", "7"}, WrongField{"stats", "[1]"},
                      WrongField{"root", "\"Ok\""}, WrongField{"root", "{\"ref\": \"Nowhere\"}"},
                      WrongField{"sibling", "{\"ref\": \"\"}"},
                      WrongField{"sibling", "{\"ref\": \"Ok\", \"component\": \"TplProbe\"}"}),
    [](const auto& info) { return std::string(info.param.field) + std::to_string(info.index); });

// 5000000000 is above the 32-bit int limit of 2147483647, so count keeps 0 instead of a wrapped
// value. Inside stats the bad hp is logged by its dotted path, and title is still read.
TEST_F(TemplateTest, AnOutOfRangeNumberIsLoggedAndTheNestedFieldKeepsItsDefault) {
    auto tpl = Parse(R"({"components": [{"type": "TplProbe", "fields": {
        "count": 5000000000, "stats": {"hp": "many", "title": "kept"}}}]})");
    LogCapture log;
    GameObject* root = Instantiate(tpl);
    auto* p = root->GetComponent<TplProbe>();
    EXPECT_EQ(p->count, 0);
    EXPECT_EQ(p->stats.hp, 10);
    EXPECT_EQ(p->stats.title, "kept");
    EXPECT_TRUE(log.Contains(LogType::Error, "'stats.hp'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "'count'"));
}

TEST_F(TemplateTest, UnderAParentTheLocalPlacementIsKept) {
    GameObject* holder = GameObject::New("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    holder->transform()->SetLocalScale({2, 2, 2});
    auto tpl = Parse(R"({"name": "Item", "transform": {"position": [1, 2, 3], "scale": [0.5, 0.5, 0.5]}})");

    GameObject* child = Instantiate(tpl, holder->transform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform()->Parent(), holder->transform());
    EXPECT_EQ(child->transform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child->transform()->LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    // The parent's position plus the local position times the parent's scale: 10 + 1*2, 2*2 and
    // 3*2.
    EXPECT_EQ(child->transform()->Position(), Vector3(12, 4, 6));
    EXPECT_EQ(child->scene(), holder->scene());

    GameObject* loose = Instantiate(tpl);
    EXPECT_EQ(loose->transform()->Parent(), nullptr);
    EXPECT_EQ(loose->transform()->Position(), Vector3(1, 2, 3));
}

TEST_F(TemplateTest, InstantiateByPathFindsTheTemplateAndNullInputsAreLogged) {
    Resources::AddBuiltIn("UI/Prefab/MainView", R"({"name": "MainView"})", ".json");
    // The path was stored in mixed case and is asked for in lower case, so the lookup has to
    // ignore case.
    GameObject* view = InstantiatePath("ui/prefab/mainview");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name, "MainView(Clone)");

    LogCapture log;
    EXPECT_EQ(InstantiatePath("UI/Prefab/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "UI/Prefab/Missing"));
    // The typed nulls select the overload, first the one for templates and then the one for live
    // objects; both must answer null.
    EXPECT_EQ(Instantiate(std::shared_ptr<Template>()), nullptr);
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    // Valid JSON, but with a list at the top level, where a template needs an object.
    EXPECT_EQ(Template::Parse("[1, 2]", "Bad/List"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Bad/List"));
}

TEST_F(TemplateTest, BadStructureIsLoggedAndSkipped) {
    auto tpl = Parse(R"({"name": "R", "transform": 4, "components": {"type": "TplTarget"},
        "children": [7, {"name": "Good", "transform": {"type": "NoSuchKind"}}, {"components": [{"fields": {}}]}]})");
    LogCapture log;
    GameObject* root = Instantiate(tpl);
    ASSERT_NE(root, nullptr);
    // The one component left is the transform, since "components" was an object and not a list. Of
    // the three children the 7 is dropped, while Good and the nameless one remain.
    EXPECT_EQ(root->Components().size(), 1u);
    EXPECT_EQ(root->transform()->ChildCount(), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "NoSuchKind"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no \"type\""));
    // One error for each fault: transform 4, components as an object, child 7, NoSuchKind, and the
    // component with no type.
    EXPECT_GE(log.Count(LogType::Error), 5u);
}

TEST_F(TemplateTest, RegistrationsSurviveShutdownAndRegisteringTwiceIsHarmless) {
    ComponentRegistry::Register<TplTarget>();
    // Registrations have to outlive the engine: nothing is registered again after Init, yet
    // TplTarget is still built from the template below.
    Engine::Shutdown();
    EngineOptions o;
    o.memoryPrefs = true;
    Engine::Init(o);
    LogCapture log;
    GameObject* root =
        Instantiate(Parse(R"({"components": [{"type": "TplTarget", "fields": {"value": 3}}]})"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetComponent<TplTarget>(), nullptr);
    EXPECT_EQ(root->GetComponent<TplTarget>()->value, 3);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
