/*
 * Checks the action nodes of a level: their JSON defaults, their lists of following ids, their
 * stored position, and the scene marker and timers they may own. The JSON test sends a bare kind
 * number through ReadNode and WriteNode and compares the resulting text, so key order and number
 * format count as well as values. The tests for markers and timers first set up the engine or
 * timer manager that they use, while the others work on plain node objects.
 */
#include <gtest/gtest.h>

#include "MiniFramework/CameraFadeAction.h"
#include "MiniFramework/CameraMovementAction.h"
#include "MiniFramework/EntityLogic.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/SelectAction.h"
#include "MiniFramework/TimerManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "support/EngineFixture.h"

using namespace MiniFramework;

namespace {

// The percent sign holds the place of the kind. These shared keys come first in the written text,
// ahead of those of the node's class.
constexpr const char* kCommon = R"("Id":0,"t":%,"p":{"x":0,"y":0,"z":0},"n":"","act":[],"ParentLogicId":0)";

// Builds the shared part without its braces, so that a class's own keys can be appended: Common(3)
// contains "t":3.
std::string Common(int kind) {
    std::string text = kCommon;
    text.replace(text.find('%'), 1, std::to_string(kind));
    return text;
}

}  // namespace

// A node object with only its kind gets its class's defaults, written back with every key in order.
TEST(EntityLogicDefaults, EveryKindReadsItsDefaults) {
    struct Case {
        int kind;
        std::string ownKeys;
    };
    // The keys of a class start with a comma because they follow the shared ones directly. Two
    // defaults here are not zero, empty or false: TipDuration is 2 and Index is 1.
    const Case cases[] = {
        {0, ""},
        {1, R"(,"k":"","moveDriveType":0,"de":0,"au":"","al":0,"an":"","d":0,"mde":0,"s":"","TargetPos":"",)"
            R"("Layer":0,"re":false,"TipFlip":false,"tip":"","TipDuration":2,"dey":0)"},
        {2, R"(,"icons":"","Index":1)"},
        {3, R"(,"moveDriveType":0,"de":0,"d":0,"Speed":"","SourceSize":0,"TargetSize":0,"SourcePos":"",)"
            R"("TargetPos":"","NeedShake":false)"},
        {4, R"(,"de":0,"d":0,"SourceAlpha":0,"TargetAlpha":0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto node = LevelScript::ReadNode(nlohmann::ordered_json{{"t", c.kind}});
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(engine::Json::Dump(LevelScript::WriteNode(*node)), "{" + Common(c.kind) + c.ownKeys + "}");
        // A node made in code writes the same (its kind is its class's).
        EXPECT_EQ(engine::Json::Dump(LevelScript::WriteNode(*LevelScript::CreateNode(c.kind))),
                  "{" + Common(c.kind) + c.ownKeys + "}");
    }
}

TEST(EntityLogic, RemoveActionIdTakesOneOccurrence) {
    EntityLogic node;
    // The id 4 appears twice, so the result shows that the first occurrence goes and the later one
    // keeps its place.
    node.act = {4, 7, 4, 9};
    node.RemoveActionID(4);
    EXPECT_EQ(node.act, (std::vector<int>{7, 4, 9}));
    // Removing an id that is not in the list changes nothing.
    node.RemoveActionID(5);
    EXPECT_EQ(node.act, (std::vector<int>{7, 4, 9}));
}

TEST(EntityLogic, TransformChangeStoresThePosition) {
    RoleAction node;
    node.OnTransformChange({1.5f, -2, 3});
    EXPECT_EQ(node.p, engine::Vector3(1.5f, -2, 3));
}

class EntityLogicMarker : public enginetest::EngineTest {};

TEST_F(EntityLogicMarker, DestroyRemovesTheMarkerAndToleratesNone) {
    SelectAction node;
    node.Destroy();  // no marker while playing

    engine::GameObject* marker = engine::GameObject::New("Select");
    node.trs = marker->transform();
    node.Destroy();
    // Lets a frame pass so that a destruction put off until the frame's end has taken place before
    // the handle is checked.
    Frames(1);
    EXPECT_TRUE(node.trs.IsNull());
    // The handle now refers to a destroyed object, which is a different case from the handle that
    // was never set above.
    node.Destroy();
}

namespace {

TEST(EntityLogicTimers, ADestroyedNodeTakesItsTimersWithIt) {
    // Starts from a manager without timers, since the count below must include just the two
    // registered here.
    MiniFramework::TimerManager::Init();
    MiniFramework::RoleAction node, other;
    int ticks = 0;
    auto& timers = MiniFramework::TimerManager::Ins();
    timers.RegisterTimer(1.0f, 0, MiniFramework::GllobalDelegate<>(&node, [&] { ++ticks; }), {});
    timers.RegisterTimer(1.0f, 0, MiniFramework::GllobalDelegate<>(&other, [&] { ++ticks; }), {});
    // Timers are matched by the owner given to their delegate, so the one registered for the other
    // node remains.
    node.OnDestroy();
    EXPECT_EQ(timers.Count(), 1u);
    // The callbacks hold references to this test's locals, so they should not stay registered
    // after it returns.
    MiniFramework::TimerManager::Init();
}

}  // namespace
