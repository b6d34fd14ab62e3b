// Pictures of the whole game drawn off screen, with no window and no display, checked by probes where
// known elements must be: each probe box is read from the object's rect or sprite on screen as the
// frame stands, so the probes follow the layout and the story camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "services/LoadView.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Rect;
using screenprobe::Describe;
using screenprobe::Part;
using screenprobe::ScreenRect;
using screenprobe::Shot;

// An opaque texel as a graphic's colour tints it (alpha left out).
Color32 Tint(Color32 texel, Color c) {
    Color t = texel;
    return Color32(Color(t.r * c.r, t.g * c.g, t.b * c.b, 1));
}

// What a white picture tinted by a graphic's colour draws as.
Color32 Tinted(Color c) {
    return Tint({255, 255, 255, 255}, c);
}

// The game screen drawn at its own size, with probes of where a sprite or a colour shows.
class Picture : public Shot {
public:
    using Shot::At;
    using Shot::Shot;

    Color32 At(float x, float y) const { return At(int(std::floor(x)), int(std::floor(y))); }

    // At least `share` of the box's pixels are near one of the colours.
    ::testing::AssertionResult Mostly(const Rect& box, std::vector<Color32> colours, float share = 0.9f,
                                      int tolerance = 12) const {
        int total = 0, near = 0;
        ForEach(box, [&](Color32 c) {
            ++total;
            if (std::any_of(colours.begin(), colours.end(),
                            [&](Color32 w) { return screenprobe::Near(c, w, tolerance); }))
                ++near;
        });
        if (total > 0 && near >= share * total) return ::testing::AssertionSuccess();
        return Fail(box) << near << " of " << total << " pixels near " << Describe(colours.front())
                         << (colours.size() > 1 ? " and the like" : "");
    }
    // At least minPixels of the box's pixels are near the ink colour.
    ::testing::AssertionResult HasInk(const Rect& box, Color32 ink, int minPixels, int tolerance = 40) const {
        int near = 0;
        ForEach(box, [&](Color32 c) { near += screenprobe::Near(c, ink, tolerance); });
        if (near >= minPixels) return ::testing::AssertionSuccess();
        return Fail(box) << near << " pixels near " << Describe(ink) << ", want " << minPixels;
    }

    // Compares the picture with a sprite's opaque texels on a grid over a part of it (fractions of the
    // sprite from its bottom left), the whole sprite drawn over the screen rect `drawn`; answers how many
    // the picture shows within the tolerance, of how many were compared.
    std::pair<int, int> Matches(const engine::Sprite& sprite, const Rect& drawn, Color tint, bool flipX,
                                Rect part = {0, 0, 1, 1}, int tolerance = 24) const {
        int matched = 0, compared = 0;
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(sprite.texture);
        if (!texture) return {0, 0};
        constexpr int kSteps = 16;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j) {
                float u = part.x + part.width * (i + 0.5f) / kSteps;
                float v = part.y + part.height * (j + 0.5f) / kSteps;
                const int tx = int(sprite.rect.x + u * sprite.rect.width);
                const int ty = int(sprite.rect.y + v * sprite.rect.height);
                // Only where the picture is flat around the texel: edges blur when it is scaled.
                const Color32 texel = texture->GetPixel32(tx, ty);
                bool flat = texel.a == 255;
                for (auto [dx, dy] : {std::pair(-3, 0), std::pair(3, 0), std::pair(0, -3), std::pair(0, 3)}) {
                    Color32 n = texture->GetPixel32(tx + dx, ty + dy);
                    flat = flat && n.a == 255 && screenprobe::Near(n, texel, 6);
                }
                if (!flat) continue;
                float across = flipX ? 1 - u : u;
                ++compared;
                matched += screenprobe::Near(At(drawn.x + across * drawn.width, drawn.y + v * drawn.height),
                                             Tint(texel, tint), tolerance);
            }
        return {matched, compared};
    }
    // Most of the compared texels are shown.
    ::testing::AssertionResult Shows(const std::string& what, std::pair<int, int> matches,
                                     int minCompared = 20, float share = 0.85f) const {
        auto [matched, compared] = matches;
        if (compared >= minCompared && matched >= share * compared) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << Name() << ": " << what << " shows " << matched << " of "
                                             << compared << " of its picture's texels where they belong";
    }

