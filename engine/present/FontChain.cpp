#include "engine/present/FontChain.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// A configuration of our own, dropped after its look-ups: nothing of fontconfig stays behind.
ConfigPtr LoadConfig() {
    ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) Debug::LogError("FontChain: fontconfig does not load its configuration");
    return config;
}

FontChain::Found FindIn(FcConfig* config, const std::string& family, bool bold) {
    FontChain::Found found;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern) return found;
    // Added as a family, not parsed as a font name, whose syntax gives '-' and ':' meanings.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch) return found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return found;
    found.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    // A font lists its family in several languages; any of them naming the wanted one is a hit.
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const char* text = reinterpret_cast<const char*>(name);
        if (i == 0) found.family = text;
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            found.family = text;
            found.exact = true;
            break;
        }
    }
    // For a bold face fontconfig offers the regular one (or a medium, or an italic) when the family has
    // no bold of its own: that is no bold face.
    if (bold && found.exact) {
        int weight = 0, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
        found.exact = weight >= FC_WEIGHT_DEMIBOLD && slant == FC_SLANT_ROMAN;
    }
    return found;
}

}  // namespace

FontChain::Found FontChain::Find(const std::string& family, bool bold) {
    ConfigPtr config = LoadConfig();
    return config ? FindIn(config.get(), family, bold) : Found{};
}

FontChain::FontChain() {
    if (TTF_Init() != 0)
        Debug::LogError(std::string("FontChain: the font library does not start: ") + TTF_GetError());
    else
        ttfStarted_ = true;
}

