/*
 * Reads levels with the game's own readers and gathers what they log, together with what the rules
 * here find, in one fault list. CheckDocument reads the outer shape first and then gives each
 * level a new LevelChecker; CheckLevel does the second step for a single level. The checkers of
 * one call append to the same vector, so faults stand in the order of the checks. Within a level
 * the Id map is filled first, because the checks of follow-ups, choices and questions look nodes
 * up in it.
 */
#include "tools/levellint/LevelLintRules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "MiniFramework/CameraFadeAction.h"
#include "MiniFramework/CameraMovementAction.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/LevelScriptText.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/SelectAction.h"
#include "data/tables/SoundTemplate.h"
#include "data/tables/StringsTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"

namespace {

using MiniFramework::EntityLogic;
using MiniFramework::EntityTag;
using MiniFramework::LevelScript;
using MiniFramework::LevelScriptText;
using MiniFramework::MoveDriveType;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What the readers log about bad data is a fault of the level; their prefixes add nothing here.
std::string WithoutPrefix(std::string message) {
    // Takes off one prefix at most: "LevelScript: unknown kind 7" becomes "unknown kind 7".
    // Neither prefix begins the other, so their order is free.
    for (std::string_view prefix : {"LevelScriptText: ", "LevelScript: "})
        if (message.starts_with(prefix)) return message.substr(prefix.size());
    return message;
}

// Holds the state of one level's check. Make a new one per level: the Id map and the list of
// choices are not emptied between calls, so a second Check would be judged against the first
// level's nodes. The fault vector belongs to the caller and must outlive the checker.
class LevelChecker {
public:
    LevelChecker(std::string level, std::vector<LevelLintRules::Fault>& faults)
        : level_(std::move(level)), faults_(faults) {}

    void Add(std::optional<int> node, std::string message) {
        faults_.push_back({level_, node, std::move(message)});
    }

    // Runs a reader and turns every warning or error it logs into a fault.
    template <class F>
    auto Logged(std::optional<int> node, F&& read) {
        engine::LogCapture capture;
        auto result = read();
        // A reader may complain and still return a usable value; both are kept, the complaint as a
        // fault and the value for further checks.
        for (const engine::LogEntry& entry : capture.Entries())
            if (entry.type != engine::LogType::Log) Add(node, WithoutPrefix(entry.message));
        return result;
    }

    void Check(std::string_view script) {
        std::optional<LevelScript::Level> level =
            Logged(std::nullopt, [&] { return LevelScript::ReadLevel(script); });
        // Without a level there are no nodes to walk; what the reader logged about it is in the
        // fault list by now.
        if (!level) return;
        // nodes_, byId_ and choices_ point into this local level, so they are good only until
        // Check returns.
        nodes_ = &level->enties;
        CheckIds();
        CheckBegin();
        for (const auto& node : level->enties) {
            CheckFollowUps(*node);
            // The casts below are unchecked: they rely on t matching the class the reader made for
            // the node.
            switch (node->t) {
                case EntityTag::RoleAction:
                    CheckRole(static_cast<const MiniFramework::RoleAction&>(*node));
                    break;
                case EntityTag::SelectAction:
                    CheckChoice(static_cast<const MiniFramework::SelectAction&>(*node));
                    break;
                case EntityTag::CameraMovementAction:
                    CheckCameraMove(static_cast<const MiniFramework::CameraMovementAction&>(*node));
                    break;
                case EntityTag::CameraFadeAction:
                    CheckFade(static_cast<const MiniFramework::CameraFadeAction&>(*node));
                    break;
                case EntityTag::None:
                    break;
            }
        }
        // Needs the complete choices_, which CheckChoice fills during the walk above.
        CheckChoiceIndices();
        CheckQuestions();
    }

private:
    // Fills byId_, which Find reads, so it must run before the other checks. A refused emplace is
    // how a repeat shows: three nodes with one Id give two faults.
    void CheckIds() {
        for (const auto& node : *nodes_) {
            if (node->Id <= 0) Add(node->Id, "the Id must be positive");
            if (!byId_.emplace(node->Id, node.get()).second)
                Add(node->Id, "another node has the same Id; the runner keeps only the later one");
        }
    }

    void CheckBegin() {
        int begins = 0;
        for (const auto& node : *nodes_) {
            if (node->n != "Begin") continue;
            // The first one in document order passes and each later one gets its own fault.
            if (++begins > 1) Add(node->Id, "a second node named \"Begin\"; a level has exactly one");
        }
        if (begins == 0) Add(std::nullopt, "no node is named \"Begin\"; the level never starts");
    }

    // Null for an Id the level does not have. Callers pass over it, since CheckFollowUps reports
    // it at the node that names it.
    const EntityLogic* Find(int id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }

    void CheckFollowUps(const EntityLogic& node) {
        for (int id : node.act)
            if (!Find(id))
                Add(node.Id, "act names node " + std::to_string(id) + ", which the level does not have");
    }

