/*
 * Draws one frame of the scene through SDL, cameras first and screen canvases over them, onto an
 * output that may differ in size from the game's screen. Render binds the caches to the renderer,
 * sets the frame's sizes, scales and base clip, and the drawing methods rely on those being set
 * first. Each camera collects its visible objects into one sorted list, while UI trees are walked
 * depth first, so children cover their parents. Both routes carry points to output pixels and end
 * in either DrawQuad, which copies upright pictures as rects, or DrawTriangles. Textures for text,
 * stretched sprites and cross-fades are kept between frames and swept or released here.
 */
#include "engine/present/SceneRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/present/CrossFade.h"
#include "engine/present/FontChain.h"
#include "engine/present/OverlayContext.h"
#include "engine/present/ScaledCopyCache.h"
#include "engine/present/SurfaceBlend.h"
#include "engine/present/TextLayout.h"
#include "engine/present/TextureCache.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer.h"

namespace engine {
namespace {

// A point of a UI graphic in its rect's own space, with where it samples the texture (SDL's 0..1, top down).
struct LocalVertex {
    Vector2 pos;
    Vector2 uv;
};

// Channels are clamped before rounding to the nearest byte, so 0.5 becomes 128 and a colour above
// 1 stays at 255 instead of wrapping. An alpha just above 0 can still round to byte 0, which
// DrawQuad tests for separately.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The weights add up to 1, so white stays white and brightness is kept: pure red becomes 0.299 in
// the three channels. Alpha passes through, so greying does not change a fade.
Color Grey(Color c) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

// The haystack alone is lowered, so the needle must be given in lower case; "UI_Grey" then matches
// "grey".
bool Contains(const std::string& haystack, const char* needle) {
    std::string h = haystack;
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return h.find(needle) != std::string::npos;
}

// The game greys locked UI by giving it its grey material; any material or shader named for grey counts.
bool IsGreyMaterial(const std::shared_ptr<Material>& m) {
    // No material means the usual colours. The material's own name is tried before its shader's,
    // and the shader may be missing.
    if (!m) return false;
    if (Contains(m->name, "grey") || Contains(m->name, "gray")) return true;
    return m->shader && (Contains(m->shader->name, "grey") || Contains(m->shader->name, "gray"));
}

// Rects that do not meet give a rect of zero size, so callers need test just w and h of the
// result.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

// Boundary point of the unit square hit by a ray from a point inside or on it.
Vector2 SquareHit(Vector2 c, float angleDeg) {
    // The ray is c + t * (dx, dy), and the smallest t among the sides it heads towards is where it
    // leaves the square. From (0.5, 0.5) at 0 degrees, dx is 1 and t is 0.5, giving (1, 0.5).
    float a = angleDeg * Mathf::Deg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    // Directions within 1e-6 of zero count as parallel to that side. The cosine of 90 degrees is
    // not exactly 0 in floats, and from a corner such a tiny sideways part would stop the ray at t
    // = 0.
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    // The clamp removes rounding error, so a hit lies on the square and samples no texel beyond
    // it.
    return {Mathf::Clamp01(c.x + dx * t), Mathf::Clamp01(c.y + dy * t)};
}

// The part of the unit square a radial fill shows, as a fan around its centre.
std::vector<Vector2> RadialFan(FillMethod method, int origin, bool clockwise, float amount) {
    // The result is the centre, the hit where the fill starts, the corners passed on the way and
    // the hit where it ends. Radial360 from the bottom, clockwise at 0.25, starts at -90 and
    // sweeps 90: (0.5, 0.5), (0.5, 0), (0, 0), (0, 0.5).
    Vector2 centre{0.5f, 0.5f};
    float span = 360, low = 0;  // the angles the fill covers, counter-clockwise from low
    // Wraps any origin into 0..3 before it indexes the tables below; % keeps the sign in C++, so
    // -1 becomes 3 through the added 4.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        // The fan turns about a corner, and low is the angle from which 90 degrees
        // counter-clockwise spans the square. From the top left corner (0, 1) that is -90,
        // straight down, to 0, straight right.
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float lows[4] = {0, -90, 180, 90};
        centre = corners[origin];
        low = lows[origin];
        span = 90;
    } else if (method == FillMethod::Radial180) {
        // Here the fan turns about the middle of an edge, and the 180 degrees from low face into
        // the square: from the left edge's middle, -90 to 90.
        const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float lows[4] = {0, -90, 180, 90};
        centre = edges[origin];
        low = lows[origin];
        span = 180;
    } else {
        // Bottom, right, top, left: where the fill starts.
        const float starts[4] = {-90, 0, 90, 180};
        low = starts[origin];
    }
    // The amount is clamped, so the sweep stays within the span and the fan cannot overlap itself.
    float sweep = span * Mathf::Clamp01(amount);
    // Clockwise runs from the high end of the range down (for the full circle, from the start down).
    float start = method == FillMethod::Radial360 ? low : (clockwise ? low + span : low);
    // Angles are measured along dir from start, so one comparison below serves both directions.
    float dir = clockwise ? -1.0f : 1.0f;
    std::vector<Vector2> fan{centre, SquareHit(centre, start)};
    std::vector<std::pair<float, Vector2>> inside;
    const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (Vector2 corner : square) {
        // For a quarter fill the centre is itself a corner; it has no angle from itself and is
        // already the fan's first point.
        if ((corner - centre).SqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(corner.y - centre.y, corner.x - centre.x) * Mathf::Rad2Deg;
        // The corner's distance from the start, in degrees along the fill. fmod keeps the sign of
        // its input, so a negative result gets a full turn added: -45 becomes 315.
        float d = std::fmod((a - start) * dir, 360.0f);
        if (d < 0) d += 360;
        // Corners at the very start or end are left out, since SquareHit adds those points itself
        // and a repeat would make a triangle without area.
        if (d > 1e-3f && d < sweep - 1e-3f) inside.push_back({d, corner});
    }
    // The fan's triangles join neighbouring points, so the corners must follow the order in which
    // the fill passes them; the square array's order need not be that one.
    std::sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, corner] : inside) fan.push_back(corner);
    fan.push_back(SquareHit(centre, start + dir * sweep));
    return fan;
}

}  // namespace

// The caches and settings last from frame to frame, while the fields from sdl to baseClip are set
// by Render and mean something just while a frame is drawn. The particle and figure vectors are
// scratch space, kept for their capacity.
struct SceneRenderer::Impl {
    FontChain* fonts = nullptr;
    TextureCache textures;
    SurfaceBlend surface;    // blends straight into an off-screen surface
    ScaledCopyCache scaled;  // stretched sprites for a software renderer
    CrossFadeCache crossFades;
    std::shared_ptr<Texture2D> softDot;  // particles without a sprite
    std::vector<std::string> sortingLayers{"Default"};
    bool overlayHooks = true;

    // One Text's laid-out lines as a texture. key holds what the layout was made from; left and
    // top place the picture from the rect's top left, in layout pixels. The texture may be null
    // after a layout that gave no picture.
    struct TextEntry {
        std::string key;
        SDL_Texture* texture = nullptr;
        float left = 0, top = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    // Keyed by the Text's instance id and not its pointer, so SweepTexts can ask whether the
    // object is alive without touching it.
    std::unordered_map<uint64_t, TextEntry> texts;
    // Counts Render calls; ages in SweepTexts are differences from it.
    uint64_t frame = 0;

