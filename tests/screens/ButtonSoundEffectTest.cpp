// The button feedback: the whole button with its label darkens while the pointer holds it, and a click
// plays the button sound, the haptic pulse or both, each only while its setting is on.
#include "screens/ButtonSoundEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "base/SettingReader.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"
#include "screens/ScreensComponents.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

namespace {

using engine::Color;

// A 200 x 400 screen whose canvas units are pixels; the button, with its label, sits in the middle.
constexpr const char* kView = R"({
  "name": "View", "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "EventSystem"}],
  "children": [
    {"name": "Ok", "transform": {"type": "RectTransform", "sizeDelta": [100, 60]},
     "components": [
       {"type": "Image", "fields": {"color": [0.7, 0.25, 0.2, 1]}},
       {"type": "ButtonSoundEffect", "fields": {"type": 3}}],
     "children": [
       {"name": "Label", "transform": {"type": "RectTransform", "sizeDelta": [100, 60]},
        "components": [{"type": "Text", "fields": {"text": "OK", "color": [1, 0.95, 0.8, 1],
                                                   "raycastTarget": false}}]}]}]
})";

// These two repeat the colours written in kView and have to change together with them; Tinted
// compares the graphics against them.
const Color kBrick{0.7f, 0.25f, 0.2f, 1};
const Color kCream{1, 0.95f, 0.8f, 1};

// Compares the four channels, alpha included, with a small tolerance, because the colours are
// floats that have passed through parsing and tinting.
bool Near(Color a, Color b) {
    auto n = [](float x, float y) { return std::abs(x - y) < 1e-4f; };
    return n(a.r, b.r) && n(a.g, b.g) && n(a.b, b.b) && n(a.a, b.a);
}

// Builds a real button under an event system and drives it with the pointer, so that presses,
// releases and clicks reach the component the way they do in the game.
class ButtonSoundEffectTest : public enginetest::EngineTest {
protected:
    void Configure(engine::EngineOptions& o) override {
        // With this size the 100 x 60 button covers x 50 to 150 and y 170 to 230. The default
        // point of Pointer, (100, 200), is its centre, and (10, 10) lies well outside.
        o.screenWidth = 200;
        o.screenHeight = 400;
    }
    void SetUp() override {
        EngineTest::SetUp();
        RegisterMiniFrameworkComponents();
        RegisterScreensComponents();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        // Keeps a plain pointer before the ownership moves to NativePlatform. It stays usable
        // until TearDown resets the platform.
        native = library.get();
        engine::NativePlatform::Set(std::move(library));
        // The wrapper is reset and started after the scripted library is in place, so its calls
        // land where the tests can count them.
        ARDEO::ZRNative::ResetInstance();
        ARDEO::ZRNative::Instance().Start();
        ResetSound();
        // Has to follow ResetSound, which resets the statics of this same class and could undo the
        // setting.
        VQSound2D::isLoadFromResources = true;
        // Gives the button sound a clip to load, so that "is playing" can become true without the
        // game's own audio.
        engine::Resources::AddBuiltIn("Audio/button", enginetest::SilentWav(1), ".wav");
        engine::GameObject::New("_ZRLibraryEngine_")->AddComponent<VQSound2D>();

        engine::GameObject* view = engine::Instantiate(engine::Template::Parse(kView));
        ASSERT_NE(view, nullptr);
        engine::Transform* ok = view->transform()->Find("Ok");
        ASSERT_NE(ok, nullptr);
        effect = ok->gameObject()->GetComponent<ButtonSoundEffect>();
        image = ok->gameObject()->GetComponent<engine::Image>();
        label = ok->Find("Label")->gameObject()->GetComponent<engine::Text>();
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(label, nullptr);
        // A second listener on the same button. It counts the taps that still arrive while the
        // effect handles the press.
        EventHandle::RegistEvent<EventHandle::Click>(ok, [this](engine::GameObject*) { ++clicks; });
        Frames(1);
    }
    void TearDown() override {
        // The input state is static: a test that ends with the button held would hand a pressed
        // pointer to the next one.
        engine::Input::SetMouseButton(0, false);
        UserData::Release();
        ResetSound();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        EngineTest::TearDown();
    }
    // Runs before and after a test, since the sound state and the settings live in statics that
    // outlast the fixture.
    static void ResetSound() {
        VQSound2D::ResetStatics();
        Common::ResetSoundStatics();
        Voice::ResetStatics();
        ARDEO::SettingReader::Unload();
    }
    // Sets the position before the button and then runs one frame, which is when the event system
    // notices the change. A click therefore takes two calls, one down and one up.
    static void Pointer(bool down, engine::Vector2 at = {100, 200}) {
        engine::Input::SetMousePosition(at);
        engine::Input::SetMouseButton(0, down);
        engine::Engine::RunFrames(1);
    }
    // Both graphics tinted with `tint`, their own colours untouched.
    ::testing::AssertionResult Tinted(Color tint) const {
        // A graphic's own colour and its tint are separate values, and the press may change just
        // the tint. The colours are checked first, and the message tells which graphic failed.
        if (!Near(image->color, kBrick) || !Near(label->color, kCream))
            return ::testing::AssertionFailure() << "a graphic lost its own colour";
        if (!Near(image->TintColor(), tint)) return ::testing::AssertionFailure() << "button not tinted";
        if (!Near(label->TintColor(), tint)) return ::testing::AssertionFailure() << "label not tinted";
        return ::testing::AssertionSuccess();
    }

