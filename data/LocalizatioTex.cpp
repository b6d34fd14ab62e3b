/*
 * Shows a text and picks its font by language code. Awake turns its key into a text and gives it
 * to the short SetTex, which adds the build's language and leaves the work to the long one.
 * English keeps the element's own font, Chinese takes the holder's, and other codes share one
 * default font.
 */
#include "data/LocalizatioTex.h"

#include "data/Common.h"
#include "data/Define.h"
#include "data/Persistence.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void LocalizatioTex::SetTex(engine::Text* text, const std::string& value) {
    SetTex(text, value, Define::Nationa());
}

void LocalizatioTex::SetTex(engine::Text* text, const std::string& value, const std::string& nationa) {
    if (!text) {
        engine::Debug::LogError("LocalizatioTex.SetTex: no text element for \"" + value + "\"");
        return;
    }
    text->SetText(value);
    if (nationa == "english") return;
    if (nationa == "chinese") {
        Persistence* persistence = Persistence::Ins.Get();
        // Without a holder, or with no font set in it, the text keeps the font it had.
        if (persistence && persistence->font_zh) text->font = persistence->font_zh;
        return;
    }
    // The engine's built-in font stands in for the phone engine's built-in Arial.
    if (!defaultFont) defaultFont = engine::Font::Default();
    text->font = defaultFont;
}

void LocalizatioTex::Awake() {
    // An empty key leaves the template's text and font as they are.
    if (stringID.empty()) return;
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Debug::LogError("LocalizatioTex " + stringID + " on " + gameObject()->name +
                                " has no text element");
        return;
    }
    SetTex(text, Common::GetString(stringID));
}
