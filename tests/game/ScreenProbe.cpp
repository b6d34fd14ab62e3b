/*
 * Draws the game's screen off screen and judges texts and colours by the picture's pixels. Draw
 * has to come first, since the probes read what the renderer last drew. Readable ties the rest
 * together: it checks that a text's box lies on the picture and its lines fit, takes the colour
 * under the letters from Ground, and asks Ink how many pixels contrast with it. The free functions
 * find the texts and boxes to probe and do the colour arithmetic.
 */
#include "game/ScreenProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "data/Common.h"
#include "data/LocalizatioTex.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace screenprobe {

using engine::Color32;
using engine::Rect;

std::string Describe(Color32 c) {
    std::ostringstream s;
    s << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
    return s.str();
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << "," << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

std::vector<engine::Text*> ShownTexts(engine::GameObject* root) {
    std::vector<engine::Text*> shown;
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false))
        if (text->Enabled() && text->gameObject()->ActiveInHierarchy() && !text->PlainText().empty())
            shown.push_back(text);
    return shown;
}

// The list is taken after the rewriting, so a text whose string is empty in this language drops
// out of it and the caller's count of texts no longer matches.
std::vector<engine::Text*> InLanguage(engine::GameObject* root, const std::string& language) {
    for (LocalizatioTex* keyed : root->GetComponentsInChildren<LocalizatioTex>(true))
        LocalizatioTex::SetTex(keyed->gameObject()->GetComponent<engine::Text>(),
                               Common::GetString(keyed->stringID, language), language);
    return ShownTexts(root);
}

Rect On(engine::GameObject* root, const char* path) {
    engine::Transform* node = root->transform()->Find(path);
    EXPECT_NE(node, nullptr) << path;
    // After a missing node the caller goes on with an empty box, in which the probes find no
    // pixels and Share gives 0.
    return node ? ScreenRect(node).value_or(Rect{}) : Rect{};
}

void ExpectReadable(Shot& shot, const std::vector<engine::Text*>& texts) {
    for (engine::Text* text : texts) {
        SCOPED_TRACE(text->gameObject()->name + ": " + text->text());
        EXPECT_TRUE(shot.Readable(*text)) << shot.Save();
    }
}

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// For example, the middle 0.3 to 0.7 of a 400x300 rect at (100,200) is 160x120 at (220,290).
Rect Part(const Rect& r, float x0, float y0, float x1, float y1) {
    return {r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0)};
}

