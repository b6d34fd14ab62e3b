#pragma once
// Off-screen pictures of the game's screens, and probes of whether a text can be read where it is
// drawn: its letters against what lies right under them, by the contrast ratio of their luminances
// (1:1 for the same colour, 21:1 for black on white; 4.5:1 is the usual floor for body text).
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/present/OffscreenRenderer.h"
#include "support/ScreenRect.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace screenprobe {

using enginetest::ScreenRect;

// The eleven languages of the text table, by the codes the text lookup reads.
inline constexpr const char* kLanguages[] = {
    "chinese", "english", "chinesetraditional", "japanese", "korean",    "french",
    "german",  "russian", "vietnamese",         "italian",  "portuguese"};

// Within `tolerance` of each other in every channel (alpha left out).
bool Near(engine::Color32 a, engine::Color32 b, int tolerance);
// A part of a rect by fractions of its width and height, from its bottom left.
engine::Rect Part(const engine::Rect& r, float x0, float y0, float x1, float y1);

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
float Luminance(engine::Color32 c);
// (lighter + 0.05) / (darker + 0.05).
float Contrast(engine::Color32 a, engine::Color32 b);

// The game's screen drawn at its own size, so that a picture pixel is a screen pixel.
class Shot {
public:
    explicit Shot(std::string name) : name_(std::move(name)) {}
    ~Shot();

    bool Draw();
    engine::Color32 At(int x, int y) const { return renderer_.GetPixel(x, y); }
    // The commonest colour in the box (what a text is drawn on, its letters being the fewer pixels).
    engine::Color32 Ground(const engine::Rect& box) const;
    // Pixels in the box whose contrast with `ground` is at least `ratio`.
    int Ink(const engine::Rect& box, engine::Color32 ground, float ratio) const;
    // Pixels in the box within `tolerance` of `colour` in every channel.
    int Near(const engine::Rect& box, engine::Color32 colour, int tolerance) const;
    // The share of the box's pixels within `tolerance` of `colour`; those off the picture count too, as
    // clear ones.
    float Share(const engine::Rect& box, engine::Color32 colour, int tolerance = 12) const;

    // The text's letters stand out from what is under them, inside its rect, by at least `ratio` for
    // a good share of a letter's strokes; and every line of it fits its rect.
    ::testing::AssertionResult Readable(engine::Text& text, float ratio = 4.5f) const;

    // For a failure: the picture, where a person can look at it.
    std::string Save();

    const std::string& Name() const { return name_; }

private:
    std::string name_;
    engine::OffscreenRenderer renderer_;
};

// Every text of the object and below it that is shown and says something.
std::vector<engine::Text*> ShownTexts(engine::GameObject* root);
// The same after the object's texts from the text table are written in the language.
std::vector<engine::Text*> InLanguage(engine::GameObject* root, const std::string& language);
// Where the object at the path below the root is drawn; a missing one fails the test.
engine::Rect On(engine::GameObject* root, const char* path);

// Each of the texts can be read in the picture; a failure names the text and saves the picture.
void ExpectReadable(Shot& shot, const std::vector<engine::Text*>& texts);

// The screen under root in each language of the table: its texts written in the language and laid out
// (one frame), the picture drawn, `texts` texts shown and each readable, then probe(shot). The pictures
// of the languages in `keep` are saved for a person to look at.
template <class Probe>
void InEveryLanguage(engine::GameObject* root, const std::string& name, size_t texts, Probe probe,
                     std::initializer_list<std::string_view> keep = {}) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::vector<engine::Text*> shown = InLanguage(root, language);
        engine::Engine::RunFrames(1);
        Shot shot(name + "-" + language);
        ASSERT_TRUE(shot.Draw());
        EXPECT_EQ(shown.size(), texts);
        ExpectReadable(shot, shown);
        probe(shot);
        for (std::string_view kept : keep)
            if (kept == language) shot.Save();
    }
}

std::string Describe(engine::Color32 c);
std::string Describe(const engine::Rect& r);

}  // namespace screenprobe
