// The desktop stand-in's own screens over the real game, drawn off screen and probed where their parts
// are: the advert placeholder at the first level's second choice, and the back key's quit question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AutomationScript.h"
#include "engine/core/GameObject.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Rect;

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The screen rect (pixels, origin bottom left) of a UI object on an overlay canvas.
std::optional<Rect> ScreenRect(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    auto* rect = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    if (!rect) return std::nullopt;
    engine::Canvas::ForceUpdateCanvases();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vector3& corner : rect->GetWorldCorners()) {
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A picture of the frame at the screen's own size, with counts of colours in boxes.
class Picture {
public:
    explicit Picture(std::string name) : name_(std::move(name)) {}
    ~Picture() { renderer_.Scene().ReleaseTextures(); }
    bool Draw() { return renderer_.Render(engine::Screen::Width(), engine::Screen::Height()); }
    Color32 At(int x, int y) const { return renderer_.GetPixel(x, y); }

    // The share of the box's pixels near the colour.
    float Share(const Rect& box, Color32 colour, int tolerance = 12) const {
        int total = 0, near = 0;
        for (int y = int(std::ceil(box.y)); y < int(std::floor(box.YMax())); ++y)
            for (int x = int(std::ceil(box.x)); x < int(std::floor(box.XMax())); ++x) {
                ++total;
                near += Near(At(x, y), colour, tolerance);
            }
        return total ? float(near) / float(total) : 0.0f;
    }
    // The mean brightness of the box, 0 to 255.
    float Brightness(const Rect& box) const {
        double sum = 0;
        int total = 0;
        for (int y = int(std::ceil(box.y)); y < int(std::floor(box.YMax())); y += 3)
            for (int x = int(std::ceil(box.x)); x < int(std::floor(box.XMax())); x += 3) {
                Color32 c = At(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
                ++total;
            }
        return total ? float(sum / total) : 0.0f;
    }
    // For a failure: where a person can look at it.
    std::string Save() {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("snoopwell-" + name_ + ".png");
        return renderer_.RenderToPng(path.string(), engine::Screen::Width(), engine::Screen::Height())
                   ? path.string()
                   : "(not written)";
    }

private:
    std::string name_;
    engine::OffscreenRenderer renderer_;
};

Rect Part(const Rect& r, float x0, float y0, float x1, float y1) {
    return {r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0)};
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

    Picture picture("advert-placeholder");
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
    Picture before("before-quit-question");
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
    Picture picture("quit-question");
    ASSERT_TRUE(picture.Draw());

    // The game stays in sight around the box, dimmed.
    const Rect top = Part(*screen, 0, 0.8f, 1, 0.95f);
    EXPECT_LT(picture.Brightness(top), before.Brightness(top) * 0.6f) << picture.Save();
    EXPECT_GT(picture.Brightness(top), before.Brightness(top) * 0.3f) << picture.Save();
    EXPECT_GT(picture.Share(Part(*box, 0.02f, 0.02f, 0.98f, 0.06f), kQuitBox), 0.99f) << picture.Save();
    EXPECT_GT(picture.Share(*question, kDarkInk, 40), 0.04f) << picture.Save();
    EXPECT_GT(picture.Share(*yes, kYes, 16), 0.5f) << picture.Save();
    EXPECT_GT(picture.Share(*no, kNo, 16), 0.5f) << picture.Save();
    EXPECT_GT(picture.Share(*yes, kQuitBox, 40), 0.03f) << "the answer's word\n" << picture.Save();
    EXPECT_GT(picture.Share(*no, kQuitBox, 40), 0.03f) << "the answer's word\n" << picture.Save();
}

}  // namespace