private:
    // Every pixel of the box, those off the picture as clear ones.
    template <typename F>
    void ForEach(const Rect& box, F&& f) const {
        for (int y = int(std::ceil(box.y)); y < int(std::floor(box.YMax())); ++y)
            for (int x = int(std::ceil(box.x)); x < int(std::floor(box.XMax())); ++x) f(At(x, y));
    }
    ::testing::AssertionResult Fail(const Rect& box) const {
        Color32 middle = At(box.Center().x, box.Center().y);
        return ::testing::AssertionFailure()
               << Name() << " box " << Describe(box) << " (middle " << Describe(middle) << "): ";
    }
};

template <typename T>
T* Component(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// Where a UI image's sprite lands inside its rect: the whole rect, or fitted into it keeping its shape.
Rect ImageOnScreen(const engine::Image& image, const Rect& rect) {
    auto sprite = image.ActiveSprite();
    if (!image.preserveAspect || !sprite || sprite->rect.height <= 0 || rect.height <= 0) return rect;
    float aspect = sprite->rect.width / sprite->rect.height;
    float w = std::min(rect.width, rect.height * aspect), h = w / aspect;
    return {rect.Center().x - w / 2, rect.Center().y - h / 2, w, h};
}

// ---- the boot's loading screen ----

struct ScreenCase {
    const char* name;
    int width, height;
};

class LoadingScreenshot : public gametest::GameTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LoadingScreenshot, ShowsItsBackgroundBarAndMarkerWhereTheirRectsAre) {
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
    ASSERT_TRUE(LoadScene("Launch"));
    LoadView* view = engine::FindObjectOfType<LoadView>();
    ASSERT_NE(view, nullptr) << ErrorText();
    Seconds(LoadView::FillSeconds / 2);
    ASSERT_TRUE(view->progressImg);
    const float fill = view->progressImg->FillAmount();
    ASSERT_GT(fill, 0.3f);
    ASSERT_LT(fill, 0.7f);
    // The scene's camera clears to the loading screen's own colour; another one tells them apart, so the
    // background seen is the screen's image covering the whole screen.
    GameObject* camera = GameObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    camera->GetComponent<engine::Camera>()->backgroundColor = Color(1, 0, 1, 1);

    engine::Transform* root = view->transform();
    engine::Transform* logo = root->Find("LoadView/logo");
    auto* title = Component<engine::Image>(root->Find("LoadView/Title"));
    ASSERT_TRUE(title && title->ActiveSprite()) << "the screen shows the game's title";
    std::optional<Rect> titleRect = ScreenRect(title->transform());
    std::optional<Rect> screen = ScreenRect(root->Find("LoadView"));
    std::optional<Rect> groove = ScreenRect(root->Find("LoadView/ProgressBg"));
    std::optional<Rect> bar = ScreenRect(root->Find("LoadView/Progress"));
    std::optional<Rect> marker = ScreenRect(root->Find("LoadView/Progress/Women"));
    ASSERT_TRUE(screen && groove && bar && marker && titleRect);
    Picture picture(std::string("loading-") + GetParam().name);
    ASSERT_TRUE(picture.Draw());

