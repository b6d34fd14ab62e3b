#pragma once
// A small skeletal figure for the engine and renderer tests, held as in-memory resources:
//
//   bone "root" at the origin; bone "arm" one unit above it.
//   slot "patch" (root): a mesh square, x -1.5..-0.5, y 0..1, green      drawn first
//   slot "body"  (root): a region 1 x 1 centred at (0, 0.5), red
//   slot "hand"  (arm):  a region 1 x 0.5 centred one unit right of the arm, blue ("glove": green)
//
// Animations: "raise" turns the arm 0 -> 90 degrees over 1 s, "lower" 0 -> -90 over 1 s, "grip" keys the
// hand to "glove" at 0 s, "still" keys nothing. Skin "gloved" gives the hand slot's "hand" the glove region.
// With the arm turned by r, the hand's centre is at (cos r, 1 + sin r) in skeleton space.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/world/Texture2D.h"

namespace figuretest {

inline const engine::Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};

// A PNG of w x h pixels, the left half one colour and the right half another.
inline std::string Png(int w, int h, engine::Color32 left, engine::Color32 right) {
    engine::Texture2D t(w, h);
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = x < w / 2 ? left : right;
    t.SetPixels32(px);
    std::vector<uint8_t> png = t.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

inline const char* kFigureBones = R"(
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 1}],
  "slots": [{"name": "patch", "bone": "root", "attachment": "patch"},
            {"name": "body", "bone": "root", "attachment": "body"},
            {"name": "hand", "bone": "arm", "attachment": "hand"}],
  "skins": {
    "default": {
      "patch": {"patch": {"type": "mesh", "region": "glove",
                          "vertices": [-1.5, 0, -0.5, 0, -0.5, 1, -1.5, 1],
                          "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3]}},
      "body": {"body": {"y": 0.5, "width": 1, "height": 1}},
      "hand": {"hand": {"x": 1, "width": 1, "height": 0.5},
               "glove": {"region": "glove", "x": 1, "width": 1, "height": 0.5}}},
    "gloved": {"hand": {"hand": {"region": "glove", "x": 1, "width": 1, "height": 0.5}}}},
  "animations": {
    "raise": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
    "lower": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": -90}]}}},
    "grip": {"slots": {"hand": {"attachment": [{"time": 0, "name": "glove"}]}}},
    "still": {}}
)";

inline std::string FigureJson(const std::string& atlasExtra = "") {
    return std::string("{") + kFigureBones + R"(,
  "atlas": {)" +
           atlasExtra +
           R"("regions": [
    {"name": "body", "texture": "Fig/body"},
    {"name": "hand", "texture": "Fig/parts", "x": 0, "y": 0, "width": 8, "height": 8},
    {"name": "glove", "texture": "Fig/parts", "x": 8, "y": 0, "width": 8, "height": 8}]}})";
}

// Textures Fig/body (red), Fig/parts (blue | green), Fig/yellow, and the figure as "Fig/Figure".
inline void AddFigureResources() {
    engine::Resources::AddBuiltIn("Fig/body", Png(8, 8, kRed, kRed), ".png");
    engine::Resources::AddBuiltIn("Fig/parts", Png(16, 8, kBlue, kGreen), ".png");
    engine::Resources::AddBuiltIn("Fig/yellow", Png(8, 8, kYellow, kYellow), ".png");
    engine::Resources::AddBuiltIn("Fig/Figure", FigureJson(), ".json");
}

}  // namespace figuretest