namespace {

// Undoes the sRGB curve, because luminance is a weighted sum of linear light: 128 becomes about
// 0.22, not 0.5. Channels up to 10 fall on the curve's straight part.
float Linear(uint8_t channel) {
    const float c = channel / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The pixels of a box that lie on the picture.
template <typename F>
void ForEach(const engine::OffscreenRenderer& renderer, const Rect& box, F&& f) {
    // Rounding inwards keeps to whole pixels inside the box: from x 10.4 to 15.4 it visits 11 to
    // 14. A box wholly off the picture visits none.
    const int x0 = std::max(0, int(std::ceil(box.x))), y0 = std::max(0, int(std::ceil(box.y)));
    const int x1 = std::min(renderer.Width(), int(std::floor(box.XMax())));
    const int y1 = std::min(renderer.Height(), int(std::floor(box.YMax())));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f(renderer.GetPixel(x, y));
}

// Letters drawn, leaving out spaces and line breaks (UTF-8 continuation bytes are not letters).
int Glyphs(const std::string& text) {
    // Counts the first byte of each character, so "Zoë 2" gives 4 although it is six bytes long.
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 && c != ' ' && c != '\n' && c != '\t';
    return n;
}

}  // namespace

float Luminance(Color32 c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// The order of the two colours does not matter, and the 0.05 keeps the divisor above zero when the
// darker one is black.
float Contrast(Color32 a, Color32 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Shot::~Shot() {
    renderer_.Scene().ReleaseTextures();
}

bool Shot::Draw() {
    if (!renderer_.Render(engine::Screen::Width(), engine::Screen::Height())) return false;
    // SNOOPWELL_SHOTS=folder keeps every picture, to look at the screens as a player sees them.
    if (const char* folder = std::getenv("SNOOPWELL_SHOTS"); folder && *folder)
        renderer_.RenderToPng((std::filesystem::path(folder) / (name_ + ".png")).string(),
                              engine::Screen::Width(), engine::Screen::Height());
    return true;
}

Color32 Shot::Ground(const Rect& box) const {
    // Colours counted in coarse bins, then averaged inside the commonest bin.
    struct Bin {
        int count = 0;
        long r = 0, g = 0, b = 0;
    };
    std::map<int, Bin> bins;
    ForEach(renderer_, box, [&](Color32 c) {
        // The key keeps the top five bits of each channel, so shades within the same step of 8
        // share a bin: (184,73,47) goes to 23, 9, 5. The sums keep the full values for the
        // average.
        Bin& bin = bins[(c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)];
        ++bin.count;
        bin.r += c.r;
        bin.g += c.g;
        bin.b += c.b;
    });
    const Bin* best = nullptr;
    // On a tie the bin with the lower key stays, so the result does not depend on the order of the
    // pixels.
    for (const auto& [key, bin] : bins)
        if (!best || bin.count > best->count) best = &bin;
    // No pixel of the box was on the picture; alpha 0 tells this from a real ground, which has
    // 255.
    if (!best) return {0, 0, 0, 0};
    return Color32(uint8_t(best->r / best->count), uint8_t(best->g / best->count),
                   uint8_t(best->b / best->count), 255);
}

// Pixels lighter and darker than the ground both count, so it serves light and dark letters alike.
int Shot::Ink(const Rect& box, Color32 ground, float ratio) const {
    int n = 0;
    ForEach(renderer_, box, [&](Color32 c) { n += Contrast(c, ground) >= ratio; });
    return n;
}

int Shot::Near(const Rect& box, Color32 colour, int tolerance) const {
    int n = 0;
    ForEach(renderer_, box, [&](Color32 c) { n += screenprobe::Near(c, colour, tolerance); });
    return n;
}

float Shot::Share(const Rect& box, Color32 colour, int tolerance) const {
    int total = 0, near = 0;
    // Not clipped to the picture as ForEach is, so that a box partly off the screen is measured
    // over its whole area.
    for (int y = int(std::ceil(box.y)); y < int(std::floor(box.YMax())); ++y)
        for (int x = int(std::ceil(box.x)); x < int(std::floor(box.XMax())); ++x) {
            ++total;
            near += screenprobe::Near(At(x, y), colour, tolerance);
        }
    return total ? float(near) / float(total) : 0.0f;
}

::testing::AssertionResult Shot::Readable(engine::Text& text, float ratio) const {
    const std::string shown = text.PlainText();
    auto* rect = dynamic_cast<engine::RectTransform*>(text.transform());
    std::optional<Rect> box = ScreenRect(text.transform());
    // The width is a divisor further down, so a rect without one has to be turned away here.
    if (!rect || !box || rect->GetRect().width <= 0)
        return ::testing::AssertionFailure() << "\"" << shown << "\" has no rect on screen";
    // Half a pixel of slack on each side allows for rounding in the layout.
    if (box->x < -0.5f || box->y < -0.5f || box->XMax() > float(renderer_.Width()) + 0.5f ||
        box->YMax() > float(renderer_.Height()) + 0.5f)
        return ::testing::AssertionFailure()
               << name_ << ": \"" << shown << "\" in " << Describe(*box) << " runs off the screen";
    const engine::TextMetrics lines = text.Measure();
    // Both heights are in the rect's own units, not in screen pixels.
    if (!lines.AllShown() || lines.height > rect->GetRect().height + 1)
        return ::testing::AssertionFailure()
               << name_ << ": \"" << shown << "\" takes " << lines.lines.size() << " lines, " << lines.height
               << " units high, in a rect " << rect->GetRect().height << " high";
    // A glyph's strokes cover about a tenth of its em square; a fifth of that reaching the contrast
    // leaves room for the soft edges of small letters and still fails letters that do not stand out.
    const float em = float(lines.fontSize) * box->width / rect->GetRect().width;
    // The em is in screen pixels: size 40 in a rect 500 units wide drawn 250 pixels wide is 20.
    // Ten letters then want 0.02 * 20 * 20 * 10 = 80 pixels, 0.02 being a fifth of a tenth.
    const int wanted = int(0.02f * em * em * float(Glyphs(shown)));
    const Color32 ground = Ground(*box);
    const int ink = Ink(*box, ground, ratio);
    // A text of spaces alone, or one so small that the wanted count rounds down to 0, fails
    // instead of passing with no ink.
    if (ink >= wanted && wanted > 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name_ << ": \"" << shown << "\" in " << Describe(*box) << " on " << Describe(ground) << ": "
           << ink << " pixels at " << ratio << ":1 or more, want " << wanted;
}

std::string Shot::Save() {
    namespace fs = std::filesystem;
    // The file is named after the shot, so a later shot of the same name replaces it.
    fs::path path = fs::temp_directory_path() / ("snoopwell-" + name_ + ".png");
    return renderer_.RenderToPng(path.string(), engine::Screen::Width(), engine::Screen::Height())
               ? path.string()
               : "(not written)";
}

}  // namespace screenprobe
