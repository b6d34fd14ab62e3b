#pragma once
// The small text syntaxes inside level-script strings. Numbers use '.' as the decimal point. A number
// that does not parse is logged and the value (or, in a bubble, that part) is dropped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace MiniFramework {

class LevelScriptText {
public:
    // "name" or "name:delay".
    struct Sound {
        std::string name;
        float delay = 0;
        std::string Key() const { return "SFX:" + name; }  // its key in the sound table
    };

    // "picture" or "picture:label"; a label holding '$' is literal text, any other a text id.
    struct Answer {
        std::string picture;
        bool hasLabel = false;
        bool literalLabel = false;
        std::string label;  // the text id, or the literal text between the first '$' and the next
        std::string PicturePath() const { return "UI/Texture/" + picture; }
    };

    // One bubble segment "content[:delay[:x_y[:1]]]".
    struct BubbleSegment {
        enum class Content {
            TextId,   // shown in the player's language
            Literal,  // "$text": shown unchanged
            Emoji,    // "@name": the picture EmojiPath()
        };
        Content kind = Content::TextId;
        std::string content;  // without its '$' or '@'
        float delay = 0;      // a segment without one keeps the previous segment's (0 for the first)
        std::optional<engine::Vector2> offset;  // from the actor; the bubble keeps it for later segments
        bool mirror = false;
        std::string EmojiPath() const { return "UI/Emoji/" + content; }
    };

    // "x:y", x first; without a y, defaultY. Parts after the second are ignored. Empty optional for an
    // empty text (no position) or a malformed one (logged).
    static std::optional<engine::Vector2> ParsePosition(std::string_view text, float defaultY);
    // The length of the vector "x:y" (y defaulting to 0); empty optional as for positions.
    static std::optional<float> ParseSpeed(std::string_view text);
    // Empty optional for no sound (empty text) or a malformed delay (logged).
    static std::optional<Sound> ParseSound(std::string_view text);
    // The answers of a choice, split on '#'; answer i is followed by act[i], so none are dropped.
    static std::vector<Answer> ParseAnswers(std::string_view icons);
    // The segments of a speech bubble, split on '#'; empty parts count as absent.
    static std::vector<BubbleSegment> ParseBubble(std::string_view tip);
};

}  // namespace MiniFramework
