/*
 * Tests the level lint with one well-formed level and small edits of it. GoodLevel supplies the
 * JSON, Node finds the node to edit, Check runs the rules on the dumped text and Lines makes
 * faults comparable as text. The table test edits a fresh copy per case and expects exactly one
 * fault, so the base level must have none and an edit must break a single rule. The last two tests
 * take the whole-document entry point, where the order and the repeats of levels count too.
 */
#include "tools/levellint/LevelLintRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Fault = LevelLintRules::Fault;

// A level that plays to its end: entry, a walk in speed mode with a sound and a bubble, a camera move,
// a fade, two choices with a right and a wrong way each, each asked by a bubble that waits with the
// answers, and the end.
Json GoodLevel() {
    // The cases below lean on these ids: choice 5 has Index 1 and is asked by node 20, choice 10
    // has Index 2 and is asked by node 21. A change to an id, an act list or an Index here can
    // upset several cases at once.
    return Json::parse(R"({"lv": 9001, "enties": [
        {"Id": 1, "t": 0, "n": "Begin", "act": [2]},
        {"Id": 2, "t": 1, "n": "Action", "act": [3], "k": "Hero", "moveDriveType": 1, "s": "2:0",
         "TargetPos": "1:2", "au": "right:0.5", "tip": "100101:0.5#$Hello#@smile"},
        {"Id": 3, "t": 3, "n": "CameraMovement", "act": [4], "SourcePos": "0:0", "TargetPos": "3:4", "d": 1,
         "SourceSize": 18, "TargetSize": 18},
        {"Id": 4, "t": 4, "n": "CameraFade", "act": [20, 5], "d": 1, "SourceAlpha": 0, "TargetAlpha": 1},
        {"Id": 20, "t": 1, "n": "Action", "k": "Hero", "tip": "100102", "TipDuration": 86400},
        {"Id": 5, "t": 2, "n": "Select", "act": [6, 7], "icons": "pic_a:100102#pic_b:$Not me$", "Index": 1},
        {"Id": 6, "t": 1, "n": "Action", "act": [8, 10, 21], "k": "Hero", "d": 0.5},
        {"Id": 21, "t": 1, "n": "Action", "k": "Hero", "tip": "@ask:0:1_7", "TipDuration": 3600},
        {"Id": 7, "t": 1, "n": "Action", "act": [9], "k": "Hero", "d": 0.5},
        {"Id": 8, "t": 0, "n": "Right"},
        {"Id": 9, "t": 0, "n": "Fail"},
        {"Id": 10, "t": 2, "n": "Select", "act": [11, 7], "icons": "pic_c#pic_d", "Index": 2},
        {"Id": 11, "t": 3, "n": "CameraMovement", "act": [8, 12], "d": 1, "SourceSize": 18, "TargetSize": 12},
        {"Id": 12, "t": 0, "n": "End"}
    ]})");
}

// Returns a reference into the level, so an assignment through it edits the document in place.
Json& Node(Json& level, int id) {
    for (Json& node : level["enties"])
        if (node["Id"] == id) return node;
    // A wrong id in a case ends the test with this text instead of passing as an edit that broke
    // nothing.
    throw std::logic_error("no node " + std::to_string(id));
}

// The level's name is handed in beside the text, so faults carry "9001" whatever the lv in the
// JSON says.
std::vector<Fault> Check(const Json& level) {
    return LevelLintRules::CheckLevel("9001", level.dump());
}

std::string Lines(const std::vector<Fault>& faults) {
    std::string text;
    for (const Fault& f : faults) text += LevelLintRules::Describe(f, "levels.json") + "\n";
    return text;
}

// Compares the described faults, not their count, so a failure prints what was found.
TEST(LevelLintRules, AGoodLevelHasNoFault) {
    EXPECT_EQ(Lines(Check(GoodLevel())), "");
}