    void CheckSpeed(int id, std::string_view key, std::string_view text) {
        // A text that yields no speed is left to the reader's own messages; only a speed that was
        // read is compared with 0, as "0:0" is.
        std::optional<float> speed = Logged(id, [&] { return LevelScriptText::ParseSpeed(text); });
        if (speed && *speed <= 0)
            Add(id, std::string(key) + " " + Quoted(text) + " is no speed; the move would never end");
    }

    void CheckPosition(int id, std::string_view text) {
        // The position itself is thrown away, only the reader's complaints count. An empty text
        // means that no position is given, which is not a fault here.
        if (!text.empty()) Logged(id, [&] { return LevelScriptText::ParsePosition(text, 0); });
    }

    // The where text opens the message and tells the place, such as "answer 1". An empty id gets a
    // message of its own and is not looked up.
    void CheckText(int id, const std::string& textId, std::string_view where) {
        if (textId.empty())
            Add(id, std::string(where) + " has no text id");
        else if (!StringsTemplate::Dic().Contains(textId))
            Add(id, std::string(where) + ": the text id " + Quoted(textId) + " is not in the text table");
    }

    void CheckRole(const MiniFramework::RoleAction& node) {
        // In other modes s is not looked at, so a missing or odd speed there is no fault.
        if (node.moveDriveType == MoveDriveType::SPEED_POSITION) {
            if (node.s.empty())
                Add(node.Id, "moves in speed mode without a speed \"s\"");
            else
                CheckSpeed(node.Id, "the speed", node.s);
        }
        CheckPosition(node.Id, node.TargetPos);
        if (!node.au.empty()) {
            std::optional<LevelScriptText::Sound> sound =
                Logged(node.Id, [&] { return LevelScriptText::ParseSound(node.au); });
            // The table is asked for the key made from the text, not the text itself:
            // "no_such_sound:1" is looked up as "SFX:no_such_sound".
            if (sound && !SoundTemplate::Dic().Contains(sound->Key()))
                Add(node.Id, "the sound " + Quoted(node.au) + " has no row " + Quoted(sound->Key()) +
                                 " in the sound table");
        }
        std::vector<LevelScriptText::BubbleSegment> segments =
            Logged(node.Id, [&] { return LevelScriptText::ParseBubble(node.tip); });
        // Only segments that hold a text id need a row in the text table. Messages count from 1,
        // so in "100101#999999:1" the unknown id is in segment 2.
        for (size_t i = 0; i < segments.size(); ++i)
            if (segments[i].kind == LevelScriptText::BubbleSegment::Content::TextId)
                CheckText(node.Id, segments[i].content, "bubble segment " + std::to_string(i + 1));
    }