FontChain::~FontChain() {
    for (auto& f : faces_)
        for (TTF_Font* font : {f.regular.font, f.bold.font})
            if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontChain::Open(const std::string& path, long index) {
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 16, index);
    if (!font) {
        Debug::LogWarning("FontChain: cannot open " + path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    // Layout adds advances one by one; kerning in the drawn runs would pull them off those positions.
    TTF_SetFontKerning(font, 0);
    return font;
}

bool FontChain::AddFace(const std::string& path, long index) {
    if (!ttfStarted_) return false;
    TTF_Font* font = Open(path, index);
    if (!font) return false;
    faces_.push_back({path, index, {font, 16, TTF_STYLE_NORMAL}, {}});
    faceOf_.clear();
    boldFaceOf_.clear();
    return true;
}

bool FontChain::AddBoldFace(int face, const std::string& path, long index) {
    if (!ttfStarted_ || face < 0 || face >= FaceCount()) return false;
    TTF_Font* font = Open(path, index);
    if (!font) return false;
    Sized& bold = faces_[face].bold;
    if (bold.font) TTF_CloseFont(bold.font);
    bold = {font, 16, TTF_STYLE_NORMAL};
    boldFaceOf_.clear();
    // Bold advances measured with the thickened regular face are stale now.
    for (auto it = advances_.begin(); it != advances_.end();)
        it = std::get<0>(it->first) == face ? advances_.erase(it) : std::next(it);
    return true;
}

bool FontChain::HasBold(int face) const {
    return face >= 0 && face < FaceCount() && faces_[face].bold.font != nullptr;
}

bool FontChain::MadeUpBold(int face, int style) const {
    return (style & TTF_STYLE_BOLD) != 0 && !HasBold(face);
}

FontChain::Sized& FontChain::FontOf(Face& face, int style) {
    return (style & TTF_STYLE_BOLD) && face.bold.font ? face.bold : face.regular;
}

const FontChain::Sized& FontChain::FontOf(const Face& face, int style) {
    return (style & TTF_STYLE_BOLD) && face.bold.font ? face.bold : face.regular;
}

bool FontChain::LoadFamilies(const std::vector<Family>& families) {
    // One configuration for all the look-ups: loading it scans the installed fonts.
    ConfigPtr config = LoadConfig();
    if (!config) return false;
    bool any = false;
    for (const Family& family : families) {
        Found found = FindIn(config.get(), family.name, false);
        if (found.path.empty()) {
            Debug::LogError("FontChain: fontconfig finds no font at all for " + family.name);
            continue;
        }
        if (!found.exact)
            Debug::LogError("FontChain: the font " + family.name + " is not installed; fontconfig offers " +
                            found.family + " (" + found.path + ") in its place");
        auto same = [&](const Face& f) { return f.path == found.path && f.index == found.index; };
        auto it = std::find_if(faces_.begin(), faces_.end(), same);
        int face = static_cast<int>(it - faces_.begin());
        if (it == faces_.end()) {
            if (!AddFace(found.path, found.index)) continue;
            face = FaceCount() - 1;
            // The bold of the family the chain got, which is the stand-in's for a missing one.
            Found bold = FindIn(config.get(), found.family, true);
            if (bold.exact && !(bold.path == found.path && bold.index == found.index))
                AddBoldFace(face, bold.path, bold.index);
            else
                Debug::Log("FontChain: " + found.family + " has no bold face; its bold is drawn thickened");
        }
        any = true;
        if (family.cjk) {
            cjkFace_ = face;
            faceOf_.clear();
            boldFaceOf_.clear();
        }
    }
    return any;
}

bool FontChain::LoadDefaults() {
    // Latin, Cyrillic, Vietnamese and the rest first; then the CJK collection's simplified Chinese face,
    // which also holds the traditional forms, the Japanese kana and Hangul.
    return LoadFamilies({{"DejaVu Sans", false}, {"Noto Sans CJK SC", true}});
}

int FontChain::FaceFor(uint32_t codepoint, int style) {
    // Chosen on the faces the style draws with, so a glyph the bold face lacks comes from the next face.
    auto& chosenFor = (style & TTF_STYLE_BOLD) ? boldFaceOf_ : faceOf_;
    if (auto it = chosenFor.find(codepoint); it != chosenFor.end()) return it->second;
    auto provides = [&](int face) {
        return TTF_GlyphIsProvided32(FontOf(faces_[face], style).font, codepoint);
    };
    int chosen = 0;
    // CJK punctuation and the full-width forms take the CJK face's full-width glyphs, even where the
    // first face has narrow ones of its own.
    const bool fullWidth = (codepoint >= 0x3000 && codepoint <= 0x303F) ||
                           (codepoint >= 0xFF01 && codepoint <= 0xFF60) ||
                           (codepoint >= 0xFFE0 && codepoint <= 0xFFE6);
    if (fullWidth && cjkFace_ >= 0 && cjkFace_ < FaceCount() && provides(cjkFace_)) {
        chosenFor[codepoint] = cjkFace_;
        return cjkFace_;
    }
    for (int i = 0; i < FaceCount(); ++i) {
        if (provides(i)) {
            chosen = i;
            break;
        }
    }
    chosenFor[codepoint] = chosen;
    return chosen;
}

TTF_Font* FontChain::Use(int face, int pixelSize, int style) {
    if (face < 0 || face >= FaceCount()) return nullptr;
    Sized& f = FontOf(faces_[face], style);
    // A bold face is drawn as it stands; only a face without one thickens.
    if (&f == &faces_[face].bold) style &= ~TTF_STYLE_BOLD;
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    if (f.size != pixelSize) {
        if (TTF_SetFontSize(f.font, pixelSize) != 0) return nullptr;
        f.size = pixelSize;
    }
    if (f.style != style) {
        TTF_SetFontStyle(f.font, style);
        f.style = style;
    }
    return f.font;
}

int FontChain::Advance(int face, int pixelSize, int style, uint32_t codepoint) {
    auto key = std::make_tuple(face, std::clamp(pixelSize, kMinSize, kMaxSize), style, codepoint);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int advance = 0;
    // The font library's made-up bold thickens outlines but keeps each glyph's advance; its glyph
    // metrics still count the thickening on every glyph, which would space bold lines wider than drawn.
    // A real bold face has advances of its own.
    if (TTF_Font* font = Use(face, pixelSize, MadeUpBold(face, style) ? style & ~TTF_STYLE_BOLD : style)) {
        int minx, maxx, miny, maxy;
        if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    }
    // Layout measures thousands of characters per text; the table is bounded by what texts use.
    if (advances_.size() > 200000) advances_.clear();
    advances_[key] = advance;
    return advance;
}

int FontChain::Ascent(int pixelSize) {
    TTF_Font* font = Use(0, pixelSize, TTF_STYLE_NORMAL);
    return font ? TTF_FontAscent(font) : pixelSize;
}

int FontChain::LineSkip(int pixelSize) {
    TTF_Font* font = Use(0, pixelSize, TTF_STYLE_NORMAL);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

int FontChain::FaceAscent(int face, int pixelSize, int style) {
    TTF_Font* font = Use(face, pixelSize, style);
    return font ? TTF_FontAscent(font) : pixelSize;
}

FontChain& FontChain::Shared() {
    // Kept to the end of the process: the faces are big to open and every renderer shares them.
    static FontChain* chain = [] {
        auto* c = new FontChain();
        if (!c->LoadDefaults()) Debug::LogError("FontChain: no font found; texts will not draw");
        return c;
    }();
    return *chain;
}

}  // namespace engine
