// The speech bubble drawn off screen over the first level, checked by pixel probes: a Chinese speech of
// three lines is drawn whole inside an opaque body, with room to spare on every side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"

namespace {

using engine::Color32;
using engine::Rect;

// Where a UI object is on screen, in pixels from the bottom left: the UI root is an overlay canvas.
Rect OnScreen(engine::Transform* part) {
    auto* rect = dynamic_cast<engine::RectTransform*>(part);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vector3& c : rect->GetWorldCorners()) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << "," << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

class BubbleScreenshotTest : public gametest::GameTest {
protected:
    static TalkView* ShownBubble() {
        TalkView* bubble = UIManager::GetWindow<TalkView>();
        if (!bubble || !bubble->gameObject()->ActiveInHierarchy() || !bubble->tip || !bubble->bg)
            return nullptr;
        return bubble->tip->gameObject()->ActiveInHierarchy() && !bubble->tip->text().empty() ? bubble
                                                                                              : nullptr;
    }
    static bool Clear() {
        auto* story = MiniFramework::CameraController::Instanse();
        return story && !story->IsFading;
    }

    bool Draw() { return renderer.Render(engine::Screen::Width(), engine::Screen::Height()); }
    Color32 At(int x, int y) const { return renderer.GetPixel(x, y); }
    std::string Save(const std::string& name) {
        std::string path = (std::filesystem::temp_directory_path() / ("snoopwell-" + name + ".png")).string();
        return renderer.RenderToPng(path, engine::Screen::Width(), engine::Screen::Height())
                   ? path
                   : "(not written)";
    }
    // The share of a box's pixels within the tolerance of a colour.
    float Share(const Rect& box, Color32 want, int tolerance) const {
        int total = 0, near = 0;
        for (int y = int(std::ceil(box.y)); y < int(box.YMax()); ++y)
            for (int x = int(std::ceil(box.x)); x < int(box.XMax()); ++x) {
                Color32 c = At(x, y);
                ++total;
                near += std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
                        std::abs(c.b - want.b) <= tolerance;
            }
        return total ? float(near) / total : 0;
    }
    static bool Ink(Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; }

    void TearDown() override {
        renderer.Scene().ReleaseTextures();
        GameTest::TearDown();
    }

    engine::OffscreenRenderer renderer;
};

TEST_F(BubbleScreenshotTest, ChineseSpeechOfThreeLinesIsDrawnWholeInsideAnOpaqueBubble) {
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(RunUntil([] { return ShownBubble() && Clear(); }, 30)) << ErrorText();
    TalkView* bubble = ShownBubble();
    engine::Transform* speaker = bubble->follow.Get();
    ASSERT_NE(speaker, nullptr);
    // The level's speaker says a longer line, as a Chinese player reads it.
    TalkView::ApplyLanguageLook(*bubble->tip, "chinese");
    const std::string speech = "是谁拿走了金橡子？一定是这个房间里的人，快找出来！";
    ASSERT_EQ(UIManager::OpenWindow<TalkView>(-1, {"$" + speech, speaker, 1000.0f, false}), bubble);
    Frames(2);
    const engine::TextMetrics lines = bubble->tip->Measure();
    ASSERT_EQ(lines.lines.size(), 3u);
    ASSERT_EQ(lines.fontSize, 50);
    ASSERT_TRUE(lines.AllShown());

    const Rect body = OnScreen(bubble->bg.Get()), text = OnScreen(bubble->tip->transform());
    ASSERT_GE(body.x, 0);
    ASSERT_LE(body.XMax(), engine::Screen::Width());
    ASSERT_GE(body.y, 0);
    ASSERT_LE(body.YMax(), engine::Screen::Height());
    // A black card behind the bubble: any see-through in its body would darken the white.
    engine::GameObject* card =
        engine::GameObject::NewWith<engine::RectTransform>("Card", UIManager::UiRoot());
    card->transform()->SetAsFirstSibling();
    auto* cardRect = dynamic_cast<engine::RectTransform*>(card->transform());
    cardRect->SetSizeDelta(body.Size());
    cardRect->SetPosition({body.Center().x, body.Center().y, 0});
    card->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 1);
    ASSERT_TRUE(Draw());

    // Opaque: the padding around the text is the body's own white, the room does not show through.
    const Color32 white{255, 255, 255, 255};
    const float inset = TalkView::kCornerRadius;
    const Rect bands[] = {
        {body.x + inset, text.YMax() + 2, body.width - 2 * inset, body.YMax() - 10 - text.YMax() - 2},
        {body.x + inset, body.y + 10, body.width - 2 * inset, text.y - 2 - body.y - 10},
        {body.x + 10, body.y + inset, text.x - 2 - body.x - 10, body.height - 2 * inset},
        {text.XMax() + 2, body.y + inset, body.XMax() - 10 - text.XMax() - 2, body.height - 2 * inset},
    };
    for (const Rect& band : bands) {
        ASSERT_GT(band.width, 10) << Describe(band);
        ASSERT_GT(band.height, 10) << Describe(band);
        EXPECT_GE(Share(band, white, 1), 0.999f) << Describe(band) << " " << Save("bubble-chinese");
    }

    // Three bands of dark letters, each inside the text's rect, and no letter elsewhere in the body
    // (clear of its outline and rounded corners; the sides were seen white above).
    std::vector<std::pair<int, int>> rows;  // from, to (inclusive), top down
    int inkOutside = 0;
    for (int y = int(body.YMax()) - 10; y >= int(body.y) + 10; --y) {
        int inRow = 0;
        for (int x = int(body.x + inset); x < int(body.XMax() - inset); ++x) {
            if (!Ink(At(x, y))) continue;
            if (text.Contains({x + 0.5f, y + 0.5f}))
                ++inRow;
            else
                ++inkOutside;
        }
        if (inRow < 3) continue;
        if (!rows.empty() && rows.back().second == y + 1)
            rows.back().second = y;
        else
            rows.push_back({y, y});
    }
    EXPECT_EQ(inkOutside, 0) << Save("bubble-chinese");
    ASSERT_EQ(rows.size(), 3u) << Save("bubble-chinese");
    for (auto [top, bottom] : rows) EXPECT_GT(top - bottom, 30) << "a line of 50-pixel ideographs";

    // Beside the body the room shows: the bubble is not the whole screen.
    const Rect beside = body.x > 60 ? Rect{body.x - 40, body.Center().y, 20, 20}
                                    : Rect{body.XMax() + 20, body.Center().y, 20, 20};
    EXPECT_LT(Share(beside, white, 1), 0.5f) << Save("bubble-chinese");
}

}  // namespace