TEST(LevelLintRules, EachBrokenRuleIsOneFaultAtItsNode) {
    struct Case {
        const char* rule;
        std::function<void(Json&)> breakIt;
        std::optional<int> node;
        const char* says;
    };
    // A fault can land on another node than the edited one: a TipDuration of 30 on node 21 is
    // reported at choice 10, whose question it is.
    const Case cases[] = {
        {"no Begin", [](Json& l) { Node(l, 1)["n"] = "Start"; }, std::nullopt, "\"Begin\""},
        {"two Begins", [](Json& l) { Node(l, 6)["n"] = "Begin"; }, 6, "second node named \"Begin\""},
        {"act names no node",
         [](Json& l) {
             // The braces make the JSON array [3, 42]; node 3 exists, so 42 alone is at fault.
             Node(l, 2)["act"] = {3, 42};
         },
         2, "node 42"},
        {"answer straight to Right", [](Json& l) { Node(l, 5)["act"][0] = 8; }, 5, "answer 1 leads straight"},
        {"answer straight to Fail", [](Json& l) { Node(l, 10)["act"][1] = 9; }, 10,
         "answer 2 leads straight"},
        {"camera node that does nothing", [](Json& l) { Node(l, 3)["TargetPos"] = ""; }, 3, "neither moves"},
        {"camera move without source", [](Json& l) { Node(l, 3).erase("SourcePos"); }, 3,
         "without a SourcePos"},
        {"camera speed mode without Speed", [](Json& l) { Node(l, 3)["moveDriveType"] = 1; }, 3,
         "without a Speed"},
        {"camera speed of length 0",
         [](Json& l) {
             // Speed is looked at only in speed mode, so the case sets both; "0:0" can be read,
             // but its length is 0.
             Node(l, 3)["moveDriveType"] = 1;
             Node(l, 3)["Speed"] = "0:0";
         },
         3, "no speed"},
        {"fade to the same opacity", [](Json& l) { Node(l, 4)["TargetAlpha"] = 0; }, 4, "same opacity"},
        {"role speed mode without s", [](Json& l) { Node(l, 2).erase("s"); }, 2, "without a speed \"s\""},
        {"choice Index beyond the count", [](Json& l) { Node(l, 10)["Index"] = 3; }, 10, "outside 1..2"},
        {"choice Index twice", [](Json& l) { Node(l, 10)["Index"] = 1; }, 10, "taken by node 5"},
        {"sound not in the table", [](Json& l) { Node(l, 2)["au"] = "no_such_sound:1"; }, 2,
         "\"SFX:no_such_sound\""},
        {"bubble text id not in the table", [](Json& l) { Node(l, 2)["tip"] = "100101#999999:1"; }, 2,
         "bubble segment 2: the text id \"999999\""},
        {"bubble segment without text", [](Json& l) { Node(l, 2)["tip"] = ":1"; }, 2, "has no text id"},
        {"answer label not in the table", [](Json& l) { Node(l, 5)["icons"] = "pic_a:999999#pic_b"; }, 5,
         "answer 1: the text id \"999999\""},
        {"fewer follow-ups than answers", [](Json& l) { Node(l, 10)["icons"] = "pic_c#pic_d#pic_e"; }, 10,
         "3 answers in icons but 2 follow-ups"},
        {"bad number in a position", [](Json& l) { Node(l, 3)["TargetPos"] = "3:x"; }, 3, "bad number \"x\""},
        {"repeated Id", [](Json& l) { l["enties"].push_back(Node(l, 12)); }, 12, "same Id"},
        {"choice without a question", [](Json& l) { Node(l, 4)["act"] = {5}; }, 5,
         "is offered without its question: node 4"},
        {"question bubble gone while the answers wait", [](Json& l) { Node(l, 21)["TipDuration"] = 30; }, 10,
         "TipDuration of at least 3600 s"},
        {"question beside the choice is no bubble", [](Json& l) { Node(l, 20)["tip"] = ""; }, 5,
         "without its question"},
        {"unknown kind",
         [](Json& l) {
             // The reader itself complains about the kind while it reads the level, before nodes
             // are checked one by one, so the fault names no node.
             l["enties"].push_back({{"Id", 13}, {"t", 7}});
         },
         std::nullopt, "unknown kind 7"},
    };
    for (const Case& c : cases) {
        Json level = GoodLevel();
        c.breakIt(level);
        std::vector<Fault> faults = Check(level);
        // ASSERT rather than EXPECT, since the lines below read faults[0], which an empty list
        // does not have.
        ASSERT_EQ(faults.size(), 1u) << c.rule << ":\n" << Lines(faults);
        EXPECT_EQ(faults[0].level, "9001") << c.rule;
        EXPECT_EQ(faults[0].node, c.node) << c.rule;
        EXPECT_NE(faults[0].message.find(c.says), std::string::npos) << c.rule << ": " << faults[0].message;
    }
}

TEST(LevelLintRules, TheDocumentIsCheckedWholeAndLevelByLevel) {
    Json broken = GoodLevel();
    // A number of its own keeps this level from counting as a repeat of 9001.
    broken["lv"] = 9002;
    Node(broken, 4)["TargetAlpha"] = 0;
    Json document = {{"levels", {GoodLevel(), broken, GoodLevel()}}};
    // Faults of the document's shape come first, though the repeat at levels[2] (counted from 0)
    // stands after level 9002 in the list.
    EXPECT_EQ(
        Lines(LevelLintRules::CheckDocument(document.dump())),
        "levels.json: levels[2] repeats the level 9001; the earlier one is kept\n"
        "levels.json: level 9002, node 4: fades from 0 to the same opacity; its follow-ups never run\n");
}

TEST(LevelLintRules, ADocumentWithoutLevelsIsAFault) {
    // An empty text, a number where the list belongs, and a list without levels.
    for (const char* document : {"", "{\"levels\": 3}", "{\"levels\": []}"}) {
        std::vector<Fault> faults = LevelLintRules::CheckDocument(document);
        EXPECT_FALSE(faults.empty()) << document;
        // No single level can be blamed, so the level stays empty in each fault.
        for (const Fault& f : faults) EXPECT_EQ(f.level, "") << document << ": " << f.message;
    }
}

}  // namespace