    // The frame being drawn.
    SDL_Renderer* sdl = nullptr;
    // out sizes are the pixels drawn into, with y down; screen sizes are the game's own pixels,
    // with y up. The screen sizes are kept at 1 or more, as they divide.
    int outW = 0, outH = 0, screenW = 1, screenH = 1;
    // Output pixels for one screen pixel, apart for x and y, so a window of another shape
    // stretches the picture.
    float sx = 1, sy = 1;
    // The widest clip in force: a camera's viewport while it draws, the whole output for screen
    // canvases. ClipFor cuts it down for masked graphics, and whoever draws without masks sets it
    // again.
    SDL_Rect baseClip{0, 0, 0, 0};

    // The textures belong to the renderer, so it must still live when this runs, unless
    // ReleaseTextures was called before.
    ~Impl() { ReleaseTextures(); }

    // scaled must be cleared before it is unbound: binding another renderer, null too, just
    // forgets the entries without destroying their textures. With sdl null afterwards, the next
    // Render does not take its renderer for a changed one.
    void ReleaseTextures() {
        for (auto& [id, e] : texts)
            if (e.texture) SDL_DestroyTexture(e.texture);
        texts.clear();
        crossFades.Clear();
        scaled.Clear();
        scaled.Bind(nullptr);
        surface.Bind(nullptr, nullptr);
        textures.Clear();
        sdl = nullptr;
    }

    // A blended fill, straight into the surface when it can be.
    void BlendFill(const SDL_FRect& rect, SDL_Color c) {
        // The draw state is set before the surface is tried, so the fallback fill finds its colour
        // and mode ready. Both stay set afterwards.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        if (!surface.Fill(rect, c, SDL_BLENDMODE_BLEND)) SDL_RenderFillRectF(sdl, &rect);
    }

    // Turns y over as well as scaling. With a 1920x1080 screen on a 960x540 output, the point
    // (100, 1080) at the top edge becomes (50, 0).
    SDL_FPoint ScreenToOut(Vector2 s) const { return {s.x * sx, (static_cast<float>(screenH) - s.y) * sy}; }

