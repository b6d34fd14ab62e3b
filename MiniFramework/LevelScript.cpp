/*
 * Turns level-script JSON into typed nodes and back. ReadLevels cuts the whole document into a
 * table keyed by the text of each level's first member; FindLevel looks a resource index up there,
 * and ReadParsedLevel builds the level from the entry found or from text that ReadLevel has
 * parsed. It makes each node through ReadNode, where CreateNode picks the class by kind and the
 * node's own ReadJson fills it. A bad element is logged and skipped, so one broken node or level
 * does not stop the rest.
 */
#include "MiniFramework/LevelScript.h"

#include "MiniFramework/Def.h"

#include "MiniFramework/CameraFadeAction.h"
#include "MiniFramework/CameraMovementAction.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/SelectAction.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "engine/data/NumberText.h"

namespace MiniFramework {
namespace {

using engine::Debug;
using JsonValue = nlohmann::ordered_json;

// Strips the leading dot, so the path ".id" reads as 'id' before the message; an empty path leaves
// the message alone.
std::string Describe(const engine::JsonError& error) {
    std::string path = error.path;
    if (!path.empty() && path[0] == '.') path.erase(0, 1);
    return (path.empty() ? std::string() : "'" + path + "' ") + error.message;
}

std::string Indexed(std::string_view name, size_t index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

}  // namespace

LevelScript::LevelTable LevelScript::ReadLevels(std::string_view document) {
    LevelTable levels;
    JsonValue root;
    if (!engine::Json::Parse(document, root)) {
        Debug::LogError("LevelScript: the levels document is not JSON; no level can load");
        return levels;
    }
    // The lookup runs only on an object, and the condition below repeats that test first, so list
    // is dereferenced only when it points at a real member.
    auto list = root.is_object() ? root.find("levels") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        Debug::LogError("LevelScript: the levels document has no \"levels\" array; no level can load");
        return levels;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        JsonValue& level = (*list)[i];
        std::string where = Indexed("levels", i);
        if (!level.is_object() || level.empty()) {
            Debug::LogError("LevelScript: " + where + " is not a level object; skipped");
            continue;
        }
        // ordered_json keeps members in document order, so begin() is the first member as written;
        // a sorted JSON type would give the alphabetically first name instead.
        const JsonValue& first = level.begin().value();
        // The index is matched as text, so only a plain integer can ever be found.
        std::string key = first.dump();
        // Only a warning: the level still enters the table. The string "12" dumps with its quotes
        // and 12.0 with its fraction, so neither equals the plain 12 that FindLevel looks for.
        if (!first.is_number_integer())
            Debug::LogWarning("LevelScript: " + where + " is keyed " + key +
                              ", not a plain integer; no resource index finds it");
        if (levels.Find(key)) {
            Debug::LogError("LevelScript: " + where + " repeats the level " + key +
                            "; the earlier one is kept");
            continue;
        }
        // Moved, not copied: the document is parsed once and each level keeps its own part of it.
        levels.Add(key, LevelSource(std::move(level)));
    }
    return levels;
}

std::string LevelScript::LevelSource::Text() const {
    return engine::Json::Dump(*json_);
}

const LevelScript::LevelSource* LevelScript::FindLevel(const LevelTable& levels, int resourceIndex) {
    return levels.Find(engine::NumberText::ToString(resourceIndex));
}

std::optional<LevelScript::Level> LevelScript::ReadLevel(std::string_view script) {
    JsonValue root;
    if (!engine::Json::Parse(script, root)) {
        Debug::LogError("LevelScript: a level script is not JSON");
        return std::nullopt;
    }
    return ReadParsedLevel(root);
}

std::optional<LevelScript::Level> LevelScript::ReadParsedLevel(const nlohmann::ordered_json& root) {
    if (!root.is_object()) {
        Debug::LogError("LevelScript: a level script is not a JSON object");
        return std::nullopt;
    }

    Level level;
    if (auto states = root.find("stateName"); states != root.end()) {
        if (!states->is_array()) {
            Debug::LogError("LevelScript: \"stateName\" is not an array; ignored");
        } else {
            // From here on the optional holds a map, even if every entry turns out bad; that
            // differs from a level without the key.
            auto& byActor = level.stateName.emplace();
            for (size_t i = 0; i < states->size(); ++i) {
                StateName entry;
                engine::JsonError error;
                if (!engine::JsonCodec<StateName>::Read((*states)[i], entry, error)) {
                    Debug::LogError("LevelScript: " + Indexed("stateName", i) + " " + Describe(error) +
                                    "; skipped");
                    continue;
                }
                // A later entry for the same actor wins.
                byActor[entry.id] = std::move(entry);
            }
        }
    }

    auto nodes = root.find("enties");
    // A missing node list is no error: the level is returned with the state names read so far.
    if (nodes == root.end()) return level;
    if (!nodes->is_array()) {
        Debug::LogError("LevelScript: \"enties\" is not an array; the level has no nodes");
        return level;
    }
    for (size_t i = 0; i < nodes->size(); ++i) {
        // ReadNode has already logged the reason when it returns null. Later nodes then move up,
        // so a position in enties can be lower than the document index shown in the log.
        if (auto node = ReadNode((*nodes)[i], Indexed("enties", i))) level.enties.push_back(std::move(node));
    }
    return level;
}

std::shared_ptr<EntityLogic> LevelScript::ReadNode(const nlohmann::ordered_json& json) {
    return ReadNode(json, "node");
}

std::shared_ptr<EntityLogic> LevelScript::ReadNode(const nlohmann::ordered_json& json,
                                                   std::string_view where) {
    std::string context = "LevelScript: " + std::string(where);
    if (!json.is_object()) {
        Debug::LogError(context + " is not an object; skipped");
        return nullptr;
    }
    // A node without "t" counts as kind 0; the mapping in CreateNode decides whether that kind
    // exists.
    int kind = 0;
    if (auto tag = json.find("t"); tag != json.end()) {
        engine::JsonError error;
        if (!engine::JsonCodec<int>::Read(*tag, kind, error)) {
            Debug::LogError(context + " 't' " + error.message + "; skipped");
            return nullptr;
        }
    }
    std::shared_ptr<EntityLogic> node = CreateNode(kind);
    if (!node) {
        Debug::LogError(context + " has the unknown kind " + std::to_string(kind) + "; skipped");
        return nullptr;
    }
    engine::JsonError error;
    // The node already holds its class's defaults here. A failure drops the whole node, so a
    // half-filled one never reaches the level.
    if (!node->ReadJson(json, error)) {
        Debug::LogError(context + " (Id " + std::to_string(node->Id) + ") " + Describe(error) + "; skipped");
        return nullptr;
    }
    return node;
}

std::shared_ptr<EntityLogic> LevelScript::CreateNode(int kind) {
    const std::string* name = Def::EntityMapping().Find(kind);
    if (!name) return nullptr;
    if (*name == "RoleAction") return std::make_shared<RoleAction>();
    if (*name == "SelectAction") return std::make_shared<SelectAction>();
    if (*name == "CameraMovementAction") return std::make_shared<CameraMovementAction>();
    if (*name == "CameraFadeAction") return std::make_shared<CameraFadeAction>();
    // A mapped kind whose name is not tested above becomes a plain EntityLogic; only an unmapped
    // number gives null. A new action class needs its own test here, or its nodes load as the base
    // class.
    return std::make_shared<EntityLogic>();
}

nlohmann::ordered_json LevelScript::WriteNode(const EntityLogic& node) {
    JsonValue json;
    node.WriteJson(json);
    return json;
}

std::string LevelScript::WriteNodeList(const std::vector<std::shared_ptr<EntityLogic>>& nodes) {
    std::string text = "{\n\"enties\":[\n";
    for (const auto& node : nodes) {
        // Skipping null before the comma keeps the separators right: each written node brings
        // exactly one, and the last is removed below.
        if (!node) continue;
        text += engine::Json::Dump(WriteNode(*node), true);
        text += ',';
    }
    // Drops the last ',' (or, for no nodes, the newline after '[').
    text.pop_back();
    text += "\n]\n}";
    return text;
}

}  // namespace MiniFramework
