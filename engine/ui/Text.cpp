#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

std::shared_ptr<Font> Font::Default() {
    static auto f = [] {
        auto font = std::make_shared<Font>();
        font->name = "Default";
        return font;
    }();
    return f;
}

void Text::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    SetAllDirty();
}

void Text::Fields(FieldVisitor& f) {
    GraphicFields(f);
    f.Field("text", text_);
    f.Field("font", font);
    f.Field("fontSize", fontSize);
    f.Field("fontStyle", fontStyle);
    f.Field("lineSpacing", lineSpacing);
    f.Field("alignment", alignment);
    f.Field("supportRichText", supportRichText);
    f.Field("resizeTextForBestFit", resizeTextForBestFit);
    f.Field("resizeTextMinSize", resizeTextMinSize);
    f.Field("resizeTextMaxSize", resizeTextMaxSize);
    f.Field("horizontalOverflow", horizontalOverflow);
    f.Field("verticalOverflow", verticalOverflow);
}

namespace {

std::optional<Color> ParseColor(std::string v) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.pop_back();
    static const std::map<std::string, Color> named = {{"red", {1, 0, 0, 1}},
                                                       {"green", {0, 0.5f, 0, 1}},
                                                       {"blue", {0, 0, 1, 1}},
                                                       {"white", {1, 1, 1, 1}},
                                                       {"black", {0, 0, 0, 1}},
                                                       {"yellow", {1, 1, 0, 1}},
                                                       {"orange", {1, 0.647f, 0, 1}},
                                                       {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                       {"gray", {0.5f, 0.5f, 0.5f, 1}},
                                                       {"cyan", {0, 1, 1, 1}},
                                                       {"magenta", {1, 0, 1, 1}},
                                                       {"lime", {0, 1, 0, 1}},
                                                       {"brown", {0.647f, 0.165f, 0.165f, 1}},
                                                       {"purple", {0.5f, 0, 0.5f, 1}}};
    if (auto it = named.find(v); it != named.end()) return it->second;
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    unsigned vals[4] = {0, 0, 0, 255};
    for (size_t k = 0; 1 + 2 * k + 2 <= v.size(); ++k) {
        std::string byte = v.substr(1 + 2 * k, 2);
        char* end = nullptr;
        unsigned long b = std::strtoul(byte.c_str(), &end, 16);
        if (!end || *end) return std::nullopt;
        vals[k] = static_cast<unsigned>(b);
    }
    return Color(vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f);
}

}  // namespace

std::vector<TextRun> Text::ParseRichText(const std::string& text) {
    // A tag that does not parse is shown as text, as the runtime does.
    struct Style {
        std::optional<Color> color;
        bool bold = false, italic = false;
        int size = 0;
        std::string link;
    };
    std::vector<Style> stack{Style{}};
    std::vector<std::string> open;  // tag names, to match closings
    std::vector<TextRun> runs;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        const Style& s = stack.back();
        runs.push_back({current, s.color, s.bold, s.italic, s.size, s.link});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool closing = !tag.empty() && tag[0] == '/';
                std::string name = closing ? tag.substr(1) : tag.substr(0, tag.find('='));
                std::string value =
                    closing || tag.find('=') == std::string::npos ? "" : tag.substr(tag.find('=') + 1);
                bool known =
                    name == "color" || name == "b" || name == "i" || name == "size" || name == "link";
                if (known && closing) {
                    if (!open.empty() && open.back() == name) {
                        flush();
                        open.pop_back();
                        stack.pop_back();
                        i = close + 1;
                        continue;
                    }
                } else if (known) {
                    Style s = stack.back();
                    bool ok = true;
                    if (name == "color") {
                        auto c = ParseColor(value);
                        ok = c.has_value();
                        if (ok) s.color = c;
                    } else if (name == "b") {
                        s.bold = true;
                    } else if (name == "i") {
                        s.italic = true;
                    } else if (name == "size") {
                        char* end = nullptr;
                        long n = std::strtol(value.c_str(), &end, 10);
                        ok = !value.empty() && end && *end == '\0' && n > 0;
                        if (ok) s.size = static_cast<int>(n);
                    } else if (name == "link") {
                        if (!value.empty() && (value.front() == '"' || value.front() == '\''))
                            value = value.substr(1);
                        if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.pop_back();
                        s.link = value;
                    }
                    if (ok) {
                        flush();
                        stack.push_back(s);
                        open.push_back(name);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::vector<TextRun> Text::Runs() const {
    if (!supportRichText) return {TextRun{text_}};
    return ParseRichText(text_);
}

std::string Text::PlainText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.text;
    return out;
}

float Text::EstimateLineWidth(const std::string& line, int size) {
    float w = 0;
    for (size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // Three- and four-byte characters are mostly CJK and symbols: a full em.
        w += len >= 3 ? size : size * 0.55f;
        i += static_cast<size_t>(len);
    }
    return w;
}

namespace {
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}
}  // namespace

float Text::PreferredWidth() const {
    float w = 0;
    for (const auto& line : Lines(PlainText())) w = std::max(w, EstimateLineWidth(line, fontSize));
    return w;
}

float Text::PreferredHeight() const {
    auto lines = Lines(PlainText());
    float h = 0;
    auto* rt = rectTransform();
    float width = rt ? rt->Size().x : 0;
    for (const auto& line : lines) {
        int n = 1;
        if (horizontalOverflow == HorizontalWrapMode::Wrap && width > 0)
            n = std::max(1, static_cast<int>(std::ceil(EstimateLineWidth(line, fontSize) / width)));
        h += n * fontSize * lineSpacing;
    }
    return h;
}

int Text::FittedFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    auto* rt = rectTransform();
    if (!rt) return fontSize;
    Vector2 box = rt->Size();
    std::string plain = PlainText();
    for (int size = resizeTextMaxSize; size > resizeTextMinSize; --size) {
        float h = 0;
        for (const auto& line : Lines(plain)) {
            int n = std::max(
                1, static_cast<int>(std::ceil(EstimateLineWidth(line, size) / std::max(box.x, 1.0f))));
            h += n * size * lineSpacing;
        }
        if (h <= box.y) return size;
    }
    return resizeTextMinSize;
}

}  // namespace engine
