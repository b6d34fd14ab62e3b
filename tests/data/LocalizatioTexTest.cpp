// Localised texts placed in templates: the key's text on creation, and the font chosen by language.
#include "data/LocalizatioTex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "base/EngineHelper.h"
#include "data/Common.h"
#include "data/GameDataComponents.h"
#include "data/Persistence.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

class LocalizatioTexTest : public enginetest::EngineTest {
protected:
    // The component types are registered so that the template below can create LocalizatioTex from
    // its type name. The fonts get names because the cases compare fonts by name.
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterGameDataComponents();
        chineseFont_->name = "zh";
        ownFont_->name = "own";
    }
    // The label starts with a font of its own, so a case can tell a font that was kept from one
    // that was replaced.
    engine::Text* NewText() {
        auto* go = engine::GameObject::NewWith<engine::RectTransform>("label");
        auto* text = go->AddComponent<engine::Text>();
        text->font = ownFont_;
        return text;
    }
    // A null font is allowed and stands for a holder whose Chinese font was left unset.
    void AddPersistence(std::shared_ptr<engine::Font> font) {
        auto* p = engine::GameObject::New("Persistence")->AddComponent<Persistence>();
        p->font_zh = std::move(font);
    }
    std::shared_ptr<engine::Font> chineseFont_ = std::make_shared<engine::Font>();
    std::shared_ptr<engine::Font> ownFont_ = std::make_shared<engine::Font>();
};

TEST_F(LocalizatioTexTest, FontFollowsTheLanguage) {
    struct Case {
        const char* nationa;
        bool withPersistence;
        const char* font;
    };
    // English keeps the element's font even with a holder present. Chinese takes the holder's
    // font, or keeps its own when there is no holder. Traditional Chinese and French get the font
    // named "Default", with or without one.
    const Case cases[] = {
        {"english", true, "own"},     {"chinese", true, "zh"},
        {"chinese", false, "own"},    {"chinesetraditional", true, "Default"},
        {"french", false, "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nationa) + (c.withPersistence ? " with" : " without") + " the holder");
        if (c.withPersistence) AddPersistence(chineseFont_);
        engine::Text* text = NewText();
        LocalizatioTex::SetTex(text, "hello", c.nationa);
        EXPECT_EQ(text->text(), "hello");
        // The next check reads the font's name, so a null font has to end the test here.
        ASSERT_NE(text->font, nullptr);
        EXPECT_EQ(text->font->name, c.font);
        // The holder is removed at once because no frame runs in this loop. Left in place, it
        // would serve the next case, and "chinese" without a holder would wrongly find a font.
        if (Persistence* p = Persistence::Ins.Get()) engine::Object::DestroyImmediate(p->gameObject());
    }
    // A Chinese build whose holder has no font keeps the element's font.
    AddPersistence(nullptr);
    engine::Text* text = NewText();
    LocalizatioTex::SetTex(text, "你好", "chinese");
    EXPECT_EQ(text->font, ownFont_);
}

TEST_F(LocalizatioTexTest, TemplateTextShowsItsKeyAndAnEmptyKeyLeavesItAlone) {
    // Registers the template in memory under the path used to instantiate it. "Plain" carries the
    // component with no stringID, which leaves its key empty.
    engine::Resources::AddBuiltIn("UI/Prefab/Labels", R"({"name": "Labels", "children": [
        {"name": "Tip", "transform": {"type": "RectTransform"}, "components": [
            {"type": "Text", "fields": {"text": "placeholder"}},
            {"type": "LocalizatioTex", "fields": {"stringID": "10000"}}]},
        {"name": "Plain", "transform": {"type": "RectTransform"}, "components": [
            {"type": "Text", "fields": {"text": "placeholder"}},
            {"type": "LocalizatioTex"}]}]})",
                                  ".json");
    engine::GameObject* labels = ARDEO::EngineHelper::InstantiatePrefab("UI/Prefab/Labels");
    ASSERT_NE(labels, nullptr);
    auto text = [&](const char* name) {
        return labels->transform()->Find(name)->gameObject()->GetComponent<engine::Text>();
    };
    // No frame has run since the template was instantiated, so the text must be set during
    // creation. The expected text is looked up in the build's language, as the component has no
    // language of its own here.
    EXPECT_EQ(text("Tip")->text(), Common::GetString("10000"));
    EXPECT_EQ(text("Plain")->text(), "placeholder");
}

}  // namespace
