#pragma once
// The checks of the level lint: what a level script must hold so that the runner can play it to its
// end. A broken script does not crash the game, it just stops somewhere in the story, so these faults
// are caught before the content ships.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LevelLintRules {
public:
    struct Fault {
        std::string level;        // the level's resource index as written; empty for the whole document
        std::optional<int> node;  // the node's Id; empty for the level as a whole
        std::string message;
    };

    // How long a choice's question bubble must stay, at the least: the answers wait for the player.
    static constexpr float kQuestionSeconds = 3600;

    // Every fault of a levels document: its shape, then each level in document order.
    static std::vector<Fault> CheckDocument(std::string_view document);
    // The faults of one level object's text, read as the runner reads it.
    static std::vector<Fault> CheckLevel(const std::string& level, std::string_view script);
    // "levels.json: level 1002, node 7: message" (or without the node, or without the level).
    static std::string Describe(const Fault& fault, std::string_view file);
};
