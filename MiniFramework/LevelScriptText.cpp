/*
 * Parses the compact strings of level scripts: '#' separates list items, ':' the fields within an
 * item and '_' the two halves of a bubble offset. Positions and speeds share Pair, and numbers go
 * through Number, which logs a failure together with the text it came from. The parsers keep no
 * state between calls; their results own their strings, while the views used on the way point into
 * the caller's text.
 */
#include "MiniFramework/LevelScriptText.h"

#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"
#include "engine/data/TextSplit.h"

namespace MiniFramework {
namespace {

bool Number(std::string_view part, std::string_view what, std::string_view text, float& out) {
    if (engine::NumberText::TryParseFloat(part, out)) return true;
    engine::Debug::LogError("LevelScriptText: bad number \"" + std::string(part) + "\" in the " +
                            std::string(what) + " \"" + std::string(text) + "\"");
    return false;
}

std::optional<engine::Vector2> Pair(std::string_view text, float defaultY, std::string_view what) {
    // Empty text returns before any parsing, so it is not logged as a bad number.
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> parts = engine::SplitViews(text, ':');
    // y keeps defaultY unless a second part is present: with defaultY 2, "5" gives (5, 2) and
    // "5:1" gives (5, 1).
    engine::Vector2 value{0, defaultY};
    if (!Number(parts[0], what, text, value.x)) return std::nullopt;
    if (parts.size() > 1 && !Number(parts[1], what, text, value.y)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<engine::Vector2> LevelScriptText::ParsePosition(std::string_view text, float defaultY) {
    return Pair(text, defaultY, "position");
}

std::optional<float> LevelScriptText::ParseSpeed(std::string_view text) {
    std::optional<engine::Vector2> speed = Pair(text, 0, "speed");
    if (!speed) return std::nullopt;
    // "3:4" gives 5. The length has no sign, so "-3" gives 3.
    return speed->Magnitude();
}

std::optional<LevelScriptText::Sound> LevelScriptText::ParseSound(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> parts = engine::SplitViews(text, ':');
    Sound sound{std::string(parts[0])};
    if (parts.size() > 1 && !Number(parts[1], "sound", text, sound.delay)) return std::nullopt;
    return sound;
}

std::vector<LevelScriptText::Answer> LevelScriptText::ParseAnswers(std::string_view icons) {
    std::vector<Answer> answers;
    if (icons.empty()) return answers;
    for (std::string_view item : engine::SplitViews(icons, '#')) {
        std::vector<std::string_view> parts = engine::SplitViews(item, ':');
        // Added before any field is looked at, so an answer's index equals that of its item in the
        // text.
        Answer& answer = answers.emplace_back();
        answer.picture = parts[0];
        if (parts.size() < 2) continue;
        answer.hasLabel = true;
        std::string_view label = parts[1];
        size_t dollar = label.find('$');
        answer.literalLabel = dollar != std::string_view::npos;
        if (answer.literalLabel) {
            label.remove_prefix(dollar + 1);
            // The label "a$b$c" yields "b". Without a second '$', find returns npos and substr
            // keeps the whole rest, so "$b" yields "b" too.
            label = label.substr(0, label.find('$'));
        }
        answer.label = label;
    }
    return answers;
}

std::vector<LevelScriptText::BubbleSegment> LevelScriptText::ParseBubble(std::string_view tip) {
    std::vector<BubbleSegment> segments;
    if (tip.empty()) return segments;
    // Declared outside the loop so that a delay carries over: "a:2#b#c:1" gives 2, 2 and 1. After
    // a malformed delay the previous one stays in force.
    float delay = 0;
    for (std::string_view item : engine::SplitViews(tip, '#')) {
        std::vector<std::string_view> parts = engine::SplitViews(item, ':');
        BubbleSegment& segment = segments.emplace_back();
        std::string_view content = parts[0];
        if (!content.empty() && (content[0] == '@' || content[0] == '$')) {
            segment.kind =
                content[0] == '@' ? BubbleSegment::Content::Emoji : BubbleSegment::Content::Literal;
            content.remove_prefix(1);
        }
        segment.content = content;

        float given = 0;
        if (parts.size() > 1 && !parts[1].empty() && Number(parts[1], "bubble delay", item, given))
            delay = given;
        segment.delay = delay;

        if (parts.size() > 2 && !parts[2].empty()) {
            std::vector<std::string_view> xy = engine::SplitViews(parts[2], '_');
            // Filled locally and stored only when both numbers parse, so "10_abc" leaves the
            // segment without an offset rather than with half of one.
            engine::Vector2 offset;
            if (xy.size() < 2) {
                engine::Debug::LogError("LevelScriptText: the bubble offset \"" + std::string(parts[2]) +
                                        "\" needs two numbers joined by '_'");
            } else if (Number(xy[0], "bubble offset", item, offset.x) &&
                       Number(xy[1], "bubble offset", item, offset.y)) {
                segment.offset = offset;
            }
        }
        segment.mirror = parts.size() > 3 && parts[3] == "1";
    }
    return segments;
}

}  // namespace MiniFramework
