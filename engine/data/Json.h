#pragma once
// The runtime's JSON utility for plain records bound with ENGINE_JSON_RECORD (see JsonCodec.h):
//
//     std::string text = Json::ToJson(save);
//     if (!Json::FromJson(text, save)) { ... }   // logged; `save` is untouched
//
// Failures (bad text, a member of the wrong type) are logged and answered with false; the target is
// only assigned once the whole text has been read.
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data/JsonCodec.h"

namespace engine {

class Json {
public:
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false) {
        return Dump(ToValue(value), pretty);
    }

    // Reads a new value: members absent from the text keep their default.
    template <class T>
    static bool FromJson(std::string_view text, T& out) {
        nlohmann::ordered_json json;
        if (!Parse(text, json)) return false;
        return Read(json, T{}, out, "FromJson");
    }

    // Reads over the current value: members absent from the text keep what they hold.
    template <class T>
    static bool FromJsonOverwrite(std::string_view text, T& out) {
        nlohmann::ordered_json json;
        if (!Parse(text, json)) return false;
        return Read(json, T(out), out, "FromJsonOverwrite");
    }

    template <class T>
    static nlohmann::ordered_json ToValue(const T& value) {
        nlohmann::ordered_json json;
        JsonCodec<T>::Write(json, value);
        return json;
    }

    // Reads a new value from a parsed document, like FromJson.
    template <class T>
    static bool FromValue(const nlohmann::ordered_json& json, T& out) {
        return Read(json, T{}, out, "FromValue");
    }

    // JSON text with numbers in the invariant style (0.1, 1E+15); pretty indents by four spaces.
    static std::string Dump(const nlohmann::ordered_json& json, bool pretty = false);
    // Arrays and objects nested deeper than this are refused: whatever walks a document by recursion
    // then stays within the stack.
    static constexpr int kMaxDepth = 512;
    // False (logged) when the text is not JSON or nests deeper than kMaxDepth; `out` is then untouched.
    // Every reader of text from outside goes through here.
    static bool Parse(std::string_view text, nlohmann::ordered_json& out);
    static bool Parse(std::string_view text, nlohmann::json& out);

private:
    template <class T>
    static bool Read(const nlohmann::ordered_json& json, T scratch, T& out, const char* caller) {
        JsonError error;
        if (!JsonCodec<T>::Read(json, scratch, error)) {
            LogReadError(caller, error);
            return false;
        }
        out = std::move(scratch);
        return true;
    }
    static void LogReadError(const char* caller, const JsonError& error);
};

}  // namespace engine
