#pragma once
// Put on a UI text in a screen template: when made it shows the text of its key in the build's language,
// in a font that suits the language.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

class LocalizatioTex : public engine::MonoBehaviour {
    ENGINE_COMPONENT(LocalizatioTex)
    std::string stringID;
    // The font of languages other than English and Chinese; loaded on first need, kept for the run.
    static inline std::shared_ptr<engine::Font> defaultFont;

    // Sets the element's text and adapts its font to the build's language.
    static void SetTex(engine::Text* text, const std::string& value);
    // The same for a given language code.
    static void SetTex(engine::Text* text, const std::string& value, const std::string& nationa);

    void Fields(engine::FieldVisitor& f) { f.Field("stringID", stringID); }
    void Awake() override;
};
