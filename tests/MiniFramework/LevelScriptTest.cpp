/*
 * Checks how LevelScript turns JSON text into levels and nodes and back into text. ReadLevels
 * splits a levels document into one stored text per level, FindLevel picks one by index, and
 * ReadLevel parses that text into a list of EntityLogic nodes and an optional state name map;
 * WriteNodeList goes the other way. Bad input is expected to cost only the part that holds it and
 * to leave a log entry, so result checks are paired with LogCapture counts. A capture is created
 * before the call it watches.
 */
#include <gtest/gtest.h>

#include "MiniFramework/CameraFadeAction.h"
#include "MiniFramework/CameraMovementAction.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/SelectAction.h"
#include "engine/core/Debug.h"

using namespace MiniFramework;
using engine::LogCapture;
using engine::LogType;

namespace {

// Gives null when the node is of another kind, so a test can check which class the reader chose
// for a 't' value. The pointer is borrowed: the node list must outlive it.
template <class T>
const T* As(const std::shared_ptr<EntityLogic>& node) {
    return dynamic_cast<const T*>(node.get());
}

}  // namespace

// Levels are found by the JSON text of their first member, so only a plain integer matches an index.
TEST(LevelScriptDocument, FirstMemberTextDecidesTheIndex) {
    struct Case {
        const char* first;
        bool foundUnder12;
        bool warned;
    };
    const Case cases[] = {
        {"12", true, false},
        {"12.0", false, true},
        {"1.2e1", false, true},
        {"\"12\"", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        LogCapture log;
        // The first member is called 'resource' here, not 'id', which shows that position and not
        // name picks the key. For the case 12.0 the document is
        // {"levels":[{"resource":12.0,"enties":[]}]}.
        std::string doc = std::string(R"({"levels":[{"resource":)") + c.first + R"(,"enties":[]}]})";
        LevelScript::LevelTable levels = LevelScript::ReadLevels(doc);
        // The level is stored in each case, even when index 12 cannot reach it: 12.0 equals 12 as
        // a number, but its text differs, so it costs a warning and not the level.
        EXPECT_EQ(levels.Size(), 1u);
        EXPECT_EQ(LevelScript::FindLevel(levels, 12) != nullptr, c.foundUnder12);
        EXPECT_EQ(log.Count(LogType::Warning), c.warned ? 1u : 0u);
    }
}

TEST(LevelScriptDocument, KeepsWholeLevelsInOrderAndSkipsBadOnes) {
    LogCapture log;
    const char* doc = R"({"levels":[
        {"id":3,"enties":[{"Id":1,"t":0,"n":"Begin","act":[2]}],"stateName":[{"id":"cat","states":["idle"]}]},
        7,
        {},
        {"id":5,"enties":[]},
        {"id":3,"enties":[{"Id":9,"n":"Begin"}]},
        {"id":8}
    ]})";
    // Six entries go in and three come out. Entry 0 is stored as 3, entry 3 as 5 and entry 5 as 8,
    // which needs no 'enties' to be kept; entries 1, 2 and 4 are refused.
    LevelScript::LevelTable levels = LevelScript::ReadLevels(doc);

    std::vector<std::string> keys;
    for (const auto& [key, text] : levels) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"3", "5", "8"}));
    EXPECT_EQ(log.Count(LogType::Error), 3u);  // 7, {} and the second 3
    // The log names the position in the source array, counted from 0 with the refused entries
    // included, so the repeated 3 is levels[4].
    EXPECT_TRUE(log.Contains(LogType::Error, "levels[4]"));

    // The stored text is the whole level object, readable as a script; the earlier 3 was kept.
    const LevelScript::LevelSource* three = LevelScript::FindLevel(levels, 3);
    ASSERT_NE(three, nullptr);
    auto level = LevelScript::ReadLevel(*three);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->enties.size(), 1u);
    EXPECT_EQ(level->enties[0]->Id, 1);
    ASSERT_TRUE(level->stateName);
    EXPECT_EQ(level->stateName->Find("cat")->states, (std::vector<std::string>{"idle"}));
}

TEST(LevelScriptDocument, UnreadableDocumentGivesNoLevels) {
    // Covers empty text, broken JSON, a root that is not an object, 'levels' that is not an array,
    // and an object without 'levels'.
    for (const char* doc : {"", "{levels", "[]", R"({"levels":3})", "{}"}) {
        SCOPED_TRACE(doc);
        LogCapture log;
        EXPECT_EQ(LevelScript::ReadLevels(doc).Size(), 0u);
        EXPECT_GE(log.Count(LogType::Error), 1u);
    }
}

// Nesting that deep would overflow the stack of whatever walks the document; it is refused as it is read.
TEST(LevelScriptDocument, DeeplyNestedTextIsRefusedWithAClearError) {
    // The brackets balance, so depth alone is the reason for refusal and not a syntax error.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    LogCapture log;
    const std::string document = R"({"levels": [)" + deep + "]}", script = R"({"enties": )" + deep + "}";
    EXPECT_EQ(LevelScript::ReadLevels(std::string_view(document)).Size(), 0u);
    EXPECT_FALSE(LevelScript::ReadLevel(std::string_view(script)).has_value());
    EXPECT_EQ(log.Count(LogType::Error), 4u);
    EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper"));
    EXPECT_TRUE(log.Contains(LogType::Error, "the levels document is not JSON"));
}