    const Color32 background = Tinted({0.96f, 0.93f, 0.88f, 1});
    const Color32 filled = Tinted({0.85f, 0.45f, 0.35f, 1});
    const Color32 unfilled = Tinted({0.8f, 0.76f, 0.7f, 1});
    // Above the title and between it and the bar, the page is bare.
    const Rect titleDrawn = ImageOnScreen(*title, *titleRect);
    EXPECT_TRUE(
        picture.Mostly({0, titleDrawn.YMax() + 2, screen->width, screen->YMax() - titleDrawn.YMax() - 2},
                       {background}, 0.99f))
        << picture.Save();
    EXPECT_TRUE(picture.Mostly({0, marker->YMax() + 2, screen->width, titleDrawn.y - marker->YMax() - 4},
                               {background}, 0.99f))
        << picture.Save();
    EXPECT_TRUE(picture.Mostly(Part(*screen, 0, 0, 1, 0.05f), {background}, 0.99f)) << picture.Save();
    // Below the groove's gloss and clear of the rounded ends and the marker.
    EXPECT_TRUE(picture.Mostly(Part(*bar, 0.05f, 0.15f, fill - 0.1f, 0.5f), {filled})) << picture.Save();
    EXPECT_TRUE(picture.Mostly(Part(*groove, fill + 0.1f, 0.15f, 0.95f, 0.5f), {unfilled})) << picture.Save();
    // The magnifier's brass rim and its pale lens ride above the bar's end.
    EXPECT_TRUE(picture.HasInk(*marker, Color32(201, 149, 43, 255), 100, 20)) << picture.Save();
    EXPECT_TRUE(picture.HasInk(*marker, Color32(214, 238, 246, 255), 400, 12)) << picture.Save();
    EXPECT_NEAR(marker->Center().x, bar->x + bar->width * fill, bar->width * 0.03f)
        << "the marker rides the end of the fill";
    // The screen hides its logo at wake; the title stands above the bar, whole on screen, its gold
    // letters and dark outline drawn.
    EXPECT_FALSE(logo->gameObject()->ActiveSelf());
    EXPECT_GT(titleDrawn.y, marker->YMax()) << Describe(titleDrawn);
    EXPECT_GE(titleDrawn.x, 0) << Describe(titleDrawn);
    EXPECT_LE(titleDrawn.XMax(), screen->XMax()) << Describe(titleDrawn);
    EXPECT_TRUE(
        picture.Shows("the title", picture.Matches(*title->ActiveSprite(), titleDrawn, title->color, false)))
        << picture.Save();
    EXPECT_TRUE(picture.HasInk(titleDrawn, Color32(242, 193, 78, 255),
                               int(titleDrawn.width * titleDrawn.height / 20), 16))
        << picture.Save();
    EXPECT_TRUE(picture.HasInk(titleDrawn, Color32(59, 42, 36, 255),
                               int(titleDrawn.width * titleDrawn.height / 20), 16))
        << picture.Save();
}

