// The home screen drawn off screen on a 1080 x 2340 phone over the home scene: the logo, the big green
// play button with the level above it, the entries and the settings panel with its switches; every text
// it shows stands out and fits, in English and in Japanese, and the texts fit in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/StringFormat.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/HomeView.h"

namespace {

using engine::Color32;
using engine::GameObject;
using screenprobe::Describe;
using screenprobe::ScreenRect;
using screenprobe::Shot;
using screenprobe::ShownTexts;

const Color32 kPlayGreen(engine::Color{0x4f / 255.0f, 0x9a / 255.0f, 0x4a / 255.0f, 1});
const Color32 kSwitchOnGreen = kPlayGreen;
const Color32 kSwitchOffGrey(engine::Color{0x9a / 255.0f, 0x8f / 255.0f, 0x84 / 255.0f, 1});

class HomeScreenShot : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        UserData::Single().SetMaxUnlockLevel(1006);
        UserData::Single().SetCurrLevel(1006);
        ASSERT_TRUE(LoadScene("DressScene"));
        Frames(2);
        home = UIManager::GetWindow<HomeView>();
        if (!home) home = UIManager::OpenWindow<HomeView>();
        ASSERT_NE(home, nullptr);
        Seconds(1);
    }
    // The screen's table texts, and the level text, as a player of the language reads them.
    void Relabel(const std::string& language) {
        for (LocalizatioTex* loc : home->gameObject()->GetComponentsInChildren<LocalizatioTex>(true)) {
            auto* text = loc->gameObject()->GetComponent<engine::Text>();
            if (text) LocalizatioTex::SetTex(text, Common::GetString(loc->stringID, language), language);
        }
        LocalizatioTex::SetTex(home->levelTex.Get(), engine::Format(Common::GetString("10037", language), 6),
                               language);
        Frames(1);
    }
    // Every shown text of the screen, or of its settings panel while that covers the rest.
    void ExpectAllReadable(const std::string& shotName) {
        Shot shot(shotName);
        ASSERT_TRUE(shot.Draw());
        GameObject* panel = home->settingCon->gameObject();
        const std::vector<engine::Text*> texts = ShownTexts(panel->ActiveSelf() ? panel : home->gameObject());
        ASSERT_FALSE(texts.empty());
        for (engine::Text* text : texts)
            EXPECT_TRUE(shot.Readable(*text)) << text->gameObject()->name << " " << shot.Save();
    }
    // The share of the middle of the object's box in the colour.
    float MiddleShare(const Shot& shot, const char* path, Color32 colour) {
        auto box = ScreenRect(home->transform()->Find(path));
        EXPECT_TRUE(box) << path;
        if (!box) return 0;
        return shot.Share(screenprobe::Part(*box, 0.3f, 0.3f, 0.7f, 0.7f), colour, 14);
    }

    HomeView* home = nullptr;
};

TEST_F(HomeScreenShot, ThePlayButtonLevelAndEntriesAreDrawnAndReadInEnglishAndJapanese) {
    for (const char* language : {"english", "japanese"}) {
        SCOPED_TRACE(language);
        Relabel(language);
        ExpectAllReadable(std::string("home-") + language);
        Shot shot(std::string("home-") + language);
        ASSERT_TRUE(shot.Draw());
        // The play disc is green where its mark is not; the entries are drawn on screen, whole.
        auto play = ScreenRect(home->StartNode.Get());
        ASSERT_TRUE(play);
        EXPECT_GT(shot.Share(screenprobe::Part(*play, 0.2f, 0.62f, 0.4f, 0.8f), kPlayGreen, 14), 0.5f)
            << shot.Save();
        for (const char* entry :
             {"Level", "DressButton", "DecorationButton", "LeftUp/Setting", "logoCon/Logo"}) {
            auto box = ScreenRect(home->transform()->Find(entry));
            ASSERT_TRUE(box) << entry;
            EXPECT_GE(box->x, 0) << entry;
            EXPECT_LE(box->XMax(), 1080) << entry;
            EXPECT_GE(box->y, 0) << entry;
            EXPECT_LE(box->YMax(), 2340) << entry;
        }
        // The level text sits above the play button, clear of it.
        auto level = ScreenRect(home->levelTex->transform());
        ASSERT_TRUE(level);
        EXPECT_GT(level->y, play->YMax()) << Describe(*level) << " " << Describe(*play);
        EXPECT_NE(shot.Save(), "(not written)");
    }
}

TEST_F(HomeScreenShot, TheSettingsPanelShowsItsSwitchesLitForFeaturesThatAreOn) {
    home->OnSetting();
    home->musicToggle->SetIsOn(true);  // music off
    for (const char* language : {"english", "japanese"}) {
        SCOPED_TRACE(language);
        Relabel(language);
        ExpectAllReadable(std::string("home-settings-") + language);
        Shot shot(std::string("home-settings-") + language);
        ASSERT_TRUE(shot.Draw());
        EXPECT_GT(MiddleShare(shot, "SettingCon/Up/Voice/Background", kSwitchOnGreen), 0.2f) << shot.Save();
        EXPECT_GT(MiddleShare(shot, "SettingCon/Up/Snake/Background", kSwitchOnGreen), 0.2f) << shot.Save();
        EXPECT_GT(MiddleShare(shot, "SettingCon/Up/Music/Track", kSwitchOffGrey), 0.2f) << shot.Save();
        EXPECT_LT(MiddleShare(shot, "SettingCon/Up/Music/Track", kSwitchOnGreen), 0.05f) << shot.Save();
        EXPECT_NE(shot.Save(), "(not written)");
    }
}

TEST_F(HomeScreenShot, EveryTextFitsInEveryLanguage) {
    for (bool settings : {false, true}) {
        if (settings) home->OnSetting();
        for (const char* language : screenprobe::kLanguages) {
            SCOPED_TRACE(std::string(language) + (settings ? " settings" : " home"));
            Relabel(language);
            ExpectAllReadable(std::string("home-") + (settings ? "settings-" : "") + language);
        }
    }
}

}  // namespace
