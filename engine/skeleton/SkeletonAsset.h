#pragma once
// A skeleton asset: one JSON file holding a figure (the skeleton JSON of Skeleton.h) and the atlas its
// attachments draw from, loaded with Resources::Load<SkeletonDataAsset>("Skeletons/zhentan").
//
//     { "bones": ..., "slots": ..., "skins": ..., "animations": ...,
//       "atlas": { "material": "Materials/Figure",          // optional: the pages' material to copy
//                  "regions": [ { "name": "head", "texture": "Figures/nora_parts",
//                                 "x": 0, "y": 0, "width": 64, "height": 64 } ... ] } }
//
// A region without x/y/width/height is its whole texture; pixels count from the top left. Each distinct
// texture is one page with a material of its own: a copy of the named material (or one on
// "Sprites/Default") whose main texture is the page. Bad data is logged naming the asset and loads
// nothing.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Atlas;
class Material;
struct SkeletonData;

struct AtlasAsset {
    std::shared_ptr<Atlas> atlas;
    std::vector<std::shared_ptr<Material>> materials;  // one per page, in page order
};

struct SkeletonDataAsset {
    std::string name;
    std::shared_ptr<SkeletonData> data;
    std::vector<std::shared_ptr<AtlasAsset>> atlasAssets;
};

// Reads a skeleton asset's text; `where` names it in the log. Null (logged) when it is bad.
std::shared_ptr<SkeletonDataAsset> ReadSkeletonAsset(const std::string& text, const std::string& name,
                                                     const std::string& where);

// Registers the loader of SkeletonDataAsset (NAME.skel.json, NAME.json) with Resources.
void RegisterSkeletonAssetLoader();

}  // namespace engine
