// Documents nested far deeper than any of ours are refused as they are read, and the template builder
// stops at its depth, so that nothing walks them into a stack overflow.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateBuilder.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Repeats the opening text, puts the inner text in the middle and repeats the closing text: two
// levels of "[" around "7" give [[7]]. An empty close leaves the brackets open, which one test
// uses to make broken text.
std::string Nested(int levels, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    text.reserve(levels * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Objects one inside the next, as template text: {"name": "n", "children": [ ... ]}.
std::string NestedObjects(int levels) {
    // The leaf is itself an object, so one wrapper fewer is needed: three levels are two wrappers
    // around a leaf.
    return Nested(levels - 1, R"({"name": "n", "children": [)", R"({"name": "leaf"})", "]}");
}

// How many objects lie on the path of first children from `go` down.
int Depth(GameObject* go) {
    // Counts the starting object too, so a lone object has depth 1. It walks in a loop and not by
    // recursion, so a tall tower costs no stack here.
    int depth = 1;
    for (Transform* t = go->transform(); t->ChildCount() > 0; t = t->GetChild(0)) ++depth;
    return depth;
}

TEST(DeepDocuments, TheJsonReaderRefusesNestingPastItsLimit) {
    const int limit = Json::kMaxDepth;
    // Arrays and objects count toward the same limit: each "[{" pair adds two levels, so limit / 2
    // + 1 pairs pass it even though neither kind does so alone. In the last row the outer array
    // takes one level and the objects the other limit - 1; the siblings after them show that
    // closing a bracket gives its level back.
    struct Case {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"200,000 arrays", Nested(200000, "[", "", "]"), false},
        {"100,000 objects", Nested(100000, R"({"a":)", "1", "}"), false},
        {"arrays and objects in turn", Nested(limit / 2 + 1, R"([{"a":)", "1", "}]"), false},
        {"arrays at the limit", Nested(limit, "[", "7", "]"), true},
        {"arrays one past it", Nested(limit + 1, "[", "7", "]"), false},
        {"objects at the limit, beside others", "[" + Nested(limit - 1, R"({"a":)", "1", "}") + ",[],{}]",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The starting value shows whether a refused parse leaves the output untouched.
        nlohmann::ordered_json ordered = "kept";
        nlohmann::json plain = "kept";
        EXPECT_EQ(Json::Parse(c.text, ordered), c.read);
        EXPECT_EQ(Json::Parse(c.text, plain), c.read);
        if (c.read) {
            EXPECT_EQ(log.Count(LogType::Error), 0u);
            continue;
        }
        EXPECT_EQ(ordered, "kept");
        EXPECT_EQ(plain, "kept");
        // One error for each of the two Parse calls.
        EXPECT_EQ(log.Count(LogType::Error), 2u);
        EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper than " + std::to_string(limit) + " levels"));
    }

    // Broken text is still told apart from deep text.
    LogCapture log;
    nlohmann::ordered_json out;
    // Ten open brackets are far from the limit, so the missing ends have to be what is reported.
    EXPECT_FALSE(Json::Parse(Nested(10, "[", "", ""), out));
    EXPECT_TRUE(log.Contains(LogType::Error, "not valid JSON"));
    EXPECT_FALSE(log.Contains(LogType::Error, "nested deeper"));
}

// The limited reader builds what nlohmann's own does, duplicate keys and every kind of value included.
TEST(DeepDocuments, TheLimitedReaderBuildsTheSameDocument) {
    // The first text holds the extremes of unsigned and signed 64-bit integers, a surrogate pair
    // and a key given twice.
    const char* texts[] = {
        R"({"z": 1, "a": [true, false, null, -5, 18446744073709551615, -9223372036854775808, 1.5e300,
            "caf\u00e9 \ud83d\ude00", {}, [], [[{"x": []}]]], "a": {"again": "later wins"}, "m": {"n": {"o": 0}}})",
        R"([1, [2, [3, [4]]], {"k": {"k": {"k": "deep"}}}, "", 0.0, -0])",
        R"("just text")",
        "42",
        " null ",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        nlohmann::ordered_json ours;
        ASSERT_TRUE(Json::Parse(text, ours));
        // Comparing the dumped text covers key order as well: ordered_json keeps keys as they were
        // added, while json sorts them.
        EXPECT_EQ(ours.dump(), nlohmann::ordered_json::parse(text).dump());
        nlohmann::json plain;
        ASSERT_TRUE(Json::Parse(text, plain));
        EXPECT_EQ(plain.dump(), nlohmann::json::parse(text).dump());
    }
}

