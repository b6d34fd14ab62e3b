#pragma once
// The level-script document "Map/levels" and the node list of one level: reading into typed nodes,
// and writing a node list back in the editor's layout.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MiniFramework/EntityLogic.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/OrderedMap.h"

namespace MiniFramework {

class LevelScript {
public:
    // The engine text asset holding every level's script.
    static constexpr std::string_view LevelsAssetPath = "Map/levels";
    // The animator states a revive may have to restore for one actor, in the order they are tried.
    struct StateName {
        std::string id;
        std::vector<std::string> states;
    };

    struct Level {
        std::vector<std::shared_ptr<EntityLogic>> enties;  // in document order, bad nodes left out
        // By actor key; empty optional when the level has no stateName (the runner keeps the last one).
        std::optional<engine::OrderedMap<std::string, StateName>> stateName;
    };

    // One level object of the document, kept parsed: a level loads from it without a text round trip.
    class LevelSource {
    public:
        explicit LevelSource(nlohmann::ordered_json json)
            : json_(std::make_shared<const nlohmann::ordered_json>(std::move(json))) {}
        const nlohmann::ordered_json& Json() const { return *json_; }
        // The level object as JSON text.
        std::string Text() const;

    private:
        std::shared_ptr<const nlohmann::ordered_json> json_;
    };

    using LevelTable = engine::OrderedMap<std::string, LevelSource>;

    // The levels document: for each level object, the JSON text of its first member (an integer
    // gives its digits, so 12.0 is not 12) to the whole object. Bad levels are logged and left out;
    // a repeated first member keeps the earlier level.
    static LevelTable ReadLevels(std::string_view document);
    // The level of a resource index, or null.
    static const LevelSource* FindLevel(const LevelTable& levels, int resourceIndex);

    // One level object (or the editor's node list). Empty optional (logged) when the text is not a
    // JSON object; bad nodes and state entries are logged and left out.
    static std::optional<Level> ReadLevel(std::string_view script);
    static std::optional<Level> ReadLevel(const LevelSource& source) {
        return ReadParsedLevel(source.Json());
    }
    static std::optional<Level> ReadParsedLevel(const nlohmann::ordered_json& root);

    // A node of its kind's class: defaults first, then every key present. Null (logged) for a kind
    // outside EntityMapping or a key of the wrong type.
    static std::shared_ptr<EntityLogic> ReadNode(const nlohmann::ordered_json& json);
    // A node with its class's defaults, or null when the kind number is not mapped.
    static std::shared_ptr<EntityLogic> CreateNode(int kind);

    static nlohmann::ordered_json WriteNode(const EntityLogic& node);
    // {"enties":[...]} with each node in the engine's indented form, as the editor writes it for a
    // test play; no stateName. Null entries are left out.
    static std::string WriteNodeList(const std::vector<std::shared_ptr<EntityLogic>>& nodes);

private:
    static std::shared_ptr<EntityLogic> ReadNode(const nlohmann::ordered_json& json, std::string_view where);
};

ENGINE_JSON_RECORD(LevelScript::StateName, id, states)

}  // namespace MiniFramework
