/*
 * Checks that a material named in a template is shared until someone asks for a private one. Two
 * pieces are made from one template and start with the same material; then one is changed through
 * GetMaterial, and the other piece and the loaded asset must keep their values.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/world/Material.h"
#include "engine/world/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CrossFadeMaterialTest : public enginetest::EngineTest {};

// A faded piece names the material in its template; each piece then fades its own copy.
TEST_F(CrossFadeMaterialTest, ATemplateNamesItAndEachPieceFadesItsOwnCopy) {
    auto tpl = Template::Parse(R"({"name": "Piece", "components": [{"type": "SpriteRenderer", "fields": {
        "sharedMaterial": {"asset": "Materials/CrossFade"}}}]})",
                               "Test/Piece");
    ASSERT_NE(tpl, nullptr);
    auto* a = Instantiate(tpl)->GetComponent<SpriteRenderer>();
    auto* b = Instantiate(tpl)->GetComponent<SpriteRenderer>();
    ASSERT_NE(a->sharedMaterial, nullptr);
    ASSERT_NE(a->sharedMaterial->shader, nullptr);
    EXPECT_EQ(a->sharedMaterial->shader->name, "Sprites/CrossFade");
    // Compares pointers: at this stage both renderers hold one and the same material object.
    EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);
    EXPECT_TRUE(a->sharedMaterial->HasProperty("_Value"));
    EXPECT_FLOAT_EQ(a->sharedMaterial->GetFloat("_Value"), 0);

    a->GetMaterial()->SetFloat("_Value", 0.75f);
    a->GetMaterial()->SetTexture("_TargetTex", std::make_shared<Texture2D>(2, 2));
    // The changes were made through GetMaterial but are read through sharedMaterial, so the first
    // call must have put the private copy there. The second call kept the value set by the first.
    EXPECT_FLOAT_EQ(a->sharedMaterial->GetFloat("_Value"), 0.75f);
    EXPECT_FLOAT_EQ(b->sharedMaterial->GetFloat("_Value"), 0);
    EXPECT_EQ(b->sharedMaterial->GetTexture("_TargetTex"), nullptr);
    EXPECT_FLOAT_EQ(Resources::Load<Material>("Materials/CrossFade")->GetFloat("_Value"), 0)
        << "the asset itself is left alone";
}

}  // namespace
