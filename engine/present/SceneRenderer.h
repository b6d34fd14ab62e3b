#pragma once
// Draws the engine's current frame into an SDL renderer, as the phone would show it:
//   1. every enabled camera by depth: its viewport, its clear (solid colour or nothing), then what its
//      culling mask lets through, back to front by sorting layer, sorting order and distance: sprite
//      renderers (a cross-fade material fills the sprite's shape with its two textures, see CrossFade.h),
//      mesh renderers (their mesh, or their bounds' quad, with the material's main texture or colour),
//      skeleton animators outside canvases (each slot's attachment in draw order: a region as a quad, a
//      mesh as its triangles, with the slot's own material's texture or its page's, tinted by the
//      figure's and the slot's colour), particle systems outside canvases, and the canvases drawn through
//      it (screen-space camera canvases, world-space canvases);
//   2. the overlay canvases, by sorting order (nested canvases that override sorting take their own place);
//   3. the overlay hooks of the components, with an OverlayContext (see OverlayContext.h).
// UI graphics draw in hierarchy order: images (simple, sliced, tiled as simple, filled), raw images and
// texts, faded by their canvas groups, cut to the rect of the masks above them, grey under a grey material;
// a particle system or a skeleton animator in a canvas draws there too, in the canvas's plane (not cut by
// masks; a figure is faded by its canvas groups).
// The game screen (Screen::Width() x Screen::Height()) is scaled to the width x height pixels given, from
// the renderer's origin; the window places them (SDL_RenderSetViewport to a letterbox rect). Cameras that
// draw into a render texture are left out.
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class FontChain;

class SceneRenderer {
public:
    // Texts are drawn with the process's shared font chain, or the one given (it must outlive this).
    SceneRenderer();
    explicit SceneRenderer(FontChain& fonts);
    // Frees the SDL textures it made: destroy it, or call ReleaseTextures, before the SDL renderer.
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame into width x height pixels; false (logged) without a renderer or a size. surface:
    // what a software renderer made on a surface draws into, for blends done here instead of in SDL.
    bool Render(SDL_Renderer* renderer, int width, int height, SDL_Surface* surface = nullptr);

    // Sorting layer names from back to front (default: just "Default"); unknown names sort as "Default".
    void SetSortingLayers(std::vector<std::string> namesBackToFront);
    // Whether Render calls the components' overlay hooks (on by default).
    void SetDrawOverlayHooks(bool on);
    // Forgets every uploaded texture and drawn text (for a renderer about to be destroyed or replaced).
    void ReleaseTextures();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
