#pragma once
// Loads a built-in text resource holding a JSON object into a plain record (settings assets). Members
// the text leaves out keep their defaults.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/data/Json.h"

class JsonAssetLoader {
public:
    // Null, without a log, when there is no such resource; null with a logged error when its text is not
    // a valid record.
    template <class T>
    static std::unique_ptr<T> Load(const std::string& name) {
        std::optional<std::string> text = LoadText(name);
        if (!text) return nullptr;
        auto asset = std::make_unique<T>();
        if (!engine::Json::FromJson(*text, *asset)) {
            engine::Debug::LogError("The built-in resource " + name + " is not a valid settings record");
            return nullptr;
        }
        return asset;
    }

    // The text of the built-in text resource, or nullopt when there is none.
    static std::optional<std::string> LoadText(const std::string& name);
};