TEST(LevelScriptLevel, ReadsEveryKeyOfANodeAndIgnoresOthers) {
    // The value 1 of 't' selects RoleAction, and that class decides which keys count. 'icons' and
    // 'Speed' are fields of SelectAction and CameraMovementAction, so here they are passed over
    // like the unknown 'extra', without losing the node.
    auto level = LevelScript::ReadLevel(R"({"enties":[
        {"Id":4,"t":1,"p":{"x":1,"y":2,"z":3},"n":"Action","act":[5,6],"ParentLogicId":2,"k":"cat",
         "moveDriveType":1,"de":0.5,"au":"door:1","al":2,"an":"walk","d":1.25,"mde":0.1,"s":"3:4",
         "TargetPos":"1:2","Layer":7,"re":true,"TipFlip":true,"tip":"10001","TipDuration":3,"dey":2,
         "icons":"not mine","Speed":"9","extra":{"a":1}}
    ]})");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->enties.size(), 1u);
    const RoleAction* role = As<RoleAction>(level->enties[0]);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->Id, 4);
    EXPECT_EQ(role->t, EntityTag::RoleAction);
    EXPECT_EQ(role->p, engine::Vector3(1, 2, 3));
    EXPECT_EQ(role->n, "Action");
    EXPECT_EQ(role->act, (std::vector<int>{5, 6}));
    EXPECT_EQ(role->ParentLogicId, 2);
    EXPECT_EQ(role->k, "cat");
    EXPECT_EQ(role->moveDriveType, MoveDriveType::SPEED_POSITION);
    EXPECT_FLOAT_EQ(role->de, 0.5f);
    EXPECT_EQ(role->au, "door:1");
    EXPECT_EQ(role->al, 2);
    EXPECT_EQ(role->an, "walk");
    EXPECT_FLOAT_EQ(role->d, 1.25f);
    EXPECT_FLOAT_EQ(role->mde, 0.1f);
    EXPECT_EQ(role->s, "3:4");
    EXPECT_EQ(role->TargetPos, "1:2");
    EXPECT_EQ(role->Layer, 7);
    EXPECT_TRUE(role->re);
    EXPECT_TRUE(role->TipFlip);
    EXPECT_EQ(role->tip, "10001");
    EXPECT_FLOAT_EQ(role->TipDuration, 3);
    EXPECT_EQ(role->dey, RoleAction::DestroyType::PARTICLE);
}

TEST(LevelScriptLevel, StateNamesPresentOrAbsent) {
    // Three entries hold two ids, so the map ends with two: the second 'cat' replaces the states
    // of the first and does not add to them.
    auto with = LevelScript::ReadLevel(R"({"stateName":[
        {"id":"cat","states":["a"]},{"id":"dog","states":["b","c"]},{"id":"cat","states":["d"]}]})");
    ASSERT_TRUE(with && with->stateName);
    EXPECT_EQ(with->stateName->Size(), 2u);
    EXPECT_EQ(with->stateName->Find("cat")->states, (std::vector<std::string>{"d"}));  // later entry wins
    EXPECT_EQ(with->stateName->Find("dog")->states, (std::vector<std::string>{"b", "c"}));

    // Absent (not empty), so the runner keeps the previous level's map.
    auto without = LevelScript::ReadLevel(R"({"enties":[]})");
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->stateName);
}

// A bad node is logged and left out; its neighbours are read.
TEST(LevelScriptLevel, BadNodesAreSkipped) {
    struct Case {
        const char* node;
        const char* logged;
    };
    // The first two have a 't' outside the known kinds, the next ones a value of the wrong type.
    // 3000000000 is a whole number but exceeds 2147483647, the largest 32-bit int, so it is
    // refused and not wrapped.
    const Case cases[] = {
        {R"({"Id":2,"t":7})", "unknown kind 7"},
        {R"({"Id":2,"t":-1})", "unknown kind -1"},
        {R"({"Id":2,"t":"1"})", "'t'"},
        {R"({"Id":2,"t":1.5})", "'t'"},
        {R"({"Id":2,"t":1,"de":"soon"})", "'de'"},
        {R"({"Id":2,"t":2,"act":[1,"x"]})", "'act[1]'"},
        {R"({"Id":2,"t":1,"re":1})", "'re'"},
        {R"({"Id":2,"t":4,"p":[1,2,3]})", "'p'"},
        {R"({"Id":2,"t":3,"p":{"x":"1"}})", "'p.x'"},
        {R"({"Id":"2"})", "'Id'"},
        {R"({"Id":2,"t":1,"Layer":3000000000})", "'Layer'"},
        {R"(5)", "not an object"},
        {R"(null)", "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        LogCapture log;
        std::string script =
            std::string(R"({"enties":[{"Id":1,"n":"Begin"},)") + c.node + R"(,{"Id":3,"t":2}]})";
        auto level = LevelScript::ReadLevel(script);
        ASSERT_TRUE(level);
        ASSERT_EQ(level->enties.size(), 2u);
        EXPECT_EQ(level->enties[0]->Id, 1);
        // The bad node leaves no gap: the node with Id 3 moves from source index 2 to result index
        // 1.
        EXPECT_NE(As<SelectAction>(level->enties[1]), nullptr);
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, "enties[1]"));
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged));
    }
}

