#pragma once
// Plain records (ENGINE_JSON_RECORD) from JSON text or files. Empty text, an empty name and a missing file
// answer nothing without a log; text that is not the record is logged.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/Json.h"

class SimpleJsonReader {
public:
    template <class T>
    static std::optional<T> ReadFromString(std::string_view str) {
        if (str.empty()) return std::nullopt;
        T value{};
        if (!engine::Json::FromJson(str, value)) return std::nullopt;
        return value;
    }

    template <class T>
    static std::optional<T> ReadFromFile(const std::string& file_name) {
        std::optional<std::string> text = ReadText(file_name);
        if (!text) return std::nullopt;
        return ReadFromString<T>(*text);
    }

    // `data` is replaced only when the whole text was read.
    template <class T>
    static bool ReadFromString(T& data, std::string_view str) {
        std::optional<T> value = ReadFromString<T>(str);
        if (!value) return false;
        data = std::move(*value);
        return true;
    }

    template <class T>
    static bool ReadFromFile(T& data, const std::string& file_name) {
        std::optional<std::string> text = ReadText(file_name);
        if (!text) return false;
        return ReadFromString(data, *text);
    }

private:
    // The file's text decoded by its byte-order mark; nullopt for an empty name, a missing file (silent)
    // or a failed read (logged).
    static std::optional<std::string> ReadText(const std::string& fileName);
};