    void CheckChoice(const MiniFramework::SelectAction& node) {
        choices_.push_back(&node);
        std::vector<LevelScriptText::Answer> answers = LevelScriptText::ParseAnswers(node.icons);
        // "pic_c#pic_d#pic_e" beside two ids in act gives 3 answers but 2 follow-ups.
        if (answers.size() != node.act.size())
            Add(node.Id, std::to_string(answers.size()) + " answers in icons but " +
                             std::to_string(node.act.size()) + " follow-ups in act; each answer needs one");
        // An answer without a label, or with its label written out as literal text, has nothing to
        // look up.
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i].hasLabel && !answers[i].literalLabel)
                CheckText(node.Id, answers[i].label, "answer " + std::to_string(i + 1));
        // Walks act rather than the answers, so follow-ups are checked even when the two counts
        // differ.
        for (size_t i = 0; i < node.act.size(); ++i) {
            const EntityLogic* next = Find(node.act[i]);
            if (next && (next->n == "Right" || next->n == "Fail"))
                Add(node.Id, "answer " + std::to_string(i + 1) + " leads straight to the " + Quoted(next->n) +
                                 " node " + std::to_string(next->Id) + "; put a step between them");
        }
    }

    void CheckCameraMove(const MiniFramework::CameraMovementAction& node) {
        const bool moves = !node.TargetPos.empty();
        // The sizes are compared exactly, so the smallest difference counts as resizing.
        if (!moves && node.TargetSize == node.SourceSize)
            Add(node.Id,
                "neither moves (no TargetPos) nor resizes (TargetSize equals SourceSize); "
                "its follow-ups never run");
        // A node that only resizes needs neither a source position nor a speed; moves keeps those
        // rules away from it.
        if (moves && node.SourcePos.empty()) Add(node.Id, "moves to TargetPos without a SourcePos");
        if (moves && node.moveDriveType == MoveDriveType::SPEED_POSITION) {
            if (node.Speed.empty())
                Add(node.Id, "moves in speed mode without a Speed");
            else
                CheckSpeed(node.Id, "the Speed", node.Speed);
        }
        // Both texts are read whether or not the node moves, so a malformed SourcePos is found
        // even without a TargetPos.
        CheckPosition(node.Id, node.SourcePos);
        CheckPosition(node.Id, node.TargetPos);
    }

    void CheckFade(const MiniFramework::CameraFadeAction& node) {
        if (node.SourceAlpha == node.TargetAlpha)
            Add(node.Id, "fades from " + engine::NumberText::ToString(node.SourceAlpha) +
                             " to the same opacity; "
                             "its follow-ups never run");
    }

    // The play screen counts choices by Index: they run 1..number of choices, each once.
    void CheckChoiceIndices() {
        // With this many choices, each Index in 1..count and none used twice, no number can be
        // left out. Gaps therefore need no check: in a level with two choices, Index 1 twice gives
        // one fault and the absent 2 gives none.
        const int count = static_cast<int>(choices_.size());
        std::map<int, int> firstWithIndex;
        for (const MiniFramework::SelectAction* choice : choices_) {
            if (choice->Index < 1 || choice->Index > count) {
                Add(choice->Id, "the choice Index " + std::to_string(choice->Index) + " is outside 1.." +
                                    std::to_string(count) + " (the level has " + std::to_string(count) +
                                    " choices)");
                // Keeps the bad Index out of the map, so two choices that share it are each
                // reported as out of range and not as taken as well.
                continue;
            }
            // When the Index is taken, emplace leaves the map alone and hands back the earlier
            // entry, whose node the message names.
            auto [it, fresh] = firstWithIndex.emplace(choice->Index, choice->Id);
            if (!fresh)
                Add(choice->Id, "the choice Index " + std::to_string(choice->Index) + " is taken by node " +
                                    std::to_string(it->second) + " too");
        }
    }

    // A player may think over a choice for as long as they like; the question must still be there.
    void CheckQuestions() {
        // Choices reported so far, so one that several nodes offer without a question gives a
        // single fault.
        std::set<int> faulty;
        // Goes by the offering node, not by the choice: a question beside the choice in one act
        // list does not cover another list that leads to the same choice.
        for (const auto& node : *nodes_)
            for (int id : node->act) {
                const EntityLogic* choice = Find(id);
                if (!choice || choice->t != EntityTag::SelectAction || faulty.contains(id)) continue;
                const bool asked = std::any_of(node->act.begin(), node->act.end(), [&](int other) {
                    const EntityLogic* beside = Find(other);
                    if (!beside || beside->t != EntityTag::RoleAction) return false;
                    const auto& role = static_cast<const MiniFramework::RoleAction&>(*beside);
                    // Exactly 3600 is enough; 86400 passes, and 30 or an empty tip does not.
                    return !role.tip.empty() && role.TipDuration >= LevelLintRules::kQuestionSeconds;
                });
                if (asked) continue;
                faulty.insert(id);
                Add(id, "is offered without its question: node " + std::to_string(node->Id) +
                            " runs it without a bubble beside it that stays while the answers wait (a role "
                            "node in the same act list with a tip and a TipDuration of at least " +
                            engine::NumberText::ToString(LevelLintRules::kQuestionSeconds) + " s)");
            }
    }

    std::string level_;
    std::vector<LevelLintRules::Fault>& faults_;
    const std::vector<std::shared_ptr<EntityLogic>>* nodes_ = nullptr;
    std::map<int, const EntityLogic*> byId_;
    std::vector<const MiniFramework::SelectAction*> choices_;
};

}  // namespace

std::vector<LevelLintRules::Fault> LevelLintRules::CheckDocument(std::string_view document) {
    std::vector<Fault> faults;
    // Has no level name, so what the outer reader logs counts against the document as a whole.
    LevelChecker whole("", faults);
    LevelScript::LevelTable levels =
        whole.Logged(std::nullopt, [&] { return LevelScript::ReadLevels(document); });
    // Speaks up only when nothing else did; a document that could not be read has its own fault by
    // now.
    if (levels.Size() == 0 && faults.empty())
        faults.push_back({"", std::nullopt, "the document holds no level"});
    // A temporary checker per level keeps the Ids and choices of different levels apart.
    for (const auto& [key, script] : levels) LevelChecker(key, faults).Check(script.Text());
    return faults;
}

std::vector<LevelLintRules::Fault> LevelLintRules::CheckLevel(const std::string& level,
                                                              std::string_view script) {
    std::vector<Fault> faults;
    LevelChecker(level, faults).Check(script);
    return faults;
}

std::string LevelLintRules::Describe(const Fault& fault, std::string_view file) {
    std::string text(file);
    // A fault of the whole document has neither level nor node and reads "levels.json: the
    // document holds no level".
    if (!fault.level.empty()) text += ": level " + fault.level;
    if (fault.node) text += ", node " + std::to_string(*fault.node);
    return text + ": " + fault.message;
}
