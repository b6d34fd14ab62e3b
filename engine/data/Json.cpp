/*
 * Turns JSON values into text and text into JSON values, and logs what could not be read. Writing
 * is a recursive walk that appends to one string and leaves numbers to NumberText, so their form
 * does not depend on the JSON library. Reading feeds the library's parser events to a builder that
 * limits nesting, and hands the document over just when all of it was accepted. The functions in
 * detail serve the record codecs: they carry floats across, including those JSON cannot express,
 * and phrase type errors for LogReadError.
 */
#include "engine/data/Json.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"

namespace engine {
namespace {

using JsonValue = nlohmann::ordered_json;

// The article is part of the text because it completes a sentence: "expects a number, got a
// string".
const char* KindName(const JsonValue& json) {
    switch (json.type()) {
        case JsonValue::value_t::null:
            return "null";
        case JsonValue::value_t::boolean:
            return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
        case JsonValue::value_t::number_float:
            return "a number";
        case JsonValue::value_t::string:
            return "a string";
        case JsonValue::value_t::array:
            return "an array";
        case JsonValue::value_t::object:
            return "an object";
        default:
            return "nothing";
    }
}

// Dumping a string value adds the quotes and escapes as well, so member names go through here too.
void AppendString(std::string& out, const JsonValue& text) {
    // Bad UTF-8 in a stored string becomes U+FFFD rather than failing the whole save.
    out += text.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

// Starts a new line with four spaces for each level, so depth 2 gives eight. Compact text gets
// nothing, not even the line break.
void AppendIndent(std::string& out, bool pretty, int depth) {
    if (!pretty) return;
    out += '\n';
    out.append(static_cast<size_t>(depth) * 4, ' ');
}

// The depth is that of the value itself; its items are indented one level further and its closing
// bracket lines up with it. Each level of nesting is one more call, and there is no limit here:
// parsed documents are bounded by kMaxDepth, those built in code are as deep as they were made.
void AppendValue(std::string& out, const JsonValue& json, bool pretty, int depth) {
    switch (json.type()) {
        case JsonValue::value_t::boolean:
            out += json.get<bool>() ? "true" : "false";
            break;
        case JsonValue::value_t::number_integer:
            out += std::to_string(json.get<std::int64_t>());
            break;
        case JsonValue::value_t::number_unsigned:
            out += std::to_string(json.get<std::uint64_t>());
            break;
        case JsonValue::value_t::number_float: {
            double d = json.get<double>();
            // JSON has no form for NaN or infinity, so a raw one becomes null. Those written by
            // JsonWriteFloating arrive here as strings and keep their meaning.
            out += std::isfinite(d) ? NumberText::ToString(d) : "null";
            break;
        }
        case JsonValue::value_t::string:
            AppendString(out, json);
            break;
        case JsonValue::value_t::array: {
            // An empty array stays on one line even in pretty text; objects do the same below.
            if (json.empty()) {
                out += "[]";
                break;
            }
            out += '[';
            bool first = true;
            for (const JsonValue& item : json) {
                if (!first) out += ',';
                first = false;
                AppendIndent(out, pretty, depth + 1);
                AppendValue(out, item, pretty, depth + 1);
            }
            AppendIndent(out, pretty, depth);
            out += ']';
            break;
        }
        case JsonValue::value_t::object: {
            if (json.empty()) {
                out += "{}";
                break;
            }
            out += '{';
            bool first = true;
            // Members come out in the order they were added, because the ordered kind of document
            // keeps it.
            for (const auto& [key, item] : json.items()) {
                if (!first) out += ',';
                first = false;
                AppendIndent(out, pretty, depth + 1);
                AppendString(out, JsonValue(key));
                out += pretty ? ": " : ":";
                AppendValue(out, item, pretty, depth + 1);
            }
            AppendIndent(out, pretty, depth);
            out += '}';
            break;
        }
        default:
            out += "null";
            break;
    }
}

// Builds the document from the parser's events as nlohmann's own reader does, and stops the parse as
// soon as arrays and objects nest deeper than the limit, before anything deeper is built.
template <class JsonT>
class DepthLimitedBuilder {
public:
    using Integer = typename JsonT::number_integer_t;
    using Unsigned = typename JsonT::number_unsigned_t;
    using Float = typename JsonT::number_float_t;
    using String = typename JsonT::string_t;
    using Binary = typename JsonT::binary_t;

    DepthLimitedBuilder(JsonT& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    // Each event answers whether parsing may go on; false makes the parser stop at once.
    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool value) { return Put(value) != nullptr; }
    bool number_integer(Integer value) { return Put(value) != nullptr; }
    bool number_unsigned(Unsigned value) { return Put(value) != nullptr; }
    bool number_float(Float value, const String&) { return Put(value) != nullptr; }
    bool string(String& value) { return Put(std::move(value)) != nullptr; }
    bool binary(Binary& value) { return Put(JsonT::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return Open(JsonT::value_t::object); }
    bool start_array(std::size_t) { return Open(JsonT::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(String& name) {
        // Finds or creates the member and remembers where its value goes. A repeated name finds
        // the same member, so {"a":1,"a":2} ends with a as 2.
        member_ = &(*open_.back())[std::move(name)];
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        // Noted instead of thrown, so bad text comes back to ParseLimited as a plain false.
        syntaxError_ = true;
        return false;
    }

    bool TooDeep() const { return tooDeep_; }
    bool SyntaxError() const { return syntaxError_; }

private:
    // Places a value where the document is at: the root, the next item of an array or the member whose
    // key came last. Null only when there is nowhere to put it.
    template <class V>
    JsonT* Put(V&& value) {
        if (open_.empty()) {
            root_ = JsonT(std::forward<V>(value));
            return &root_;
        }
        JsonT& top = *open_.back();
        if (top.is_array()) {
            top.emplace_back(std::forward<V>(value));
            return &top.back();
        }
        if (!member_) return nullptr;
        *member_ = JsonT(std::forward<V>(value));
        JsonT* placed = member_;
        // Cleared once used, so a second value without a key of its own is refused instead of
        // replacing the first.
        member_ = nullptr;
        return placed;
    }
    bool Open(typename JsonT::value_t kind) {
        // Checked before the container is made. With a limit of 512 the 512th level still finds
        // 511 open and is accepted; the 513th finds 512 and stops the parse.
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        // Given just a kind, the library makes an empty array or object, which the following
        // events fill in place.
        JsonT* made = Put(kind);
        if (!made) return false;
        open_.push_back(made);
        return true;
    }
    bool Close() {
        if (open_.empty()) return false;
        open_.pop_back();
        return true;
    }

    JsonT& root_;
    int maxDepth_;
    // Containers still open, outermost first. The pointers stay valid because just the innermost
    // one grows; the one around it gets no new item until that is closed.
    std::vector<JsonT*> open_;
    JsonT* member_ = nullptr;
    bool tooDeep_ = false;
    bool syntaxError_ = false;
};

template <class JsonT>
bool ParseLimited(std::string_view text, JsonT& out) {
    // Built apart from the result, so a text that fails halfway leaves the caller's document as it
    // was.
    JsonT json;
    DepthLimitedBuilder<JsonT> builder(json, Json::kMaxDepth);
    bool ok = JsonT::sax_parse(text.begin(), text.end(), &builder);
    if (ok && !builder.TooDeep() && !builder.SyntaxError()) {
        out = std::move(json);
        return true;
    }
    // Just the start of the text goes in the log: one of 80 bytes shows its first 60 and then
    // three dots.
    std::string head(text.substr(0, 60));
    head = "\"" + head + (text.size() > 60 ? "...\"" : "\"");
    if (builder.TooDeep())
        Debug::LogError("Json: nested deeper than " + std::to_string(Json::kMaxDepth) + " levels: " + head);
    else
        Debug::LogError("Json: not valid JSON: " + head);
    return false;
}

}  // namespace

namespace detail {

// Always returns false, so a reader can report the error and fail in one statement. The path is
// left for the caller to fill in.
bool JsonTypeError(JsonError& error, std::string_view expected, const JsonValue& got) {
    error.message = "expects " + std::string(expected) + ", got " + KindName(got);
    return false;
}

void JsonWriteFloating(JsonValue& json, double value, bool isFloat) {
    // JSON has no NaN or infinity; they go as the runtime's text for them and read back from it.
    if (!std::isfinite(value)) {
        json = NumberText::ToString(value);
        return;
    }
    if (isFloat) {
        // The double nearest the float's shortest text prints as that same text.
        std::string text = NumberText::ToString(static_cast<float>(value));
        // Starts as the plain value, which stays in use if the text cannot be parsed.
        double nearest = value;
        std::from_chars(text.data(), text.data() + text.size(), nearest);
        value = nearest;
    }
    json = value;
}

// Accepts any JSON number, whole ones too. Of the strings just the three below count, so "1.5" in
// quotes is a type error.
bool JsonReadFloating(const JsonValue& json, double& out, JsonError& error) {
    if (json.is_number()) {
        out = json.get<double>();
        return true;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "NaN" || text == "Infinity" || text == "-Infinity")
            return NumberText::TryParseDouble(text, out);
    }
    return JsonTypeError(error, "a number", json);
}

}  // namespace detail

std::string Json::Dump(const nlohmann::ordered_json& json, bool pretty) {
    std::string out;
    AppendValue(out, json, pretty, 0);
    return out;
}

// This form keeps members in the order of the text, while the one below sorts them by name.
bool Json::Parse(std::string_view text, nlohmann::ordered_json& out) {
    return ParseLimited(text, out);
}

bool Json::Parse(std::string_view text, nlohmann::json& out) {
    return ParseLimited(text, out);
}

void Json::LogReadError(const char* caller, const JsonError& error) {
    // An empty path means the error lies in the document itself. Otherwise the leading dot is
    // dropped, so ".player.hp" is logged as 'player.hp'.
    std::string path = error.path.empty() ? "(root)" : error.path;
    if (path[0] == '.') path.erase(0, 1);
    Debug::LogError(std::string("Json.") + caller + ": '" + path + "' " + error.message);
}

}  // namespace engine