    // Output pixels of a rect of screen pixels, rounded to whole pixels at its edges.
    SDL_Rect ScreenRectToOut(Rect s) const {
        // Edges are rounded and the size taken from them, so neighbours share an edge. At half
        // scale, x 1..3 gives 0.5..1.5, rounded to 1..2, and 3..5 gives 2..3; rounding the size on
        // its own could leave a gap.
        SDL_FPoint a = ScreenToOut({s.XMin(), s.YMax()}), b = ScreenToOut({s.XMax(), s.YMin()});
        int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))),
            x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
        int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))),
            y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // The rank is the place in the back-to-front list. An unknown name ranks with "Default", and
    // if that is missing too the rank is 0, the back.
    int SortingLayerRank(const std::string& name) const {
        auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
        if (it == sortingLayers.end()) it = std::find(sortingLayers.begin(), sortingLayers.end(), "Default");
        return it == sortingLayers.end() ? 0 : static_cast<int>(it - sortingLayers.begin());
    }

    void SetClip(const SDL_Rect& clip) { SDL_RenderSetClipRect(sdl, &clip); }

    void DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
        // Empty batches end here, so FlushParticles may call this with nothing gathered. A null
        // texture draws the plain vertex colours.
        if (v.empty() || idx.empty()) return;
        SDL_RenderGeometry(sdl, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }

    // A quad given bottom left, top left, top right, bottom right. An upright one (the common case: no
    // rotation) is copied as a rect, which samples texels exactly on every backend; the software
    // renderer's triangles squeeze the texture by a texel, which shows on small textures.
    void DrawQuad(SDL_Texture* texture, const SDL_FPoint (&p)[4], const Vector2 (&uv)[4], Color color) {
        SDL_Color c = ToSdl(color);
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        // Both the points and the texture coordinates must line up with the axes. A picture turned
        // by 90 degrees also has level edges, but its first two points differ in x, so it goes to
        // the triangles below.
        bool upright = same(p[0].x, p[1].x) && same(p[2].x, p[3].x) && same(p[1].y, p[2].y) &&
                       same(p[0].y, p[3].y) && same(uv[0].x, uv[1].x) && same(uv[2].x, uv[3].x) &&
                       same(uv[1].y, uv[2].y) && same(uv[0].y, uv[3].y);
        if (upright) {
            // Edges on whole pixels: the renderer rounds a rect's place and size apart, so the pieces of a
            // sliced picture would otherwise meet with a pixel's gap or overlap at scales other than 1:1.
            float left = std::round(std::min(p[0].x, p[3].x)), right = std::round(std::max(p[0].x, p[3].x));
            float top = std::round(std::min(p[1].y, p[0].y)), bottom = std::round(std::max(p[1].y, p[0].y));
            SDL_FRect dst{left, top, right - left, bottom - top};
            // A quad thinner than a pixel can lose its size in the rounding, say 10.6 to 11.3 with
            // both edges at 11, and then draws nothing.
            if (dst.w <= 0 || dst.h <= 0) return;
            if (!texture) {
                BlendFill(dst, c);
                return;
            }
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            // min and max take the direction out of the source rect, as mirroring is found
            // separately from the points' order.
            float u0 = std::min(uv[0].x, uv[3].x), u1 = std::max(uv[0].x, uv[3].x);
            float v0 = std::min(uv[1].y, uv[0].y), v1 = std::max(uv[1].y, uv[0].y);
            // Back from fractions to whole texels: 0.25..0.5 of a texture 64 wide is 16..32.
            int x0 = static_cast<int>(std::lround(u0 * tw)), x1 = static_cast<int>(std::lround(u1 * tw));
            int y0 = static_cast<int>(std::lround(v0 * th)), y1 = static_cast<int>(std::lround(v1 * th));
            // Clamping the corner first keeps at least one texel to its right and below, which the
            // clamps of the size need for a valid range. Coordinates beyond 0..1 are thus cut to
            // the texture and do not repeat it.
            x0 = std::clamp(x0, 0, tw - 1);
            y0 = std::clamp(y0, 0, th - 1);
            SDL_Rect src{x0, y0, std::clamp(x1 - x0, 1, tw - x0), std::clamp(y1 - y0, 1, th - y0)};
            // The picture is mirrored when the points run against the texture.
            bool mirrorX = (p[3].x < p[0].x) != (uv[3].x < uv[0].x);
            // Both sides run top down, so an unflipped quad has its first point below its second
            // in output and in texture alike, and the comparisons agree. If just one of them turns
            // over, the picture is mirrored.
            bool mirrorY = (p[0].y < p[1].y) != (uv[0].y < uv[1].y);
            int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
            // A blend at no alpha leaves every pixel as it was; the software renderer would still
            // visit each of them.
            SDL_BlendMode blend = SDL_BLENDMODE_NONE;
            SDL_GetTextureBlendMode(texture, &blend);
            // Another mode, such as none, can write pixels even at alpha 0, so the early return
            // holds for a plain blend alone.
            if (scaled.Active() && c.a == 0 && blend == SDL_BLENDMODE_BLEND) return;
            // These are set before scaled.Copy, which reads colour, alpha and blend mode back from
            // the texture.
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            // The edges were rounded above, so these casts lose nothing.
            SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                           static_cast<int>(dst.h)};
            // The cache takes no flip, so mirrored pictures go straight to SDL. A false from Copy
            // means nothing was drawn, so the fallback does not blend twice.
            if (flip != 0 || !scaled.Copy(texture, textures.Stamp(texture), src, whole))
                SDL_RenderCopyExF(sdl, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            // The mods stay with the texture, so they go back to white for whoever draws it next
            // without setting them.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            return;
        }
        std::vector<SDL_Vertex> v(4);
        for (int i = 0; i < 4; ++i) v[static_cast<size_t>(i)] = {p[i], c, {uv[i].x, uv[i].y}};
        // Two triangles share the diagonal from the first point to the third, so the points must
        // follow each other around the quad.
        DrawTriangles(texture, v, {0, 1, 2, 0, 2, 3});
    }

    // ---- the world -------------------------------------------------------------------------------

    struct WorldItem {
        int layer = 0;
        int order = 0;
        float distance = 0;
        size_t seq = 0;
        // One of these three pointers is set in each item, and it decides how DrawCamera draws it.
        Renderer* renderer = nullptr;
        Canvas* canvas = nullptr;
        ParticleSystem* particles = nullptr;
    };

    // Drops the depth; callers that need it for sorting or clipping ask the camera for it
    // themselves.
    SDL_FPoint WorldToOut(const Camera* cam, Vector3 world) const {
        Vector3 s = cam->WorldToScreenPoint(world);
        return ScreenToOut({s.x, s.y});
    }

    // Whether a box lies, at least in part, between the camera's clip planes.
    static bool InDepthRange(const Camera* cam, const Bounds& b) {
        // The camera may be turned, so the depth of all eight corners is taken: the bits of i
        // choose min or max per axis, as i = 5 gives max x, min y, max z. The box passes if the
        // span from lo to hi touches the span between the planes.
        Vector3 mn = b.Min(), mx = b.Max();
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < 8; ++i) {
            Vector3 p{i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z};
            float z = cam->WorldToViewportPoint(p).z;
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
        return hi >= cam->nearClipPlane && lo <= cam->farClipPlane;
    }

    void DrawSprite(const Camera* cam, SpriteRenderer* sr) {
        const auto& s = sr->sprite;
        // A zero or negative pixelsPerUnit would divide by zero or turn the sprite over below.
        if (!s || s->pixelsPerUnit <= 0) return;
        Color color = sr->color;
        if (sr->sharedMaterial) color = color * sr->sharedMaterial->color();
        if (color.a <= 0) return;
        float ppu = s->pixelsPerUnit;
        // Corners in the object's space, with the pivot, given in sprite pixels, at the origin. A
        // 100x50 sprite with pivot (50, 0) at 100 pixels per unit spans x -0.5..0.5 and y 0..0.5.
        float x0 = -s->pivot.x / ppu, x1 = (s->rect.width - s->pivot.x) / ppu;
        float y0 = -s->pivot.y / ppu, y1 = (s->rect.height - s->pivot.y) / ppu;
        std::shared_ptr<Texture> tex = s->texture;
        // A cross-fade fills the sprite's shape with its own two textures, each over the whole shape.
        bool fade = IsCrossFadeMaterial(sr->sharedMaterial.get());
        if (fade) tex = crossFades.Get(sr->sharedMaterial, frame);
        SDL_Texture* t = textures.Get(tex);
        // A cross-fade without its texture draws nothing, whereas a plain sprite without one goes
        // on and becomes a fill in its colour.
        if (fade && !t) return;
        float u0 = 0, u1 = 1, vBottom = 1, vTop = 0;
        if (t && !fade) {
            float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
            // The sprite's rect counts from the texture's bottom, SDL's v from the top. In a
            // texture 256 high, a rect from y 64 to 128 gets vTop 0.5 and vBottom 0.75.
            u0 = s->rect.x / tw;
            u1 = s->rect.XMax() / tw;
            vTop = 1 - s->rect.YMax() / th;
            vBottom = 1 - s->rect.y / th;
        }
        // Flipping mirrors the picture about the pivot, as the bounds do: each corner keeps its texel.
        float fx = sr->flipX ? -1.0f : 1.0f, fy = sr->flipY ? -1.0f : 1.0f;
        Matrix4x4 m = sr->transform()->LocalToWorldMatrix();
        // A flip turns the corners' order around while uv stays as it is, which DrawQuad
        // recognises as mirroring.
        auto at = [&](float x, float y) { return WorldToOut(cam, m.MultiplyPoint3x4({x * fx, y * fy, 0})); };
        SDL_FPoint p[4] = {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
        Vector2 uv[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
        DrawQuad(t, p, uv, color);
    }

    // Draws the mesh's own triangles when they are usable, and otherwise a quad over the
    // renderer's bounds with the whole texture.
    void DrawMesh(const Camera* cam, MeshRenderer* mr) {
        std::shared_ptr<Texture> mainTex = mr->sharedMaterial ? mr->sharedMaterial->MainTexture() : nullptr;
        Color tint = mr->sharedMaterial ? mr->sharedMaterial->color() : Color::White();
        SDL_Texture* t = textures.Get(mainTex);
        auto* filter = mr->GetComponent<MeshFilter>();
        const Mesh* mesh = filter && filter->mesh ? filter->mesh.get() : nullptr;
        // A usable mesh has whole triangles, and the loop below checks that each index names a
        // vertex; one bad index turns the whole mesh down.
        bool valid = mesh && !mesh->triangles.empty() && mesh->triangles.size() % 3 == 0;
        if (valid)
            for (int i : mesh->triangles)
                if (i < 0 || static_cast<size_t>(i) >= mesh->vertices.size()) valid = false;
        if (valid) {
            Matrix4x4 m = mr->transform()->LocalToWorldMatrix();
            // Coordinates and colours count when there is one for each vertex. Otherwise the
            // vertices sample the texture's top left, or take the tint alone.
            bool uvs = mesh->uv.size() == mesh->vertices.size();
            bool colors = mesh->colors.size() == mesh->vertices.size();
            std::vector<SDL_Vertex> v;
            v.reserve(mesh->vertices.size());
            for (size_t i = 0; i < mesh->vertices.size(); ++i) {
                Vector2 uv = uvs ? Vector2{mesh->uv[i].x, 1 - mesh->uv[i].y} : Vector2{0, 0};
                Color c = colors ? mesh->colors[i] * tint : tint;
                v.push_back({WorldToOut(cam, m.MultiplyPoint3x4(mesh->vertices[i])), ToSdl(c), {uv.x, uv.y}});
            }
            DrawTriangles(t, v, mesh->triangles);
            return;
        }
        Bounds b = mr->GetBounds();
        if (b.Size().x <= 0 || b.Size().y <= 0) return;
        Vector3 mn = b.Min(), mx = b.Max();
        float z = b.center.z;
        SDL_FPoint p[4] = {WorldToOut(cam, {mn.x, mn.y, z}), WorldToOut(cam, {mn.x, mx.y, z}),
                           WorldToOut(cam, {mx.x, mx.y, z}), WorldToOut(cam, {mx.x, mn.y, z})};
        Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        DrawQuad(t, p, uv, tint);
    }

    SDL_Texture* SoftDot() {
        // Built on first use and kept after that, since softDot is not reset by ReleaseTextures;
        // just its SDL texture is fetched anew.
        if (!softDot) {
            // White, fully opaque in the middle and fading smoothly to clear at the rim.
            constexpr int n = 32;
            softDot = std::make_shared<Texture2D>(n, n);
            softDot->name = "particle dot";
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // Pixel centres are spread over -1..1, so column 0 lies at -0.96875 and column
                    // 31 at 0.96875, and the dot is symmetrical.
                    float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                    // The picture's corners lie farther out than 1; without the clamp the curve
                    // below would not stay at clear there.
                    float d = Mathf::Clamp01(std::sqrt(dx * dx + dy * dy));
                    // A smooth step from 1 to 0, level at both ends: d = 0 gives 1, 0.5 gives 0.5
                    // and 1 gives 0.
                    float a = 1 - d * d * (3 - 2 * d);
                    softDot->SetPixel(x, y, {1, 1, 1, a});
                }
            softDot->Apply();
        }
        return textures.Get(softDot);
    }

    // Each particle as a quad about its place, turned by its rotation; `toOut` carries world points to
    // output pixels (through a camera, or a screen canvas's own plane).
    template <class ToOut>
    void DrawParticles(const ParticleSystem* ps, const ToOut& toOut) {
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            Color color = ps->ColorOf(p);
            if (color.a <= 0) continue;
            // The size is the particle's width; the height follows it, or the sprite's proportions
            // further down.
            float w = ps->SizeOf(p);
            if (w <= 0) continue;
            float h = w;
            SDL_Texture* t = nullptr;
            Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            // An index that is negative or past the list means no sprite, and the particle becomes
            // the soft dot.
            const Sprite* s = p.sprite >= 0 && static_cast<size_t>(p.sprite) < ps->sprites.size()
                                  ? ps->sprites[static_cast<size_t>(p.sprite)].get()
                                  : nullptr;
            if (s && s->texture) {
                t = textures.Get(s->texture);
                // A sprite whose texture cannot be had drops the particle, and the dot does not
                // take its place.
                if (!t) continue;
                float tw = static_cast<float>(s->texture->Width()),
                      th = static_cast<float>(s->texture->Height());
                float u0 = s->rect.x / tw, u1 = s->rect.XMax() / tw;
                float vTop = 1 - s->rect.YMax() / th, vBottom = 1 - s->rect.y / th;
                uv[0] = {u0, vBottom};
                uv[1] = {u0, vTop};
                uv[2] = {u1, vTop};
                uv[3] = {u1, vBottom};
                // Keeps the sprite's shape: a 64x32 sprite at size 2 is 2 wide and 1 high.
                if (s->rect.width > 0) h = w * s->rect.height / s->rect.width;
            } else {
                t = SoftDot();
            }
            float rad = p.rotation * Mathf::Deg2Rad, c = std::cos(rad), sn = std::sin(rad);
            // Turns the offset counter-clockwise about the particle in the xy plane and leaves z
            // alone, before toOut projects it.
            auto at = [&](float x, float y) {
                return toOut(
                    Vector3{p.position.x + c * x - sn * y, p.position.y + sn * x + c * y, p.position.z});
            };
            float hx = w / 2, hy = h / 2;
            SDL_FPoint q[4] = {at(-hx, -hy), at(-hx, hy), at(hx, hy), at(hx, -hy)};
            // Runs of one texture go to the renderer as one batch of triangles, in the particles' order.
            if (t != batchTexture) FlushParticles();
            // Set after the flush, which still draws with the previous texture and then clears it.
            batchTexture = t;
            SDL_Color sc = ToSdl(color);
            // Indices count from the start of the batch, so the second quad adds 4, 5, 6, 4, 6, 7.
            int base = static_cast<int>(batchVertices.size());
            for (int k = 0; k < 4; ++k) batchVertices.push_back({q[k], sc, {uv[k].x, uv[k].y}});
            for (int k : {0, 1, 2, 0, 2, 3}) batchIndices.push_back(base + k);
        }
        // The last run has no following texture to push it out. It must be drawn before this
        // returns, or later objects would land underneath it.
        FlushParticles();
    }

    // The batch being gathered; it is empty outside DrawParticles, which flushes before returning.
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;
    SDL_Texture* batchTexture = nullptr;

    void FlushParticles() {
        DrawTriangles(batchTexture, batchVertices, batchIndices);
        batchVertices.clear();
        batchIndices.clear();
        batchTexture = nullptr;
    }

    // Particle systems under a canvas draw with the canvas, in its order.
    static bool InCanvas(const ParticleSystem* ps) { return ps->GetComponentInParent<Canvas>() != nullptr; }

    // A figure's slots in draw order, carried from its object's space to output pixels by `toOut`.
    std::vector<SkeletonAnimator::DrawItem> figureItems;
    // Scratch for one mesh slot's points.
    std::vector<SDL_Vertex> figureVertices;

    // alpha fades the figure as a whole: 1 in the world, the canvas groups' effective alpha under
    // a canvas.
    template <class ToOut>
    void DrawFigure(SkeletonAnimator* figure, float alpha, const ToOut& toOut) {
        if (!figure->GetSkeleton()) return;
        // The list is a member, so its storage is reused from figure to figure, and its contents
        // are good until the next figure is drawn.
        figure->CollectDrawItems(figureItems);
        Matrix4x4 m = figure->transform()->LocalToWorldMatrix();
        for (const auto& item : figureItems) {
            Color color = item.color;
            color.a *= alpha;
            if (color.a <= 0) continue;
            SDL_Texture* t = textures.Get(item.texture);
            if (!t) continue;
            size_t n = item.positions.size();
            if (n == 4 && item.indices.size() == 6) {  // a region: a quad, bottom left first
                SDL_FPoint p[4];
                Vector2 uv[4];
                for (size_t k = 0; k < 4; ++k) {
                    p[k] = toOut(m.MultiplyPoint3x4({item.positions[k].x, item.positions[k].y, 0}));
                    // Slot coordinates count v from the bottom, SDL from the top.
                    uv[k] = {item.uvs[k].x, 1 - item.uvs[k].y};
                }
                DrawQuad(t, p, uv, color);
                continue;
            }
            // Mesh points go to whole pixels: the renderer draws an upright pair of triangles as a rect,
            // rounding its place and size apart, so neighbouring cells would otherwise part by a pixel.
            SDL_Color c = ToSdl(color);
            // Each slot's indices start from 0, so the points of the slot before must go first.
            figureVertices.clear();
            for (size_t k = 0; k < n; ++k) {
                SDL_FPoint p = toOut(m.MultiplyPoint3x4({item.positions[k].x, item.positions[k].y, 0}));
                figureVertices.push_back(
                    {{std::round(p.x), std::round(p.y)}, c, {item.uvs[k].x, 1 - item.uvs[k].y}});
            }
            DrawTriangles(t, figureVertices, item.indices);
        }
    }

    // Cuts the camera's viewport to the output, clears it if asked, then gathers renderers,
    // particle systems and root canvases into one list, so that UI in the world can stand between
    // sprites.
    void DrawCamera(Camera* cam, const std::vector<Canvas*>& batchCanvases) {
        SDL_Rect full{0, 0, outW, outH};
        SDL_Rect vp = Intersect(ScreenRectToOut(cam->PixelRect()), full);
        if (vp.w <= 0 || vp.h <= 0) return;
        // Canvases drawn through this camera are clipped from this rect, so it must be set before
        // any item is drawn.
        baseClip = vp;
        SetClip(vp);
        // A skybox camera is filled with its background colour too. The other clear modes leave
        // what earlier cameras drew, which lets cameras be stacked.
        if (cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox) {
            SDL_Color bg = ToSdl(cam->backgroundColor);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            // Alpha is forced to 255 and blending is off, so a see-through background colour still
            // replaces what lies there.
            SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(sdl, &vp);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        }
        std::vector<WorldItem> items;
        size_t seq = 0;
        for (Renderer* rd : Renderer::All()) {
            // The camera's layer mask is asked per object, so one object may be drawn by several
            // cameras or by none.
            if (!rd->IsVisible() || rd->IsDestroying() || !cam->Sees(rd->gameObject()->Layer())) continue;
            // Figures under a canvas draw with it, in its hierarchy order.
            if (dynamic_cast<SkeletonAnimator*>(rd) && rd->GetComponentInParent<Canvas>()) continue;
            Bounds b = rd->GetBounds();
            // The whole box is tested here while the sort below uses its centre, so a large object
            // that reaches into the range is kept even if its centre is outside.
            if (!InDepthRange(cam, b)) continue;
            items.push_back({SortingLayerRank(rd->sortingLayerName), rd->sortingOrder,
                             cam->WorldToViewportPoint(b.center).z, seq++, rd, nullptr});
        }
        for (ParticleSystem* ps : ParticleSystem::All()) {
            if (ps->ParticleCount() == 0 || !ps->IsActiveAndEnabled() || ps->IsDestroying() ||
                !cam->Sees(ps->gameObject()->Layer()) || InCanvas(ps))
                continue;
            float z = cam->WorldToViewportPoint(ps->transform()->Position()).z;
            // A particle system is judged by its own place, not by where its particles have gone.
            if (z < cam->nearClipPlane || z > cam->farClipPlane) continue;
            WorldItem item{
                SortingLayerRank(ps->sortingLayerName), ps->sortingOrder, z, seq++, nullptr, nullptr};
            item.particles = ps;
            items.push_back(item);
        }
        for (Canvas* c : batchCanvases) {
            // Only root canvases stand in the world's order; their nested canvases draw with them.
            if (!c->IsRootCanvas()) continue;
            // A camera canvas appears through its own camera alone, a world canvas through every
            // camera that sees its layer.
            bool through = (c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera.Get() == cam) ||
                           (c->renderMode == RenderMode::WorldSpace && cam->Sees(c->gameObject()->Layer()));
            if (!through) continue;
            items.push_back({SortingLayerRank(c->sortingLayerName), c->sortingOrder,
                             cam->WorldToViewportPoint(c->transform()->Position()).z, seq++, nullptr, c});
        }
        // Layer first, then order, then the farther item first, so nearer ones cover it. std::sort
        // may swap equals, so seq settles ties by the order of gathering and keeps them from
        // flickering between frames.
        std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.seq < b.seq;
        });
        for (const WorldItem& it : items) {
            // Canvas and particle items have a null renderer, for which dynamic_cast gives null,
            // so they fall through to the last two branches.
            if (auto* sr = dynamic_cast<SpriteRenderer*>(it.renderer))
                DrawSprite(cam, sr);
            else if (auto* mr = dynamic_cast<MeshRenderer*>(it.renderer))
                DrawMesh(cam, mr);
            else if (auto* figure = dynamic_cast<SkeletonAnimator*>(it.renderer))
                DrawFigure(figure, 1, [&](Vector3 w) { return WorldToOut(cam, w); });
            else if (it.canvas)
                DrawCanvasBatches(it.canvas, batchCanvases, cam);
            else if (it.particles)
                DrawParticles(it.particles, [&](Vector3 w) { return WorldToOut(cam, w); });
        }
    }

    // ---- the UI ----------------------------------------------------------------------------------

    // Carries a graphic's own space to output pixels.
    struct Mapper {
        // Valid just during the drawing call that made it, as it points at the Impl and the
        // camera.
        const Impl* impl;
        Matrix4x4 m;
        const Camera* cam;
        SDL_FPoint operator()(Vector2 local) const {
            Vector3 w = m.MultiplyPoint3x4({local.x, local.y, 0});
            // Without a camera the canvas lies on the screen, and its world units are screen
            // pixels already.
            if (!cam) return impl->ScreenToOut({w.x, w.y});
            return impl->WorldToOut(cam, w);
        }
    };

    // Canvases that draw as a batch of their own: roots, and nested ones that override sorting.
    static bool IsBatch(const Canvas* c) {
        return c->IsActiveAndEnabled() && !c->IsDestroying() && (c->overrideSorting || c->IsRootCanvas());
    }

    // The root's batch and its nested sorting canvases, by sorting order.
    void DrawCanvasBatches(Canvas* root, const std::vector<Canvas*>& batches, const Camera* cam) {
        std::vector<Canvas*> mine;
        // The batch list holds canvases of many roots; those under this root are picked out, the
        // root among them.
        for (Canvas* c : batches)
            if (c->RootCanvas() == root) mine.push_back(c);
        // Stable, so canvases of equal order keep their order in the batch list.
        std::stable_sort(mine.begin(), mine.end(), [](Canvas* a, Canvas* b) {
            return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
        });
        for (Canvas* c : mine) DrawTree(c->transform(), c, cam);
        // The last graphic may have left a mask's clip in force, which would cut the next item in
        // the world.
        SetClip(baseClip);
    }

    // Draws an object's graphic, figure and particles in that order, then its children in theirs,
    // so later siblings and deeper objects come out on top.
    void DrawTree(Transform* t, Canvas* batch, const Camera* cam) {
        GameObject* go = t->gameObject();
        // An inactive object hides everything below it, while a disabled graphic hides just
        // itself, as the walk goes on to its children.
        if (!go->ActiveSelf()) return;
        // The batch's own canvas is exempt: a nested sorting canvas would otherwise turn itself
        // away at its first step and draw nothing.
        if (t != batch->transform()) {
            auto* c = go->GetComponent<Canvas>();
            if (c && c->Enabled() && c->overrideSorting) return;  // its own batch
        }
        if (auto* g = go->GetComponent<Graphic>(); g && g->Enabled() && !g->IsDestroying())
            DrawGraphic(g, cam);
        if (auto* figure = go->GetComponent<SkeletonAnimator>();
            figure && figure->Enabled() && !figure->IsDestroying()) {
            // Figures ignore masks, so the clip left behind by the graphic before is lifted first;
            // particles below do the same.
            SetClip(baseClip);
            DrawFigure(figure, CanvasGroup::EffectiveAlpha(t), [&](Vector3 w) {
                return cam ? WorldToOut(cam, w) : ScreenToOut({w.x, w.y});
            });
        }
        if (auto* ps = go->GetComponent<ParticleSystem>();
            ps && ps->ParticleCount() > 0 && ps->Enabled() && !ps->IsDestroying()) {
            SetClip(baseClip);
            DrawParticles(ps, [&](Vector3 w) { return cam ? WorldToOut(cam, w) : ScreenToOut({w.x, w.y}); });
        }
        for (int i = 0; i < t->ChildCount(); ++i) DrawTree(t->GetChild(i), batch, cam);
    }

    // The output clip for a graphic: the base clip cut by its masks; false when nothing is left.
    bool ClipFor(Graphic* g, const Camera* cam) {
        // Also puts the clip in force when it returns true, so the caller can draw at once.
        Rect world;
        SDL_Rect clip = baseClip;
        if (Clipping::ClipRect(g->transform(), world)) {
            // A false from ClipRect means no mask applies, and the base clip stands. An empty rect
            // means the masks leave nothing.
            if (world.width <= 0 || world.height <= 0) return false;
            Vector2 corners[2] = {{world.XMin(), world.YMin()}, {world.XMax(), world.YMax()}};
            Rect screen;
            // The first corner starts a rect of no size and the second widens it, whichever way
            // round they land. Corners at (300, 200) and (100, 50) give x 100, y 50, width 200,
            // height 150.
            for (int i = 0; i < 2; ++i) {
                Vector2 s =
                    cam ? WorldToScreenPoint(cam, {corners[i].x, corners[i].y, g->transform()->Position().z})
                        : corners[i];
                if (i == 0) screen = {s.x, s.y, 0, 0};
                float x0 = std::min(screen.x, s.x), y0 = std::min(screen.y, s.y);
                float x1 = std::max(screen.XMax(), s.x), y1 = std::max(screen.YMax(), s.y);
                screen = {x0, y0, x1 - x0, y1 - y0};
            }
            clip = Intersect(clip, ScreenRectToOut(screen));
        }
        if (clip.w <= 0 || clip.h <= 0) return false;
        SetClip(clip);
        return true;
    }

    // Turns away what cannot be seen before any layout or texture work, sets the clip, and hands
    // over to the method for the graphic's kind. A graphic of another kind draws nothing.
    void DrawGraphic(Graphic* g, const Camera* cam) {
        auto* rt = g->rectTransform();
        if (!rt) return;
        // A hidden mask graphic skips its own picture only; DrawTree still goes on to the
        // children.
        if (auto* mask = g->GetComponent<Mask>();
            mask && mask->IsActiveAndEnabled() && !mask->showMaskGraphic)
            return;
        Color color = g->DrawColor();
        if (color.a <= 0) return;
        bool grey = IsGreyMaterial(g->material);
        // The tint is greyed here and the texture through the grey flag passed on below; a grey
        // tint alone would leave a coloured picture coloured.
        if (grey) color = Grey(color);
        if (!ClipFor(g, cam)) return;
        Mapper map{this, rt->LocalToWorldMatrix(), cam};
        if (auto* image = dynamic_cast<Image*>(g))
            DrawImage(image, rt, map, color, grey);
        else if (auto* raw = dynamic_cast<RawImage*>(g))
            DrawRawImage(raw, rt, map, color, grey);
        else if (auto* text = dynamic_cast<Text*>(g)) {
            // Lines are laid out in the text's own colour and the tint multiplies them as drawn, rich-text
            // colours too; a button's pressed state needs no new layout.
            Color own = grey ? Grey(g->color) : g->color;
            // The drawn alpha is taken from DrawColor alone, and DrawText lays its lines out
            // opaque, so the text's alpha is not multiplied in twice.
            Color tint = grey ? Grey(g->TintColor()) : g->TintColor();
            DrawText(text, rt, map, own, {tint.r, tint.g, tint.b, color.a});
        }
    }

    // Triangles of the rect's space; with quads, every four vertices are one quad as AddQuad lays them.
    void DrawLocal(SDL_Texture* t, const Mapper& map, const std::vector<LocalVertex>& v,
                   const std::vector<int>& idx, Color color, bool quads = true) {
        if (quads) {
            // Quads go one by one through DrawQuad, so upright ones get its exact rect copy; idx
            // is not used on this path.
            for (size_t q = 0; q + 4 <= v.size(); q += 4) {
                SDL_FPoint p[4];
                Vector2 uv[4];
                for (size_t k = 0; k < 4; ++k) {
                    p[k] = map(v[q + k].pos);
                    uv[k] = v[q + k].uv;
                }
                DrawQuad(t, p, uv, color);
            }
            return;
        }
        SDL_Color c = ToSdl(color);
        std::vector<SDL_Vertex> out;
        out.reserve(v.size());
        for (const auto& lv : v) out.push_back({map(lv.pos), c, {lv.uv.x, lv.uv.y}});
        DrawTriangles(t, out, idx);
    }

    // A quad of the rect's space: local corners and the sprite fractions (0..1, from the bottom left).
    void AddQuad(std::vector<LocalVertex>& v, std::vector<int>& idx, Rect local, Rect frac,
                 const std::function<Vector2(Vector2)>& uvOf) {
        // The corners go in as bottom left, top left, top right, bottom right, the order DrawQuad
        // expects.
        int base = static_cast<int>(v.size());
        v.push_back({{local.XMin(), local.YMin()}, uvOf({frac.XMin(), frac.YMin()})});
        v.push_back({{local.XMin(), local.YMax()}, uvOf({frac.XMin(), frac.YMax()})});
        v.push_back({{local.XMax(), local.YMax()}, uvOf({frac.XMax(), frac.YMax()})});
        v.push_back({{local.XMax(), local.YMin()}, uvOf({frac.XMax(), frac.YMin()})});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }

    // The root canvas's scaler decides, for nested canvases too. Without a canvas, a scaler or a
    // positive value it is 100, so the result is fit to scale borders by.
    static float ReferencePixelsPerUnit(const Graphic* g) {
        Canvas* c = g->canvas();
        if (!c) return 100;
        auto* scaler = c->RootCanvas()->GetComponent<CanvasScaler>();
        return scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100;
    }

    // Turns the image's type into quads or a fan in the rect's space. Without a texture the same
    // shapes are filled with the colour.
    void DrawImage(Image* image, RectTransform* rt, const Mapper& map, Color color, bool grey) {
        std::shared_ptr<Sprite> sprite = image->ActiveSprite();
        std::shared_ptr<Texture> tex = sprite ? std::static_pointer_cast<Texture>(sprite->texture) : nullptr;
        SDL_Texture* t = textures.Get(tex, grey);
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // sprite fractions to texture uv (v0 at the sprite's bottom)
        if (t && sprite) {
            float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
            u0 = sprite->rect.x / tw;
            u1 = sprite->rect.XMax() / tw;
            // The sprite's bottom edge has the larger v, since v runs down: y 0 in the texture
            // gives v0 = 1.
            v0 = 1 - sprite->rect.y / th;
            v1 = 1 - sprite->rect.YMax() / th;
        } else {
            v0 = 1;
            v1 = 0;
        }
        auto uvOf = [=](Vector2 f) { return Vector2{u0 + (u1 - u0) * f.x, v0 + (v1 - v0) * f.y}; };
        Rect r = rt->GetRect();
        if (image->preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0 &&
            (image->type == ImageType::Simple || image->type == ImageType::Filled)) {
            float aspect = sprite->rect.width / sprite->rect.height;
            Vector2 pivot = rt->Pivot();
            // The spare room is shared out by the pivot. A square sprite in a 200x100 rect becomes
            // 100 wide, and with pivot x 0.5 it moves 50 to the right; with pivot 0 it stays at
            // the left.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r = {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
            } else {
                float h = r.width / aspect;
                r = {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
            }
        }
        std::vector<LocalVertex> v;
        std::vector<int> idx;
        ImageType type = image->type;
        // Without borders there is nothing to hold fixed, so it is drawn as one quad. This also
        // ensures that the sliced branch has a sprite.
        if (type == ImageType::Sliced && !(sprite && (sprite->border.x > 0 || sprite->border.y > 0 ||
                                                      sprite->border.z > 0 || sprite->border.w > 0)))
            type = ImageType::Simple;
        if (type == ImageType::Simple || type == ImageType::Tiled) {
            AddQuad(v, idx, r, {0, 0, 1, 1}, uvOf);
        } else if (type == ImageType::Sliced) {
            // Borders keep their size in canvas units; a rect smaller than them shrinks them alike.
            float unitsPerPixel = ReferencePixelsPerUnit(image) / sprite->pixelsPerUnit;
            // Borders are x left, y bottom, z right, w top, in sprite pixels. With 100 reference
            // pixels, a border of 10 takes 10 units for a sprite of 100 pixels per unit and 5 for
            // one of 200.
            float bl = sprite->border.x * unitsPerPixel, bb = sprite->border.y * unitsPerPixel;
            float br = sprite->border.z * unitsPerPixel, bt = sprite->border.w * unitsPerPixel;
            // Left 30 and right 10 in a rect 20 wide get k = 0.5 and become 15 and 5, so they meet
            // instead of crossing. Width and height shrink independently.
            if (bl + br > r.width && bl + br > 0) {
                float k = r.width / (bl + br);
                bl *= k;
                br *= k;
            }
            if (bb + bt > r.height && bb + bt > 0) {
                float k = r.height / (bb + bt);
                bb *= k;
                bt *= k;
            }
            float sw = sprite->rect.width, sh = sprite->rect.height;
            // xs and ys cut the rect, fx and fy cut the sprite at the matching places, so cell (i,
            // j) uses the same indices in both. A 16 pixel border of a 64 pixel sprite lies at
            // fraction 0.25.
            float xs[4] = {r.XMin(), r.XMin() + bl, r.XMax() - br, r.XMax()};
            float ys[4] = {r.YMin(), r.YMin() + bb, r.YMax() - bt, r.YMax()};
            float fx[4] = {0, sprite->border.x / sw, 1 - sprite->border.z / sw, 1};
            float fy[4] = {0, sprite->border.y / sh, 1 - sprite->border.w / sh, 1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1 && !image->fillCenter) continue;
                    // A missing border, or a middle squeezed out by the shrinking above, leaves
                    // cells without size.
                    if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                    AddQuad(v, idx, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                            {fx[i], fy[j], fx[i + 1] - fx[i], fy[j + 1] - fy[j]}, uvOf);
                }
        } else {
            float amount = image->FillAmount();
            if (amount <= 0) return;
            FillMethod method = image->fillMethod;
            if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
                bool fromFar = image->fillOrigin % 2 == 1;  // right, or top
                // The same fractions cut both the rect and the picture, so the fill uncovers the
                // picture without squeezing it. An amount of 0.3 from the right gives x 0.7 and
                // width 0.3 in both.
                Rect f = method == FillMethod::Horizontal ? Rect{fromFar ? 1 - amount : 0, 0, amount, 1}
                                                          : Rect{0, fromFar ? 1 - amount : 0, 1, amount};
                AddQuad(v, idx,
                        {r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height},
                        f, uvOf);
            } else if (amount >= 1) {
                // A full radial fill is the whole rect, and as a quad it gets DrawQuad's exact
                // copy instead of triangles.
                AddQuad(v, idx, r, {0, 0, 1, 1}, uvOf);
            } else {
                std::vector<Vector2> fan = RadialFan(method, image->fillOrigin, image->fillClockwise, amount);
                for (Vector2 f : fan) v.push_back({{r.x + f.x * r.width, r.y + f.y * r.height}, uvOf(f)});
                // Triangles all start at the centre, point 0: four points give 0, 1, 2 and 0, 2,
                // 3.
                for (size_t k = 1; k + 1 < fan.size(); ++k)
                    for (int i : {0, static_cast<int>(k), static_cast<int>(k + 1)}) idx.push_back(i);
                // A fan's points do not come in fours, so they are drawn by index.
                DrawLocal(t, map, v, idx, color, false);
                return;
            }
        }
        DrawLocal(t, map, v, idx, color);
    }

    void DrawRawImage(RawImage* raw, RectTransform* rt, const Mapper& map, Color color, bool grey) {
        SDL_Texture* t = textures.Get(raw->texture, grey);
        Rect uv = raw->uvRect;
        auto uvOf = [&](Vector2 f) {
            // uvRect counts from the bottom left, so v is turned over after it is applied. Without
            // a texture the coordinates have no effect on the fill.
            return t ? Vector2{uv.x + uv.width * f.x, 1 - (uv.y + uv.height * f.y)} : Vector2{f.x, 1 - f.y};
        };
        std::vector<LocalVertex> v;
        std::vector<int> idx;
        AddQuad(v, idx, rt->GetRect(), {0, 0, 1, 1}, uvOf);
        DrawLocal(t, map, v, idx, color);
    }

    // `color` is the text's own colour (its alpha is not used); `drawn` multiplies the laid-out lines.
    void DrawText(Text* text, RectTransform* rt, const Mapper& map, Color color, Color drawn) {
        if (!fonts || fonts->FaceCount() == 0 || text->text().empty()) return;
        Rect r = rt->GetRect();
        // One unit along each axis is carried to the output to see how large the text comes out; a
        // text squeezed to nothing or seen edge on is skipped before any layout.
        SDL_FPoint o = map({0, 0}), ex = map({1, 0}), ey = map({0, 1});
        float pplX = std::hypot(ex.x - o.x, ex.y - o.y), pplY = std::hypot(ey.x - o.x, ey.y - o.y);
        if (pplX < 1e-4f || pplY < 1e-4f) return;
        // Laid out as the measurer lays it out, in screen pixels, so that the lines drawn are the lines
        // the game measured; a window of another size scales the drawn lines.
        TextLayoutRequest request = text->LayoutRequest({r.width, r.height});
        // From here on these are the layout's pixels per unit, no longer the output's.
        pplX = pplY = request.pixelsPerUnit;
        TextSettings s = TextLayout::Settings(request);
        // Laid out opaque; the fade comes with the drawn colour, so fading a text does not lay it
        // out again.
        s.color = {color.r, color.g, color.b, 1};
        float w = r.width * pplX, h = r.height * pplY;
        std::string key = text->text();
        // A separator between the text and the numbers, so a text ending in digits cannot run into
        // the first setting.
        key += '\x1f';
        // Everything here that changes the laid-out picture goes into the key. Width and height
        // count in quarter pixels, so 100.05 and 100.1 share a layout and tiny movements do not
        // cause a new one.
        for (float f :
             {static_cast<float>(s.fontSize), static_cast<float>(s.fontStyle), s.lineSpacing,
              static_cast<float>(s.alignment), static_cast<float>(s.horizontalOverflow),
              static_cast<float>(s.verticalOverflow), static_cast<float>(s.bestFit),
              static_cast<float>(s.minSize), static_cast<float>(s.maxSize), std::round(w * 4),
              std::round(h * 4), s.color.r, s.color.g, s.color.b, static_cast<float>(text->supportRichText)})
            key += std::to_string(f) + ",";
        // A first visit creates an entry with an empty key, which cannot equal the key just built,
        // so the text is laid out.
        TextEntry& e = texts[text->GetInstanceID()];
        e.lastUsed = frame;
        if (e.key != key) {
            // The old texture must go before the entry is overwritten, as nothing else holds it.
            if (e.texture) SDL_DestroyTexture(e.texture);
            e = TextEntry{key, nullptr, 0, 0, 0, 0, frame};
            TextLayoutResult layout = TextLayout::Layout(*fonts, request.runs, s, w, h);
            // If no picture comes back, the entry keeps its key with a null texture, and the
            // layout is not tried again each frame until something changes.
            if (SDL_Surface* surface = TextLayout::Draw(*fonts, layout)) {
                e.texture = SDL_CreateTextureFromSurface(sdl, surface);
                e.width = surface->w;
                e.height = surface->h;
                e.left = layout.left;
                e.top = layout.top;
                SDL_FreeSurface(surface);
                if (e.texture) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);  // for a window's other size
                }
            }
        }
        if (!e.texture) return;
        // The surface's pixels back into the rect's space: x from its left, y down from its top.
        float lx0 = r.XMin() + e.left / pplX, lx1 = r.XMin() + (e.left + e.width) / pplX;
        // With the rect's top at 50, 2 pixels per unit, top 10 and height 40, the lines run from y
        // 45 down to 25.
        float ly0 = r.YMax() - e.top / pplY, ly1 = r.YMax() - (e.top + e.height) / pplY;
        std::vector<LocalVertex> v{
            {{lx0, ly1}, {0, 1}}, {{lx0, ly0}, {0, 0}}, {{lx1, ly0}, {1, 0}}, {{lx1, ly1}, {1, 1}}};
        DrawLocal(e.texture, map, v, {0, 1, 2, 0, 2, 3}, drawn);
    }

    void SweepTexts() {
        // Texts not drawn for a while (closed screens) give their textures back.
        for (auto it = texts.begin(); it != texts.end();) {
            // Sweeping runs after the frame count goes up and before drawing, so a text drawn last
            // frame has age 1. A destroyed Text gives its texture back at the next sweep, without
            // waiting for the 120 frames.
            if (frame - it->second.lastUsed > 120 || !ObjectDB::IsAlive(it->first)) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                // erase returns the next entry, so the loop steps forward by itself only when it
                // keeps one.
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What the overlay hooks draw with: the game's screen pixels onto the renderer.
    class Overlay : public OverlayContext {
    public:
        // Holds a reference to the Impl, so it serves just while that frame is being drawn.
        explicit Overlay(Impl& impl) : impl_(impl) {}
        int ScreenWidth() const override { return impl_.screenW; }
        int ScreenHeight() const override { return impl_.screenH; }
        SDL_Renderer* Renderer() const override { return impl_.sdl; }
        int PixelWidth() const override { return impl_.outW; }
        int PixelHeight() const override { return impl_.outH; }

        void FillRect(Rect screenRect, Color color) override {
            // The rect's top edge has the larger y on the screen and the smaller one in the
            // output, so its top left corner comes from YMax.
            SDL_FPoint a = impl_.ScreenToOut({screenRect.XMin(), screenRect.YMax()});
            SDL_FPoint b = impl_.ScreenToOut({screenRect.XMax(), screenRect.YMin()});
            SDL_FRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                           std::fabs(b.y - a.y)};
            impl_.BlendFill(rect, ToSdl(color));
        }

        void FillScreen(Color color) override {
            FillRect({0, 0, static_cast<float>(impl_.screenW), static_cast<float>(impl_.screenH)}, color);
        }

        void DrawTexture(Rect screenRect, const std::shared_ptr<Texture>& texture, Color tint,
                         Rect uv) override {
            SDL_Texture* t = impl_.textures.Get(texture);
            // Without its texture nothing is drawn; DrawQuad would take a null texture for a plain
            // fill in the tint.
            if (!t) return;
            SDL_FPoint p[4] = {impl_.ScreenToOut({screenRect.XMin(), screenRect.YMin()}),
                               impl_.ScreenToOut({screenRect.XMin(), screenRect.YMax()}),
                               impl_.ScreenToOut({screenRect.XMax(), screenRect.YMax()}),
                               impl_.ScreenToOut({screenRect.XMax(), screenRect.YMin()})};
            // uv counts from the bottom left, as in the game, and is turned over for SDL.
            Vector2 tuv[4] = {{uv.XMin(), 1 - uv.YMin()},
                              {uv.XMin(), 1 - uv.YMax()},
                              {uv.XMax(), 1 - uv.YMax()},
                              {uv.XMax(), 1 - uv.YMin()}};
            impl_.DrawQuad(t, p, tuv, tint);
        }

    private:
        Impl& impl_;
    };
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->fonts = &FontChain::Shared();
}

