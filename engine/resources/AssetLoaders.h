#pragma once
// The loaders of the engine's own asset kinds, registered with Resources at Engine::Init:
//
//   Texture2D           NAME.png
//   Sprite              NAME.png: the whole texture, pivot at the centre, 100 pixels per unit, unless
//                       NAME.sprite.json next to it says otherwise
//   SpriteAtlas         NAME.png with the named sprites its NAME.sprite.json cuts from it
//   AudioClip           NAME.wav, NAME.ogg
//   Font                NAME.ttf, NAME.otf (the file's path; the window's text renderer opens it)
//   Material            NAME.mat.json, NAME.json
//   AnimatorController  NAME.controller.json, NAME.json (the format of AnimatorController::Parse)
//   SkeletonDataAsset   NAME.skel.json, NAME.json (the format of engine/skeleton/SkeletonAsset.h)
//
// The sprite sidecar, NAME.sprite.json (every member optional):
//
//     {
//       "pivot": [0.5, 0.5],             // normalised, of the whole-texture sprite
//       "pixelsPerUnit": 100,            // also the default of the named sprites
//       "border": [0, 0, 0, 0],          // left, bottom, right, top in pixels (nine-slicing)
//       "sprites": [                     // the named rectangles of an atlas
//         {"name": "door", "rect": [0, 0, 64, 128], "pivot": [0.5, 0], "border": [0, 0, 0, 0],
//          "pixelsPerUnit": 100}
//       ]
//     }
//
// Rectangles are in texture pixels from the bottom left. A sidecar that cannot be read is logged and the
// texture still loads as one sprite; a named sprite whose rectangle is bad is logged and left out.
//
// A material file:
//
//     {
//       "shader": "Sprites/Default",     // required: it is what tells a material from other JSON
//       "renderQueue": 3000,
//       "floats": {"_Glow": 0.5},
//       "colors": {"_Color": [1, 0.5, 0.5, 1]},
//       "vectors": {"_Offset": [0, 1, 0, 0]},
//       "textures": {"_MainTex": "Room/wall"}   // resource paths of PNG textures
//     }
//
// A property of the wrong type or a texture that is missing is logged and left out; the material loads.
namespace engine {

// Registers (again) every loader above; a loader the program registered for the same type is replaced.
void RegisterAssetLoaders();

}  // namespace engine