INSTANTIATE_TEST_SUITE_P(Screens, LoadingScreenshot,
                         ::testing::Values(ScreenCase{"Phone", 1080, 2340}, ScreenCase{"Squat", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the first level ----

class LevelScreenshot : public gametest::GameTest {
protected:
    static TalkView* ShownBubble() {
        TalkView* bubble = UIManager::GetWindow<TalkView>();
        if (!bubble || !bubble->gameObject()->ActiveInHierarchy() || !bubble->tip || !bubble->bg)
            return nullptr;
        engine::Text* text = bubble->tip.Get();
        if (!text->gameObject()->ActiveInHierarchy() || text->text().empty()) return nullptr;
        return bubble->bg->gameObject()->ActiveInHierarchy() ? bubble : nullptr;
    }
    // The story camera has faded in.
    static bool Clear() {
        auto* story = MiniFramework::CameraController::Instanse();
        return story && !story->IsFading;
    }
    static engine::Camera* StoryCamera() {
        auto* story = MiniFramework::CameraController::Instanse();
        return story ? story->Mycamera() : nullptr;
    }
};

// Where a world sprite lands on screen through a camera (no rotation: an axis-aligned rect).
Rect SpriteOnScreen(const engine::SpriteRenderer& sr, const engine::Camera& camera) {
    const engine::Bounds b = sr.GetBounds();
    engine::Vector3 lo = camera.WorldToScreenPoint(b.Min()), hi = camera.WorldToScreenPoint(b.Max());
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

const Color32 kBubbleText = Tinted({0.1f, 0.1f, 0.1f, 1});
const Color32 kAnswerText = Tinted({0.15f, 0.12f, 0.1f, 1});
const Color32 kWhite{255, 255, 255, 255};

TEST_F(LevelScreenshot, SpeechBubbleIsAWhitePanelShapedWithItsTailAndTheTextInkedInside) {
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(RunUntil([] { return ShownBubble() && Clear(); }, 30)) << ErrorText();
    Frames(2);  // placed over its actor and laid out
    TalkView* bubble = ShownBubble();
    ASSERT_NE(bubble, nullptr);
    std::optional<Rect> panel = ScreenRect(bubble->bg.Get());
    std::optional<Rect> text = ScreenRect(bubble->tip->transform());
    ASSERT_TRUE(panel && text);
    ASSERT_GT(panel->y, 0) << "the bubble is on screen";
    ASSERT_LT(panel->YMax(), engine::Screen::Height());
    Picture picture("bubble");
    ASSERT_TRUE(picture.Draw());

    // The panel shows through everywhere around the speech's letters, and they are dark.
    EXPECT_TRUE(picture.Mostly(*text, {kWhite}, 0.7f, 14)) << picture.Save();
    EXPECT_TRUE(picture.HasInk(*text, kBubbleText, 150)) << bubble->tip->text() << "\n" << picture.Save();
    // Below the body only its tail is drawn, white inside its outline; the room shows beside it.
    std::optional<Rect> tail = ScreenRect(bubble->tail.Get());
    ASSERT_TRUE(tail);
    const bool mirrored = bubble->bg->LocalScale().x < 0;
    const float inside0 = mirrored ? tail->XMax() - 40 : tail->x + 20;
    EXPECT_TRUE(picture.Mostly({inside0, panel->y - 14, 20, 6}, {kWhite}, 0.9f, 14)) << picture.Save();
    const bool tailLeft = tail->Center().x < panel->Center().x;
    const Rect beside = Part(*panel, tailLeft ? 0.65f : 0.1f, 0, tailLeft ? 0.9f : 0.35f, 0);
    EXPECT_FALSE(picture.Mostly({beside.x, panel->y - 40, beside.width, 30}, {kWhite}, 0.5f, 14))
        << "beside the tail " << picture.Save();
}

TEST_F(LevelScreenshot, FirstChoiceShowsTheAnswerCellsOverTheRoomAndItsActors) {
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(ReachChoice(1)) << ErrorText();
    Seconds(1);  // the answer panel has come up
    ASSERT_TRUE(Clear());
    const std::vector<std::string>& answers = Messages().back().answers;
    ASSERT_GE(answers.size(), 2u);
    Map* map = Map::Ins.Get();
    ASSERT_TRUE(map && map->sceneRoot && map->sceneRoot->ChildCount() == 1);
    engine::Transform* room = map->sceneRoot->GetChild(0);
    engine::Camera* camera = StoryCamera();
    ASSERT_NE(camera, nullptr);
    Picture picture("first-choice");
    ASSERT_TRUE(picture.Draw());

    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("answer " + std::to_string(i) + " " + answers[i]);
        GameObject* cellObject = GameObject::Find("UiRoot/MainView(Clone)/Actions/" + std::to_string(i));
        ASSERT_NE(cellObject, nullptr);
        engine::Transform* cell = cellObject->transform();
        auto* icon = Component<engine::Image>(cell->Find("Image"));
        ASSERT_TRUE(icon && icon->ActiveSprite()) << "the answer has its picture";
        std::optional<Rect> cellRect = ScreenRect(cell), iconRect = ScreenRect(icon->transform()),
                            label = ScreenRect(cell->Find("Text"));
        ASSERT_TRUE(cellRect && iconRect && label);
        // The card between its edge and the picture, then the picture itself, then its word.
        EXPECT_TRUE(
            picture.Mostly(Part(*cellRect, 0.1f, 0.4f, 0.25f, 0.8f), {Tinted({0.98f, 0.95f, 0.88f, 1})}))
            << picture.Save();
        EXPECT_TRUE(picture.Shows(
            "the answer's picture",
            picture.Matches(*icon->ActiveSprite(), ImageOnScreen(*icon, *iconRect), icon->color, false)))
            << picture.Save();
        EXPECT_TRUE(picture.HasInk(*label, kAnswerText, 100)) << picture.Save();
    }

    // Bare wall between the framed picture and the window, and floor boards between the skirting and the
    // rug, as fractions of the room's picture from its bottom left: the picture's own colours there.
    auto* wall = Component<engine::SpriteRenderer>(room->Find("Background"));
    ASSERT_TRUE(wall && wall->sprite);
    const Rect roomOnScreen = SpriteOnScreen(*wall, *camera);
    struct Place {
        const char* name;
        Rect part;
    };
    for (const Place& place :
         {Place{"wall", {0.24f, 0.49f, 0.09f, 0.2f}}, Place{"floor", {0.25f, 0.37f, 0.45f, 0.02f}}})
        EXPECT_TRUE(
            picture.Shows(std::string("the room's ") + place.name,
                          picture.Matches(*wall->sprite, roomOnScreen, wall->color, wall->flipX, place.part)))
            << picture.Save();

    // The detective stands in front of everyone else in the room.
    auto* actor = Component<engine::SpriteRenderer>(room->Find("Nora"));
    ASSERT_TRUE(actor && actor->sprite);
    EXPECT_TRUE(picture.Shows(
        "Nora", picture.Matches(*actor->sprite, SpriteOnScreen(*actor, *camera), actor->color, actor->flipX)))
        << picture.Save();
}

}  // namespace
