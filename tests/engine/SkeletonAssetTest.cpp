/*
 * Checks how a skeleton asset is built from JSON: its atlas pages, regions, materials and
 * attachment sizes, and how bad input is refused. Tests put JSON under a built-in path, load it
 * through Resources and look at the resulting object, or at the log when nothing loads. The
 * fixture adds the figure's own resources before each test, and the other assets refer to those
 * textures. The failing inputs are a parameterised list, most of them made by changing one piece
 * of the good figure.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAsset.h"
#include "engine/world/Material.h"
#include "support/EngineFixture.h"
#include "support/FigureFixture.h"

using namespace engine;
using namespace figuretest;

namespace {

class SkeletonAssetTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AddFigureResources();
    }
};

TEST_F(SkeletonAssetTest, LoadsTheFigureWithAPageAndMaterialPerTexture) {
    auto asset = Resources::Load<SkeletonDataAsset>("fig/FIGURE");  // any case
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name, "Figure");
    ASSERT_NE(asset->data, nullptr);
    EXPECT_EQ(asset->data->slots.size(), 3u);
    ASSERT_EQ(asset->atlasAssets.size(), 1u);
    const AtlasAsset& atlas = *asset->atlasAssets[0];
    ASSERT_EQ(atlas.atlas->pages.size(), 2u) << "two regions share Fig/parts";
    ASSERT_EQ(atlas.materials.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Pages and materials run in parallel: entry i in both is the same material object, and
        // its main texture is that page's texture.
        EXPECT_EQ(atlas.materials[i], atlas.atlas->pages[i]->material);
        EXPECT_EQ(atlas.materials[i]->MainTexture(), atlas.atlas->pages[i]->texture);
        EXPECT_EQ(atlas.materials[i]->shader->name, "Sprites/Default");
    }
    // Pages do not share a material, since each one carries its own page's texture.
    EXPECT_NE(atlas.materials[0], atlas.materials[1]);

    auto body = atlas.atlas->FindRegion("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->width, 8) << "a region without a rectangle is its whole texture";
    auto glove = atlas.atlas->FindRegion("glove");
    ASSERT_NE(glove, nullptr);
    EXPECT_EQ(glove->page, atlas.atlas->FindRegion("hand")->page);
    // The glove starts half-way across the texture it shares with the hand and runs to the right
    // edge, so u goes from 0.5 to 1.
    EXPECT_FLOAT_EQ(glove->u, 0.5f);
    EXPECT_FLOAT_EQ(glove->u2, 1.f);
    // The first load spelled the path in other letter case, so equal pointers also show that both
    // spellings reach one cache entry.
    EXPECT_EQ(Resources::Load<SkeletonDataAsset>("Fig/Figure"), asset) << "cached";
}

// The attachment is an empty object, so its size comes from the region: 16 by 4 pixels at 100 to
// the unit gives 0.16 by 0.04.
TEST_F(SkeletonAssetTest, AttachmentSizeDefaultsToAHundredPixelsAUnit) {
    Resources::AddBuiltIn("Fig/Sized", R"({
      "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "body"}],
      "skins": {"default": {"s": {"body": {}}}},
      "atlas": {"regions": [{"name": "body", "texture": "Fig/parts", "width": 16, "height": 4}]}})",
                          ".json");
    auto asset = Resources::Load<SkeletonDataAsset>("Fig/Sized");
    ASSERT_NE(asset, nullptr);
    // Slot 0 is the only slot. The cast gives null for any other kind of attachment, and the
    // assertion stops the test before the sizes are read.
    auto att =
        std::dynamic_pointer_cast<RegionAttachment>(asset->data->defaultSkin->GetAttachment(0, "body"));
    ASSERT_NE(att, nullptr);
    EXPECT_FLOAT_EQ(att->width, 0.16f);
    EXPECT_FLOAT_EQ(att->height, 0.04f);
}

TEST_F(SkeletonAssetTest, PagesCopyTheNamedMaterial) {
    Resources::AddBuiltIn("Fig/Tinted",
                          R"({"shader": "Sprites/Figure", "colors": {"_Color": [1, 0.5, 0.5, 1]}})", ".json");
    // The argument is spliced into the figure's JSON as text, so it needs its own trailing comma
    // to join the members that follow.
    Resources::AddBuiltIn("Fig/WithMaterial", FigureJson(R"("material": "Fig/Tinted", )"), ".json");
    auto asset = Resources::Load<SkeletonDataAsset>("Fig/WithMaterial");
    ASSERT_NE(asset, nullptr);
    // Fetches the material under its own name to compare with. A page sets its texture on its
    // material, so using this object directly would change it for every other user.
    auto named = Resources::Load<Material>("Fig/Tinted");
    const auto& materials = asset->atlasAssets.at(0)->materials;
    ASSERT_EQ(materials.size(), 2u);
    for (const auto& m : materials) {
        EXPECT_NE(m, named) << "each page has a copy of its own";
        EXPECT_EQ(m->shader->name, "Sprites/Figure");
        EXPECT_EQ(m->color(), Color(1, 0.5f, 0.5f, 1));
    }
    EXPECT_EQ(named->MainTexture(), nullptr) << "the named material is left as it was";
}

// The name doubles as the test's name, so it must be unique and made of letters and digits,
// without spaces.
struct BadCase {
    const char* name;
    std::string json;
    const char* reason;  // part of the logged error
};

// Replaces the first match only. If the pattern is absent the text comes back unchanged, and the
// case then loads a good figure and fails on the null check, so an outdated pattern does not pass
// unnoticed.
std::string Swap(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class BadSkeletonAssetTest : public SkeletonAssetTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSkeletonAssetTest, IsLoggedNamingTheAssetAndLoadsNothing) {
    const BadCase& c = GetParam();
    Resources::AddBuiltIn("Bad/Figure", c.json, ".json");
    // Opened before the load, which is where the error is logged.
    LogCapture log;
    EXPECT_EQ(Resources::Load<SkeletonDataAsset>("Bad/Figure"), nullptr);
    // Path and reason must stand in the same error entry. Other entries may be logged too, without
    // failing the case.
    bool named = false;
    for (const auto& e : log.Entries())
        if (e.type == LogType::Error && e.message.find("Bad/Figure") != std::string::npos &&
            e.message.find(c.reason) != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << "no error naming the asset and \"" << c.reason << "\"";
}

// These values are built before any fixture's SetUp runs, so they can only be text, and the
// resources are added inside the test. Each case expects a phrase specific to its fault, so
// failing for another reason does not count. For example, a region moved from x 8 to 12 must be
// refused for leaving its texture, and one at 8.5 for not being a whole pixel. The closing lambda
// makes test names from the case names in place of index numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeletonAssetTest,
    ::testing::Values(
        BadCase{"NotJson", "{\"bones\": [", "not a JSON object"},
        BadCase{"UnknownParent", Swap(FigureJson(), R"("parent": "root")", R"("parent": "hip")"),
                "unknown parent \"hip\""},
        BadCase{"SlotOnMissingBone", Swap(FigureJson(), R"("bone": "arm")", R"("bone": "leg")"),
                "missing bone \"leg\""},
        BadCase{"AttachmentOnMissingRegion",
                Swap(FigureJson(), R"({"region": "glove", "x": 1)", R"({"region": "mitt", "x": 1)"),
                "no atlas region \"mitt\""},
        BadCase{"RegionOnMissingTexture",
                Swap(FigureJson(), R"("texture": "Fig/body")", R"("texture": "Fig/none")"),
                "no texture \"Fig/none\""},
        BadCase{"BadBoneNumber", Swap(FigureJson(), R"("y": 1})", R"("y": "one"})"), "\"y\" is not a number"},
        BadCase{"BadRegionNumber", Swap(FigureJson(), R"("x": 8,)", R"("x": 8.5,)"), "whole pixel count"},
        BadCase{"RegionOutsideItsTexture", Swap(FigureJson(), R"("x": 8,)", R"("x": 12,)"),
                "outside its texture"},
        BadCase{"MissingMaterial", FigureJson(R"("material": "Fig/NoSuchMaterial", )"),
                "no material \"Fig/NoSuchMaterial\""},
        BadCase{"RegionsNotAList", R"({"bones": [], "atlas": {"regions": {}}})", "\"regions\" list"},
        BadCase{"RegionWithoutName", R"({"atlas": {"regions": [{"texture": "Fig/body"}]}})", "\"name\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
