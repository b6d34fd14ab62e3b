#pragma once
// Plain records (ENGINE_JSON_RECORD) to JSON text or files. Files are UTF-8 without a byte-order mark.
#include <exception>
#include <span>
#include <string>

#include "engine/data/Json.h"

class SimpleJsonWriter {
public:
    // False (logged, `str` empty) when the record cannot be written.
    template <class T>
    static bool WriteToString(const T& json, std::string& str) {
        try {
            str = engine::Json::ToJson(json);
            return true;
        } catch (const std::exception& e) {
            str.clear();
            LogFailure(e.what());
            return false;
        }
    }

    // Creates the file's folder when missing and replaces the file's content.
    template <class T>
    static bool WriteToFile(const T& json, const std::string& file_name) {
        std::string text;
        if (!WriteToString(json, text)) return false;
        return WriteText(file_name, text);
    }

private:
    static bool WriteText(const std::string& fileName, const std::string& text);
    static void LogFailure(const std::string& message);
};
