// The store and the popups of the coin and stamina family drawn off screen on a 1080 x 2340 phone over
// the first level: every text they show stands out from what is under it and fits its box, in English,
// in Japanese and, for the text-fit pass, in every language of the text table.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/LocalizatioTex.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/StringFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/ButtonSoundEffect.h"
#include "screens/CoinNotEnoughView.h"
#include "screens/GiftTipTestView.h"
#include "screens/GiftTipView.h"
#include "screens/ShopView.h"
#include "screens/SigninView.h"
#include "screens/StaminaTipView.h"

namespace {

using engine::Color32;
using engine::GameObject;
using screenprobe::Describe;
using screenprobe::kLanguages;
using screenprobe::ScreenRect;
using screenprobe::Shot;
using screenprobe::ShownTexts;

// The texts the screens write from the table with a number in them, by the text's name and its parent's.
const std::map<std::string, std::string> kFormatted = {{"Skin/Count", "10065"}, {"Furniture/Count", "10066"}};

// Every table text of the screen in the language, as the screen writes it for a player of that language.
void Relabel(GameObject* root, const std::string& language) {
    for (LocalizatioTex* loc : root->GetComponentsInChildren<LocalizatioTex>(true)) {
        auto* text = loc->gameObject()->GetComponent<engine::Text>();
        if (text) LocalizatioTex::SetTex(text, Common::GetString(loc->stringID, language), language);
    }
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
        engine::Transform* parent = text->transform()->Parent();
        if (!parent) continue;
        auto it = kFormatted.find(parent->gameObject()->name + "/" + text->gameObject()->name);
        if (it != kFormatted.end())
            LocalizatioTex::SetTex(text, engine::Format(Common::GetString(it->second, language), 3),
                                   language);
        if (text->gameObject()->name == "Day" && parent->Find("gold")) {
            const int day = parent->GetSiblingIndex() + 1;
            LocalizatioTex::SetTex(text, engine::Format(Common::GetString("10028", language), day), language);
        }
        if (text->gameObject()->name == "Tip" && parent == root->transform() &&
            root->GetComponent<GiftTipBase>()) {
            const char* price = root->GetComponent<GiftTipView>() ? "$4.99" : GiftTipTestView::kRevertPrice;
            LocalizatioTex::SetTex(text, engine::Format(Common::GetString("10069", language), price),
                                   language);
        }
    }
}

struct Popup {
    const char* name;
    std::function<BaseView*()> open;
};

const Popup kPopups[] = {
    {"ShopView", [] { return UIManager::OpenWindow<ShopView>(); }},
    {"StaminaTipView", [] { return UIManager::OpenWindow<StaminaTipView>(); }},
    {"CoinNotEnoughView", [] { return UIManager::OpenWindow<CoinNotEnoughView>(); }},
    {"GiftTipView", [] { return UIManager::OpenWindow<GiftTipView>(); }},
    {"GiftTipTestView", [] { return UIManager::OpenWindow<GiftTipTestView>(); }},
    {"SigninView", [] { return UIManager::OpenWindow<SigninView>(-1, {2}); }},
};

class StoreScreensShot : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        ASSERT_TRUE(LoadScene("GameScene"));
        ASSERT_TRUE(ReachChoice(1)) << ErrorText();
        CooldownManager::CurrentStaminaCount = 0;
        CooldownManager::CurrentAddTime = 25;
    }
    // Every shown text of the screen readable, in the language given.
    void CheckTexts(BaseView* view, const std::string& language, const std::string& shotName) {
        Relabel(view->gameObject(), language);
        Frames(1);
        Shot shot(shotName);
        ASSERT_TRUE(shot.Draw());
        const std::vector<engine::Text*> texts = ShownTexts(view->gameObject());
        ASSERT_FALSE(texts.empty());
        for (engine::Text* text : texts)
            EXPECT_TRUE(shot.Readable(*text)) << text->gameObject()->name << " " << shot.Save();
    }
};