SceneRenderer::SceneRenderer(FontChain& fonts) : impl_(std::make_unique<Impl>()) {
    // Just the address is kept, so the font chain must outlive this object.
    impl_->fonts = &fonts;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::SetSortingLayers(std::vector<std::string> namesBackToFront) {
    impl_->sortingLayers = std::move(namesBackToFront);
}

void SceneRenderer::SetDrawOverlayHooks(bool on) {
    impl_->overlayHooks = on;
}

void SceneRenderer::ReleaseTextures() {
    impl_->ReleaseTextures();
}

// Draws a whole frame and returns false, touching nothing, when there is no renderer or no size.
// surface is what the renderer draws into when the caller has it, and may be null.
bool SceneRenderer::Render(SDL_Renderer* renderer, int width, int height, SDL_Surface* surface) {
    if (!renderer || width <= 0 || height <= 0) {
        Debug::LogError("SceneRenderer: nothing to draw into (" + std::to_string(width) + "x" +
                        std::to_string(height) + ")");
        return false;
    }
    Impl& m = *impl_;
    if (m.sdl && m.sdl != renderer) {
        // The old renderer's textures went with it (or stay with it); only forget them here.
        m.texts.clear();
    }
    m.sdl = renderer;
    m.textures.Bind(renderer);
    // The surface is bound before the scaled copies, which are told whether it can be used.
    m.surface.Bind(renderer, surface);
    m.scaled.Bind(renderer, m.surface.Bound() ? &m.surface : nullptr);
    m.textures.Sweep();
    // The count goes up before the sweeps and the drawing, so both measure age against this frame.
    ++m.frame;
    m.crossFades.Sweep(m.frame);
    m.SweepTexts();
    m.outW = width;
    m.outH = height;
    // At least 1, as the scales below divide by these.
    m.screenW = std::max(1, Screen::Width());
    m.screenH = std::max(1, Screen::Height());
    m.sx = static_cast<float>(width) / m.screenW;
    m.sy = static_cast<float>(height) / m.screenH;
    SDL_Rect full{0, 0, width, height};
    m.baseClip = full;
    m.SetClip(full);
    // Blending is off so the black replaces the last frame, also where no camera's viewport
    // reaches.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &full);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    std::vector<Canvas*> batches;
    for (Canvas* c : Canvas::All())
        if (Impl::IsBatch(c)) batches.push_back(c);

    for (Camera* cam : Camera::AllCameras()) {
        // Cameras that draw into a texture have no place on the screen.
        if (cam->targetTexture) continue;
        m.DrawCamera(cam, batches);
    }

    // Overlay canvases, and camera canvases without a camera, lie on the screen itself.
    m.baseClip = full;
    // The last camera left its viewport as the clip, which would cut the screen canvases.
    m.SetClip(full);
    std::vector<Canvas*> overlay;
    for (Canvas* c : batches) {
        // The root's mode decides for nested canvases as well, so a whole tree lands either here
        // or with a camera.
        Canvas* root = c->RootCanvas();
        bool onScreen = root->renderMode == RenderMode::ScreenSpaceOverlay ||
                        (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera);
        if (onScreen) overlay.push_back(c);
    }
    // Unlike within a camera's root canvas, batches of all screen roots are sorted together here,
    // by layer and then order; equals keep the order of the batch list.
    std::stable_sort(overlay.begin(), overlay.end(), [&m](Canvas* a, Canvas* b) {
        int la = m.SortingLayerRank(a->sortingLayerName), lb = m.SortingLayerRank(b->sortingLayerName);
        if (la != lb) return la < lb;
        return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
    });
    // A null camera makes the mapping take world units as screen pixels.
    for (Canvas* c : overlay) m.DrawTree(c->transform(), c, nullptr);

    // The hooks start from the whole output, whatever clip the last graphic left.
    m.SetClip(full);
    if (m.overlayHooks) {
        Impl::Overlay context(m);
        // Hooks cast the pointer back to the base class, so that is what goes through void*.
        OverlayContext* base = &context;
        World::OverlayDraw(static_cast<void*>(base));
    }
    m.SetClip(full);
    // The clip is switched off, not just widened, so the caller's own drawing on this renderer is
    // not cut.
    SDL_RenderSetClipRect(renderer, nullptr);
    return true;
}

}  // namespace engine
