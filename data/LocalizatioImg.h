#pragma once
// Put on a UI image in a screen template: when made, a Chinese build swaps the sprite for its Chinese
// version of the same name; every build then sizes the image to its sprite.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

class LocalizatioImg : public engine::MonoBehaviour {
    ENGINE_COMPONENT(LocalizatioImg)

    // What Awake does, for a given language code.
    static void Localize(engine::Image* image, const std::string& nationa);

    void Awake() override;
};
