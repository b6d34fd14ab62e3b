// The characters of the tip bonus: every one the level table names for a level with a tip loads as a
// UI figure standing on its local origin, drawn from a picture that really is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/tables/LevelResourceTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

class RemunerationNpcTest : public enginetest::EngineTest {
protected:
    // The characters of the levels that offer a tip.
    static std::set<std::string> TipCharacters() {
        std::set<std::string> names;
        for (const auto& [key, row] : LevelResourceTemplate::Dic())
            if (row.GoldBonus == 1) names.insert(row.GoldBonusNPC);
        return names;
    }
};

TEST_F(RemunerationNpcTest, EveryTipCharacterIsAUiFigureWithItsFeetOnTheOrigin) {
    const std::set<std::string> names = TipCharacters();
    ASSERT_FALSE(names.empty());
    const int uiLayer = engine::LayerMask::NameToLayer("UI");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        auto tpl = engine::Resources::Load<engine::Template>("RemunerationNpc/" + name);
        ASSERT_TRUE(tpl);
        engine::GameObject* go = engine::Instantiate(tpl);
        ASSERT_NE(go, nullptr);
        auto* root = dynamic_cast<engine::RectTransform*>(go->transform());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->SizeDelta(), engine::Vector2(600, 800));
        EXPECT_EQ(root->Pivot(), engine::Vector2(0.5f, 0));
        EXPECT_EQ(go->Layer(), uiLayer);

        std::vector<engine::Image*> images = go->GetComponentsInChildren<engine::Image>();
        ASSERT_FALSE(images.empty());
        for (engine::Image* image : images) {
            EXPECT_EQ(image->gameObject()->Layer(), uiLayer);
            ASSERT_TRUE(image->sprite);
            ASSERT_TRUE(image->sprite->texture);
        }
        // The figure fills the root and its feet touch the picture's bottom edge, centred: placed at a
        // point, the character stands on it.
        const engine::Texture2D& picture = *images.front()->sprite->texture;
        ASSERT_EQ(picture.Width(), 600);
        ASSERT_EQ(picture.Height(), 800);
        int left = picture.Width(), right = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.GetPixel32(x, y).a > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "nothing solid at the bottom of the picture";
        EXPECT_NEAR((left + right) / 2.0, 300.0, 40.0);
        auto* figure = dynamic_cast<engine::RectTransform*>(images.front()->transform());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->Size(), engine::Vector2(600, 800));
        engine::Object::DestroyImmediate(go);
    }
}

}  // namespace
