#include "engine/present/FontChain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

// "path:index" of the font fontconfig picks for a pattern, or empty.
std::pair<std::string, long> FcMatch(const std::string& pattern) {
    std::string cmd = "fc-match -f '%{file}:%{index}' '" + pattern + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    size_t colon = out.rfind(':');
    if (colon == std::string::npos) return {};
    long index = std::strtol(out.c_str() + colon + 1, nullptr, 10);
    return {out.substr(0, colon), index};
}

}  // namespace

FontChain::FontChain() {
    if (TTF_Init() != 0)
        Debug::LogError(std::string("FontChain: the font library does not start: ") + TTF_GetError());
    else
        ttfStarted_ = true;
}

FontChain::~FontChain() {
    for (auto& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfStarted_) TTF_Quit();
}

bool FontChain::AddFace(const std::string& path, long index) {
    if (!ttfStarted_) return false;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 16, index);
    if (!font) {
        Debug::LogWarning("FontChain: cannot open " + path + " (" + TTF_GetError() + ")");
        return false;
    }
    // Layout adds advances one by one; kerning in the drawn runs would pull them off those positions.
    TTF_SetFontKerning(font, 0);
    faces_.push_back({path, index, font, 16, TTF_STYLE_NORMAL});
    faceOf_.clear();
    return true;
}

bool FontChain::LoadDefaults() {
    struct Wanted {
        const char* debianPath;
        long index;
        const char* pattern;
        bool cjk;
    };
    // The collection's face 2 is the simplified Chinese one; every face has all the CJK and Hangul.
    const Wanted wanted[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, "DejaVu Sans", false},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, "Noto Sans CJK SC", true},
    };
    bool any = false;
    for (const auto& w : wanted) {
        std::error_code ec;
        bool added = std::filesystem::exists(w.debianPath, ec) && AddFace(w.debianPath, w.index);
        if (!added) {
            auto [path, index] = FcMatch(w.pattern);
            added = !path.empty() && AddFace(path, index);
        }
        if (!added) {
            Debug::LogWarning(std::string("FontChain: no font for ") + w.pattern);
            continue;
        }
        any = true;
        if (w.cjk) cjkFace_ = FaceCount() - 1;
    }
    return any;
}

int FontChain::FaceFor(uint32_t codepoint) {
    if (auto it = faceOf_.find(codepoint); it != faceOf_.end()) return it->second;
    int chosen = 0;
    // CJK punctuation and the full-width forms take the CJK face's full-width glyphs, even where the
    // first face has narrow ones of its own.
    const bool fullWidth = (codepoint >= 0x3000 && codepoint <= 0x303F) ||
                           (codepoint >= 0xFF01 && codepoint <= 0xFF60) ||
                           (codepoint >= 0xFFE0 && codepoint <= 0xFFE6);
    if (fullWidth && cjkFace_ >= 0 && cjkFace_ < FaceCount() &&
        TTF_GlyphIsProvided32(faces_[cjkFace_].font, codepoint)) {
        faceOf_[codepoint] = cjkFace_;
        return cjkFace_;
    }
    for (int i = 0; i < FaceCount(); ++i) {
        if (TTF_GlyphIsProvided32(faces_[i].font, codepoint)) {
            chosen = i;
            break;
        }
    }
    faceOf_[codepoint] = chosen;
    return chosen;
}

TTF_Font* FontChain::Use(int face, int pixelSize, int style) {
    if (face < 0 || face >= FaceCount()) return nullptr;
    Face& f = faces_[face];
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
    if (TTF_Font* font = Use(face, pixelSize, style)) {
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
