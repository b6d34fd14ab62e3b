#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "PresentFixture.h"
#include "engine/core/Input.h"
#include "engine/present/FontChain.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/world/Material.h"

using namespace presenttest;

namespace {

enum class Kind { Image, SpriteImage, RawImage, Text };

// One graphic in the middle of the screen, over black: its own colour, what its picture holds, a tint.
struct TintCase {
    const char* name;
    Kind kind;
    Color own;
    Color32 picture;  // the sprite's or raw image's texture; unused for plain images and texts
    Color tint;
    Color32 drawn;
    bool grey = false;
    std::string text = "\u2588\u2588";  // full blocks: solid ink to probe
};

void PrintTo(const TintCase& c, std::ostream* os) {
    *os << c.name;
}

class UiTintRenderTest : public PresentTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(UiTintRenderTest, TheTintMultipliesWhatIsDrawn) {
    const TintCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, {100, 200}, {120, 80});
    Graphic* g = nullptr;
    switch (c.kind) {
        case Kind::Image:
            g = go->AddComponent<Image>();
            break;
        case Kind::SpriteImage: {
            auto* image = go->AddComponent<Image>();
            image->sprite = Sprite::Create(Solid(c.picture), {0, 0, 4, 4});
            g = image;
            break;
        }
        case Kind::RawImage: {
            auto* raw = go->AddComponent<RawImage>();
            raw->texture = Solid(c.picture);
            g = raw;
            break;
        }
        case Kind::Text: {
            ASSERT_GE(FontChain::Shared().FaceCount(), 1) << "DejaVu Sans is not installed";
            auto* text = go->AddComponent<Text>();
            text->fontSize = 48;
            text->alignment = TextAnchor::MiddleCenter;
            text->SetText(c.text);
            g = text;
            break;
        }
    }
    g->color = c.own;
    if (c.grey) {
        g->material = std::make_shared<Material>(Shader::Find("UI/Default"));
        g->material->name = "UIGrey";
    }
    g->SetTintColor(c.tint);
    Draw();
    EXPECT_TRUE(Near(At(100, 200), c.drawn));
    // The tint taken off again, the graphic draws in its own colour: nothing of the tint stayed behind.
    g->SetTintColor(Color::White());
    Draw();
    EXPECT_FALSE(Near(At(100, 200), c.drawn, 10)) << "still tinted";
}

const Color kBrick{0.70f, 0.25f, 0.20f, 1};
const Color kHalf{0.5f, 0.5f, 0.5f, 1};
const Color32 kOrange{200, 100, 50, 255};

INSTANTIATE_TEST_SUITE_P(
    Kinds, UiTintRenderTest,
    ::testing::Values(
        TintCase{"PlainImage", Kind::Image, kBrick, {}, kHalf, {89, 32, 26, 255}},
        TintCase{"SpriteInWhite",
                 Kind::SpriteImage,
                 Color::White(),
                 kOrange,
                 {1, 0.5f, 0.5f, 1},
                 {200, 50, 25, 255}},
        TintCase{"SpriteInAColour",
                 Kind::SpriteImage,
                 {0.5f, 1, 1, 1},
                 kOrange,
                 {1, 1, 0.5f, 1},
                 {100, 100, 25, 255}},
        TintCase{"RawImage",
                 Kind::RawImage,
                 {0.2f, 0.4f, 0.8f, 1},
                 {255, 255, 255, 255},
                 {0.5f, 1, 0.5f, 1},
                 {26, 102, 102, 255}},
        TintCase{
            "HalfSeeThroughTint", Kind::Image, Color::White(), {}, {1, 1, 1, 0.5f}, {128, 128, 128, 255}},
        TintCase{"GreyMaterialGreysTheTintedColour", Kind::Image, kBrick, {}, kHalf, {48, 48, 48, 255}, true},
        TintCase{"Text", Kind::Text, {1, 1, 0, 1}, {}, {0, 1, 1, 1}, {0, 255, 0, 255}},
        TintCase{"RichTextColourRun",
                 Kind::Text,
                 Color::White(),
                 {},
                 kHalf,
                 {128, 0, 0, 255},
                 false,
                 "<color=#ff0000>\u2588\u2588</color>"}),
    [](const auto& info) { return std::string(info.param.name); });

class UiTintButtonTest : public PresentTest {};

// A brick-red button as a player sees it: its colour at rest, darker while held, greyed when disabled, and
// brick-red again afterwards.
TEST_F(UiTintButtonTest, KeepsItsColourThroughItsStates) {
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject::New("EventSystem")->AddComponent<EventSystem>();
    Image* face = MakeImage(canvas, {100, 200}, {100, 60}, kBrick);
    auto* button = face->gameObject()->AddComponent<Button>();
    const Color32 rest{179, 64, 51, 255};
    struct Step {
        const char* what;
        bool down;
        bool interactable;
        Color32 drawn;
    };
    // Pressed: the default 0.78 grey; disabled: 0.78 grey at half alpha, over black.
    for (Step s : {Step{"at rest", false, true, rest}, Step{"held", true, true, {140, 50, 40, 255}},
                   Step{"released", false, true, rest}, Step{"disabled", false, false, {70, 25, 20, 255}},
                   Step{"enabled", false, true, rest}}) {
        SCOPED_TRACE(s.what);
        button->SetInteractable(s.interactable);
        Input::SetMousePosition({100, 200});
        Input::SetMouseButton(0, s.down);
        Frames(1);
        Draw();
        // Hovered and selected states are near-white (0.96): a little give.
        EXPECT_TRUE(Near(At(100, 200), s.drawn, 8));
        EXPECT_EQ(face->color, kBrick);
    }
}

}  // namespace
