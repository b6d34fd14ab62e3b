#pragma once
// The share button's share of an image with a text and the app's store link.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class NCUtils : public engine::MonoBehaviour {
    ENGINE_COMPONENT(NCUtils)
    // `url` is not used: the store link is always the app's own.
    static void ShareMore(const std::string& text, const std::string& url, const std::string& imagePath);
    // The share picture's file (`Common::GetShareIconPath`), written once from the built-in texture
    // "ShareIcon"; empty (logged, under `who`) when the texture is missing or the file cannot be written.
    static std::string SharePicture(const std::string& who);
};