TEST_F(StoreScreensShot, TheStoreShowsBothProductsOnDarkPanelsInEnglishAndJapanese) {
    ShopView* shop = UIManager::OpenWindow<ShopView>();
    ASSERT_NE(shop, nullptr);
    for (const char* language : {"english", "japanese"}) {
        SCOPED_TRACE(language);
        CheckTexts(shop, language, std::string("store-") + language);
        Shot shot(std::string("store-") + language);
        ASSERT_TRUE(shot.Draw());
        // Both product panels are on screen, whole, and drawn in the dark panel colour.
        for (const char* product : {"Gift", "NoAds"}) {
            auto box = ScreenRect(shop->PackageNode->Find(product));
            ASSERT_TRUE(box);
            EXPECT_GE(box->x, 0);
            EXPECT_LE(box->XMax(), 1080);
            EXPECT_GE(box->y, 0);
            EXPECT_LE(box->YMax(), 2340);
            const Color32 panel = shot.Ground(screenprobe::Part(*box, 0.02f, 0.3f, 0.12f, 0.7f));
            EXPECT_LT(screenprobe::Luminance(panel), 0.1f)
                << product << " " << Describe(panel) << " " << shot.Save();
        }
        std::string saved = shot.Save();
        EXPECT_NE(saved, "(not written)");
    }
}

TEST_F(StoreScreensShot, TheStaminaPopupShowsItsCountdownAndRefillInEnglishAndJapanese) {
    StaminaTipView* view = UIManager::OpenWindow<StaminaTipView>();
    ASSERT_NE(view, nullptr);
    Seconds(3.2f);
    ASSERT_TRUE(view->NoThanksButton->gameObject()->ActiveInHierarchy());
    for (const char* language : {"english", "japanese"}) {
        SCOPED_TRACE(language);
        CheckTexts(view, language, std::string("stamina-") + language);
        EXPECT_EQ(view->StaminaCooldownTxt->text(), "01:35");
        Shot shot(std::string("stamina-") + language);
        ASSERT_TRUE(shot.Draw());
        EXPECT_NE(shot.Save(), "(not written)");
    }
}

// No shown button lies hidden under the popup's panel: most of its box is not the panel's colour.
TEST_F(StoreScreensShot, EveryShownButtonIsDrawnOverThePanel) {
    const Color32 panel(engine::Color{0.24f, 0.15f, 0.1f, 1});
    for (const Popup& popup : kPopups) {
        SCOPED_TRACE(popup.name);
        BaseView* view = popup.open();
        ASSERT_NE(view, nullptr);
        Seconds(3.2f);
        Shot shot(std::string(popup.name) + "-buttons");
        ASSERT_TRUE(shot.Draw());
        int buttons = 0;
        for (ButtonSoundEffect* button :
             view->gameObject()->GetComponentsInChildren<ButtonSoundEffect>(false)) {
            if (!button->gameObject()->ActiveInHierarchy()) continue;
            // A product panel that is its own button is the panel.
            auto* face = button->gameObject()->GetComponent<engine::Image>();
            if (face && screenprobe::Near(Color32(face->color), panel, 2)) continue;
            auto box = ScreenRect(button->transform());
            ASSERT_TRUE(box);
            ++buttons;
            EXPECT_LT(shot.Share(*box, panel), 0.5f) << button->gameObject()->name << " " << shot.Save();
        }
        EXPECT_GE(buttons, 1);
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

TEST_F(StoreScreensShot, EveryPopupsTextsFitInEveryLanguage) {
    for (const Popup& popup : kPopups) {
        BaseView* view = popup.open();
        ASSERT_NE(view, nullptr) << popup.name;
        for (const char* language : kLanguages) {
            SCOPED_TRACE(std::string(popup.name) + " in " + language);
            CheckTexts(view, language, std::string(popup.name) + "-" + language);
        }
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

}  // namespace
