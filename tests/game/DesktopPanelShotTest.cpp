// The desktop stand-in's own screens over the real game, drawn off screen and probed where their parts
// are: the advert placeholder at the first level's second choice, and the back key's quit question.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AutomationScript.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Rect;
using screenprobe::Part;
using screenprobe::Shot;

// The screen rect (pixels, origin bottom left) of a UI object found by its path.
std::optional<Rect> ScreenRect(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? screenprobe::ScreenRect(go->transform()) : std::nullopt;
}

// The mean brightness of the box, 0 to 255.
float Brightness(const Shot& picture, const Rect& box) {
    double sum = 0;
    int total = 0;
    for (int y = int(std::ceil(box.y)); y < int(std::floor(box.YMax())); y += 3)
        for (int x = int(std::ceil(box.x)); x < int(std::floor(box.XMax())); x += 3) {
            Color32 c = picture.At(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++total;
        }
    return total ? float(sum / total) : 0.0f;
}

// The panels' colours as they draw (opaque).
const Color32 kAdvertBackground{33, 38, 51, 255};
const Color32 kAdvertFrame{56, 64, 84, 255};
const Color32 kLightInk{245, 245, 245, 255};
const Color32 kAccentInk{250, 199, 64, 255};
const Color32 kCloseButton{237, 115, 46, 255};
const Color32 kQuitBox{252, 245, 230, 255};
const Color32 kDarkInk{51, 41, 31, 255};
const Color32 kYes{204, 77, 64, 255};
const Color32 kNo{77, 153, 89, 255};

class DesktopPanelShot : public gametest::GameTest {};

TEST_F(DesktopPanelShot, TheInterstitialOfTheFirstLevelsSecondChoiceIsAMarkedPlaceholderOverTheGame) {
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(ReachChoice(1)) << ErrorText();
    ASSERT_TRUE(TapAnswer(0)) << TapError();
    ASSERT_TRUE(ReachChoice(2)) << ErrorText();
    Frames(1);
    ASSERT_NE(GameObject::Find("DesktopAdvert/Panel"), nullptr) << "the choice's interstitial";
    auto screen = ScreenRect("DesktopAdvert/Panel");
    auto frame = ScreenRect("DesktopAdvert/Panel/Frame");
    auto mark = ScreenRect("DesktopAdvert/Panel/Frame/Mark");
    auto title = ScreenRect("DesktopAdvert/Panel/Title");
    auto countdown = ScreenRect("DesktopAdvert/Panel/Countdown");
    auto close = ScreenRect("DesktopAdvert/Panel/Close");
    ASSERT_TRUE(screen && frame && mark && title && countdown && close);

    Shot picture("advert-placeholder");
    ASSERT_TRUE(picture.Draw());
    // It covers the whole screen: the game shows nowhere around its parts.
    EXPECT_GT(picture.Share(Part(*screen, 0, 0, 1, 0.12f), kAdvertBackground), 0.99f) << picture.Save();
    EXPECT_GT(picture.Share(Part(*screen, 0, 0.2f, 0.05f, 0.8f), kAdvertBackground), 0.99f) << picture.Save();
    EXPECT_GT(picture.Share(Part(*frame, 0.02f, 0.02f, 0.98f, 0.15f), kAdvertFrame), 0.99f) << picture.Save();
    // Marked as what it is: the big mark, its title and its countdown in ink, and an orange close button.
    EXPECT_GT(picture.Share(*mark, kAccentInk, 30), 0.08f) << picture.Save();
    EXPECT_GT(picture.Share(*title, kLightInk, 40), 0.04f) << picture.Save();
    EXPECT_GT(picture.Share(*countdown, kAccentInk, 40), 0.03f) << picture.Save();
    EXPECT_GT(picture.Share(*close, kCloseButton, 16), 0.5f) << picture.Save();
    EXPECT_GT(picture.Share(*close, kLightInk, 40), 0.03f) << "the button's word\n" << picture.Save();
}

TEST_F(DesktopPanelShot, TheBackKeysQuestionIsABoxOverTheDimmedGame) {
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(ReachChoice(1)) << ErrorText();
    Shot before("before-quit-question");
    ASSERT_TRUE(before.Draw());

    engine::AutomationScript script;
    ASSERT_TRUE(script.Load("key escape\nrun 0.1\n") && script.Run()) << script.Error();
    auto screen = ScreenRect("DesktopQuit/Backdrop");
    auto box = ScreenRect("DesktopQuit/Box");
    auto question = ScreenRect("DesktopQuit/Box/Question");
    auto yes = ScreenRect("DesktopQuit/Box/Yes");
    auto no = ScreenRect("DesktopQuit/Box/No");
    ASSERT_TRUE(screen && box && question && yes && no)
        << "the level's base sent the key, and the question came";
    Shot picture("quit-question");
    ASSERT_TRUE(picture.Draw());

    // The game stays in sight around the box, dimmed.
    const Rect top = Part(*screen, 0, 0.8f, 1, 0.95f);
    EXPECT_LT(Brightness(picture, top), Brightness(before, top) * 0.6f) << picture.Save();
    EXPECT_GT(Brightness(picture, top), Brightness(before, top) * 0.3f) << picture.Save();
    EXPECT_GT(picture.Share(Part(*box, 0.02f, 0.02f, 0.98f, 0.06f), kQuitBox), 0.99f) << picture.Save();
    EXPECT_GT(picture.Share(*question, kDarkInk, 40), 0.04f) << picture.Save();
    EXPECT_GT(picture.Share(*yes, kYes, 16), 0.5f) << picture.Save();
    EXPECT_GT(picture.Share(*no, kNo, 16), 0.5f) << picture.Save();
    EXPECT_GT(picture.Share(*yes, kQuitBox, 40), 0.03f) << "the answer's word\n" << picture.Save();
    EXPECT_GT(picture.Share(*no, kQuitBox, 40), 0.03f) << "the answer's word\n" << picture.Save();
}

}  // namespace
