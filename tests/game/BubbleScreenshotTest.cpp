// The speech bubble drawn off screen over the first level, checked by pixel probes: a Chinese speech of
// three lines is drawn whole inside an opaque body, with room to spare on every side.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"

namespace {

using engine::Color32;
using engine::Rect;
using screenprobe::Describe;
using screenprobe::ScreenRect;
using screenprobe::Shot;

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

    static bool Ink(Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; }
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

    const std::optional<Rect> bodyOnScreen = ScreenRect(bubble->bg.Get()),
                              textOnScreen = ScreenRect(bubble->tip->transform());
    ASSERT_TRUE(bodyOnScreen && textOnScreen);
    const Rect body = *bodyOnScreen, text = *textOnScreen;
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
    Shot picture("bubble-chinese");
    ASSERT_TRUE(picture.Draw());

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
        EXPECT_GE(picture.Share(band, white, 1), 0.999f) << Describe(band) << " " << picture.Save();
    }

    // Three bands of dark letters, each inside the text's rect, and no letter elsewhere in the body
    // (clear of its outline and rounded corners; the sides were seen white above).
    std::vector<std::pair<int, int>> rows;  // from, to (inclusive), top down
    int inkOutside = 0;
    for (int y = int(body.YMax()) - 10; y >= int(body.y) + 10; --y) {
        int inRow = 0;
        for (int x = int(body.x + inset); x < int(body.XMax() - inset); ++x) {
            if (!Ink(picture.At(x, y))) continue;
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
    EXPECT_EQ(inkOutside, 0) << picture.Save();
    ASSERT_EQ(rows.size(), 3u) << picture.Save();
    for (auto [top, bottom] : rows) EXPECT_GT(top - bottom, 30) << "a line of 50-pixel ideographs";

    // Beside the body the room shows: the bubble is not the whole screen.
    const Rect beside = body.x > 60 ? Rect{body.x - 40, body.Center().y, 20, 20}
                                    : Rect{body.XMax() + 20, body.Center().y, 20, 20};
    EXPECT_LT(picture.Share(beside, white, 1), 0.5f) << picture.Save();
}

}  // namespace