TEST(LevelScriptLevel, UnreadableScripts) {
    struct Case {
        const char* script;
        bool read;  // an object whose parts are bad still reads, without them
    };
    // The first three have no readable root object, so nothing is returned. The others have one,
    // and a part of the wrong shape is logged and dropped while the level itself is still
    // returned.
    const Case cases[] = {
        {"", false},
        {"{\"enties\":[", false},
        {"[]", false},
        {R"({"enties":{"Id":1}})", true},
        {R"({"stateName":"cat"})", true},
        {R"({"stateName":[{"id":1}]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        LogCapture log;
        auto level = LevelScript::ReadLevel(c.script);
        EXPECT_EQ(level.has_value(), c.read);
        if (level) {
            EXPECT_TRUE(level->enties.empty());
        }
        EXPECT_GE(log.Count(LogType::Error), 1u);
    }
}

// Every field set away from its default, so a key that is not written or not read shows up.
TEST(LevelScriptWrite, NodeListReadsBackEqual) {
    auto begin = std::make_shared<EntityLogic>();
    begin->Id = 1, begin->n = "Begin", begin->act = {2}, begin->p = {0.1f, -2, 30};

    auto role = std::make_shared<RoleAction>();
    role->Id = 2, role->n = "Action", role->act = {3}, role->ParentLogicId = 1;
    role->k = "cat", role->moveDriveType = MoveDriveType::SPEED_POSITION, role->de = 0.1f,
    role->au = "door:0.5";
    role->al = 1, role->an = "CustomAction", role->d = 2.5f, role->mde = 0.25f, role->s = "3:4";
    role->TargetPos = "1.5:-2", role->Layer = 4, role->re = true, role->TipFlip = true;
    role->tip = "$Hi:0.5:1_2:1#@smile", role->TipDuration = 1.5f,
    role->dey = RoleAction::DestroyType::DEFAULT;

    auto choice = std::make_shared<SelectAction>();
    choice->Id = 3, choice->n = "Select", choice->act = {4, 5}, choice->icons = "a:10001#b:$Yes",
    choice->Index = 2;

    auto camera = std::make_shared<CameraMovementAction>();
    camera->Id = 4, camera->moveDriveType = MoveDriveType::SPEED_POSITION, camera->de = 1, camera->d = 2;
    camera->Speed = "3:4", camera->SourceSize = 5, camera->TargetSize = 6.5f, camera->SourcePos = "0:0";
    camera->TargetPos = "6:8", camera->NeedShake = true;

    auto fade = std::make_shared<CameraFadeAction>();
    fade->Id = 5, fade->n = "Fail", fade->de = 0.2f, fade->d = 0.75f, fade->SourceAlpha = 1,
    fade->TargetAlpha = 0.5f;

    std::vector<std::shared_ptr<EntityLogic>> nodes{begin, role, choice, camera, fade};
    std::string written = LevelScript::WriteNodeList(nodes);
    // rfind with start 0 can match only at the very beginning, so this is a starts-with test; it
    // fixes the line breaks and the four-space indent.
    EXPECT_EQ(written.rfind("{\n\"enties\":[\n{\n    \"Id\": 1,", 0), 0u) << written;
    EXPECT_EQ(written.substr(written.size() - 5), "}\n]\n}");
    // JSON allows no comma after the last element.
    EXPECT_EQ(written.find(",\n]"), std::string::npos);

    LogCapture log;
    auto level = LevelScript::ReadLevel(written);
    ASSERT_TRUE(level);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_FALSE(level->stateName);
    ASSERT_EQ(level->enties.size(), nodes.size());
    // Nodes are compared through their text: a value lost in reading would come back as its
    // default and change the second output.
    EXPECT_EQ(LevelScript::WriteNodeList(level->enties), written);
    EXPECT_NE(As<RoleAction>(level->enties[1]), nullptr);
    EXPECT_NE(As<SelectAction>(level->enties[2]), nullptr);
    EXPECT_NE(As<CameraMovementAction>(level->enties[3]), nullptr);
    EXPECT_NE(As<CameraFadeAction>(level->enties[4]), nullptr);
    // 0.1f has no exact binary form, so the comparison allows the few units of rounding that gtest
    // grants floats.
    EXPECT_FLOAT_EQ(As<RoleAction>(level->enties[1])->de, 0.1f);
}

TEST(LevelScriptWrite, EmptyNodeListIsAnEmptyScript) {
    std::string written = LevelScript::WriteNodeList({});
    EXPECT_EQ(written, "{\n\"enties\":[\n]\n}");
    LogCapture log;
    auto level = LevelScript::ReadLevel(written);
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->enties.empty());
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}