// Holds a reference to another object, so a test can see where that reference leads after a copy.
class DeepPointer : public MonoBehaviour {
    ENGINE_COMPONENT(DeepPointer)
    Ref<GameObject> target;
    void Fields(FieldVisitor& f) { f.Field("target", target); }
};

class DeepTemplateTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<DeepPointer>();
    }
};

TEST_F(DeepTemplateTest, DeepScenesAndTemplateFilesAreRefusedAsTheyAreRead) {
    Resources::AddBuiltIn("Scenes/Deep", R"({"objects": [)" + NestedObjects(100000) + "]}", ".json");
    LogCapture log;
    SceneManager::LoadScene("Deep");
    Frames(1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene 'Deep'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper"));
    // The scene is refused as a whole: none of its outer objects was made before the error.
    EXPECT_EQ(GameObject::Find("n"), nullptr);

    // Clears the scene's messages, which also say "nested deeper" and would satisfy the template's
    // check.
    log.Clear();
    EXPECT_EQ(Template::Parse(NestedObjects(100000), "UI/Prefab/Deep"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "UI/Prefab/Deep"));
    EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper"));
}

// The root stands at depth 0, so a limit of L lets L + 1 objects stand in one line.
TEST_F(DeepTemplateTest, TheBuilderStopsAtItsDepthAndSaysSoOnce) {
    const int limit = TemplateBuilder::kMaxObjectDepth;
    struct Case {
        const char* what;
        int levels;
        int made;
    } cases[] = {
        {"at the limit", limit + 1, limit + 1},
        {"past it, within what the reader takes", limit + 60, limit + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each wrapper costs two JSON levels, the object and its children array, so limit + 60
        // objects need 2 * limit + 119 levels. That must stay within Json::kMaxDepth, or Parse
        // refuses the text before the builder sees it; keep this in mind when changing either
        // limit.
        std::shared_ptr<Template> tpl = Template::Parse(NestedObjects(c.levels), "UI/Prefab/Tower");
        ASSERT_NE(tpl, nullptr);
        LogCapture log;
        GameObject* root = Instantiate(tpl);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Depth(root), c.made);
        bool cut = c.made < c.levels;
        // The second row loses 59 objects, yet only one error may be logged.
        EXPECT_EQ(log.Count(LogType::Error), cut ? 1u : 0u);
        if (cut) {
            EXPECT_TRUE(log.Contains(LogType::Error, "deeper than " + std::to_string(limit) + " objects"));
        }
        Object::Destroy(root);
        Frames(1);
    }

    // A tree made in memory meets the same limit.
    nlohmann::ordered_json node = {{"name", "leaf"}};
    // Builds the tree from the leaf outward, moving the tree so far into each new parent so that
    // it is not copied at every step. The result is 1001 objects deep, so the test needs
    // kMaxObjectDepth to be below 1000.
    for (int i = 0; i < 1000; ++i)
        node = {{"name", "n"}, {"children", nlohmann::ordered_json::array({std::move(node)})}};
    LogCapture log;
    GameObject* root = Instantiate(Template::FromJson(std::move(node), ""));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Depth(root), limit + 1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(DeepTemplateTest, ACopyOfALiveTowerStopsAtTheSameDepthAndLeavesNoReferenceOut) {
    const int limit = TemplateBuilder::kMaxObjectDepth;
    GameObject* original = GameObject::New("top");
    GameObject* at = original;
    // With the top object this makes limit + 21 in a line, 20 more than a copy may hold.
    // Afterwards `at` is the deepest one, well past the cut.
    for (int i = 0; i < limit + 20; ++i) at = GameObject::New("n", at->transform());
    original->AddComponent<DeepPointer>()->target = at;

    LogCapture log;
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Depth(copy), limit + 1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "the copy goes without them"));
    // The deepest object was not copied: the copy's reference reads null, not the original's object.
    ASSERT_NE(copy->GetComponent<DeepPointer>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<DeepPointer>()->target);
    // Copying must not alter the source: its own reference still leads to its deepest object.
    EXPECT_EQ(original->GetComponent<DeepPointer>()->target.Get(), at);
}

}  // namespace