    engine::ScriptedNativeLibrary* native = nullptr;
    ButtonSoundEffect* effect = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
    int clicks = 0;
};

TEST_F(ButtonSoundEffectTest, PressTintsTheWholeButtonAndReleaseRestoresIt) {
    EXPECT_TRUE(Tinted(Color::White()));
    Pointer(true);
    EXPECT_TRUE(Tinted(ButtonSoundEffect::PressColor));
    Pointer(false);
    EXPECT_TRUE(Tinted(Color::White()));
    EXPECT_EQ(clicks, 1) << "the button's own tap still arrives";

    // Hidden while held, the button comes back untinted.
    Pointer(true);
    effect->gameObject()->SetActive(false);
    // The release happens while the button is inactive and cannot reach it, so the tint must have
    // been taken off by the hiding or be taken off by the showing.
    Pointer(false);
    effect->gameObject()->SetActive(true);
    EXPECT_TRUE(Tinted(Color::White()));

    // A mark hidden through its tint's alpha stays hidden through a press.
    label->CrossFadeAlpha(0, 0, true);
    Pointer(true);
    // A press may replace red, green and blue but has to keep the tint's alpha: (1, 1, 1, 0)
    // becomes the press colour with alpha 0, and the release leaves that 0 in place too.
    EXPECT_FLOAT_EQ(label->TintColor().a, 0);
    EXPECT_FLOAT_EQ(label->TintColor().r, ButtonSoundEffect::PressColor.r);
    Pointer(false);
    EXPECT_FLOAT_EQ(label->TintColor().a, 0);
}

TEST_F(ButtonSoundEffectTest, WithoutColourChangeAPressLeavesTheButtonAlone) {
    effect->NeedChangeColor = false;
    // A tint other than white is needed here. With white, a release that wrongly resets the tint
    // would look the same as one that leaves it alone.
    image->SetTintColor({0.5f, 0.5f, 1, 1});
    Pointer(true);
    EXPECT_TRUE(Near(image->TintColor(), {0.5f, 0.5f, 1, 1}));
    EXPECT_TRUE(Near(label->TintColor(), Color::White()));
    Pointer(false);
    EXPECT_TRUE(Near(image->TintColor(), {0.5f, 0.5f, 1, 1}));
}

TEST_F(ButtonSoundEffectTest, AClickGivesTheFeedbackOfItsTypeWhereTheSettingsAllowIt) {
    using Type = ButtonSoundEffect::ButtonType;
    struct Case {
        const char* what;
        Type type;
        bool sound, vibration;
        bool wantSound, wantHaptic;
    };
    // The type picks the kinds of feedback and a setting can take away its own kind: ALL with the
    // sound off still gives the haptic pulse, while Voice with the sound off gives nothing.
    const Case cases[] = {
        {"none", Type::None, true, true, false, false},
        {"voice", Type::Voice, true, true, true, false},
        {"voice, sound off", Type::Voice, false, true, false, false},
        {"shake", Type::Shake, true, true, false, true},
        {"shake, vibration off", Type::Shake, true, false, false, false},
        {"all", Type::ALL, true, true, true, true},
        {"all, sound off and vibration on", Type::ALL, false, true, false, true},
        {"all, vibration off", Type::ALL, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Voice::SetVoice(c.sound);
        UserData::Single().SetIsShake(c.vibration);
        effect->type = c.type;
        // Comes after the settings are changed, so that native calls made by the setters do not
        // count as the click's.
        native->ClearCalls();
        // The sound of the previous case may still be running and would pass for this one's. It is
        // stopped first and the statics are reset afterwards.
        Common::StopSoundEffect(ButtonSoundEffect::kSound);
        Common::ResetSoundStatics();
        Pointer(true);
        Pointer(false);
        EXPECT_EQ(Common::IsPlaySoundEffect(ButtonSoundEffect::kSound), c.wantSound);
        // An ASSERT, because the parameter below can be read just when the call was really made.
        ASSERT_EQ(native->CountOf(133), c.wantHaptic ? 1 : 0);
        if (c.wantHaptic) {
            EXPECT_EQ(native->LastParam(133), "2");
        }
    }
}

TEST_F(ButtonSoundEffectTest, APressThatSlidesOffIsNoClickAndGivesNoFeedback) {
    // Both settings are switched on, so the silence below can come just from the slide and not
    // from a setting.
    Voice::SetVoice(true);
    UserData::Single().SetIsShake(true);
    Pointer(true);
    Pointer(false, {10, 10});
    EXPECT_TRUE(Tinted(Color::White()));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Common::IsPlaySoundEffect(ButtonSoundEffect::kSound));
    EXPECT_EQ(native->CountOf(133), 0);
}

TEST_F(ButtonSoundEffectTest, PlayScaleBouncesToATenthLargerAndBack) {
    engine::Transform* t = effect->transform();
    effect->PlayScale();
    // The top of the bounce is reached after 0.05 s, and at 0.15 s in total the scale is back at
    // 1.
    Seconds(0.05f, 0.05f);
    EXPECT_NEAR(t->LocalScale().x, 1.1f, 1e-3f);
    Seconds(0.1f, 0.05f);
    EXPECT_NEAR(t->LocalScale().x, 1.0f, 1e-3f);
}

}  // namespace
