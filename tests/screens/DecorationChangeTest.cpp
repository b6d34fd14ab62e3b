// The hall's interchangeable pictures follow the equipped variants and sparkle once for a newly unlocked
// one; a resident's picture sparkles once for a newly unlocked outfit part.
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "screens/DecorationChange.h"
#include "screens/RoleDressChange.h"

namespace screenstest {
namespace {

using MiniFramework::MsgHandle;

// The zero is part of the path, so ("sofa", 2) loads "decorations/sofa/sofa_02" and the scheme
// suits single-digit variants.
std::shared_ptr<engine::Sprite> Variant(const std::string& part, int index) {
    return engine::Resources::Load<engine::Sprite>("decorations/" + part + "/" + part + "_0" +
                                                   std::to_string(index));
}

class DecorationChangeTest : public ScreenFixture {
protected:
    // The names in these two templates are what Effects searches for after "(Clone)" is appended,
    // so changing one here means changing the lookups too.
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Resources::AddBuiltIn(DecorationChange::kEffect, R"({"name": "da"})", ".json");
        engine::Resources::AddBuiltIn(RoleDressChange::kEffect, R"({"name": "xiao"})", ".json");
    }

    // The hall's group with one renderer per part, placed along x.
    DecorationChange* MakeGroup() {
        // The children get their renderers before DecorationChange is added, so the component
        // finds a complete group. Parts stand one unit apart from x = -3 in kParts order, and the
        // wide-screen test repeats this walk to work out expected positions.
        group = engine::GameObject::New("Decorations");
        float x = -3;
        for (const char* part : DecorationChange::kParts) {
            engine::GameObject* go = engine::GameObject::New(part);
            go->transform()->SetParent(group->transform(), false);
            go->transform()->SetLocalPosition({x, 0, 0});
            go->AddComponent<engine::SpriteRenderer>();
            x += 1;
        }
        auto* change = group->AddComponent<DecorationChange>();
        return change;
    }
    // Needs MakeGroup to have run and a name from kParts, since the result of Find is used without
    // a null check.
    engine::SpriteRenderer* Part(const std::string& name) const {
        return group->transform()->Find(name)->GetComponent<engine::SpriteRenderer>();
    }
    // Walks the subtree depth first, starting with the given transform itself, and matches the
    // whole name.
    static void Collect(engine::Transform* t, const std::string& name,
                        std::vector<engine::GameObject*>& found) {
        if (t->gameObject()->name == name) found.push_back(t->gameObject());
        for (int i = 0; i < t->ChildCount(); ++i) Collect(t->GetChild(i), name, found);
    }
    // The effects made from the template of that name, anywhere in the scene.
    static std::vector<engine::GameObject*> Effects(const std::string& name) {
        // The search starts from the scene roots because a hall effect has no parent while a
        // resident's effect hangs under the resident.
        std::vector<engine::GameObject*> found;
        for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                Collect(root->transform(), name + "(Clone)", found);
        return found;
    }

    // Null until MakeGroup runs, and replaced by each further call, so Part refers to the latest
    // group.
    engine::GameObject* group = nullptr;
};

TEST_F(DecorationChangeTest, EachPartShowsItsEquippedVariant) {
    UserData& user = UserData::Single();
    // Equipped before the group exists, so the first frame already shows these variants. Parts
    // left alone are expected to show variant 1.
    user.AddEquipDress(UserData::DressType::sofa, 2);
    user.AddEquipDress(UserData::DressType::curtain, 2);
    MakeGroup();
    Frames(1);
    for (const char* part : DecorationChange::kParts) {
        SCOPED_TRACE(part);
        const int expect = std::string(part) == "sofa" || std::string(part) == "curtain" ? 2 : 1;
        // Guards the comparison below: if the picture failed to load, two null sprites would
        // compare equal and the test would pass for nothing.
        ASSERT_TRUE(Variant(part, expect));
        EXPECT_EQ(Part(part)->sprite, Variant(part, expect));
    }
    // Nothing was newly unlocked: no sparkle.
    EXPECT_TRUE(Effects("da").empty());
    // A choice sent on the bus changes one part.
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_DECORATION, 2, "table");
    // The dispatcher calls its handlers directly, so the new picture is in place without stepping
    // a frame. The wall shows that other parts are left alone.
    EXPECT_EQ(Part("table")->sprite, Variant("table", 2));
    EXPECT_EQ(Part("wall")->sprite, Variant("wall", 1));
}

TEST_F(DecorationChangeTest, NewlyUnlockedVariantSparklesOnceRisingFromItsFoot) {
    UserData& user = UserData::Single();
    // A key in this map marks the part as newly unlocked, and showing the sparkle removes it.
    user.UnlockDress["sofa"] = 1;
    user.UnlockDress["hair"] = 1;  // not a hall part: left for the resident
    MakeGroup();
    Frames(1);
    const std::vector<engine::GameObject*> effects = Effects("da");
    ASSERT_EQ(effects.size(), 1u);
    const engine::Bounds bounds = Part("sofa")->GetBounds();
    engine::Transform* effect = effects[0]->transform();
    EXPECT_EQ(effect->Parent(), nullptr);
    EXPECT_NEAR(effect->Position().x, bounds.center.x, 1e-4f);
    // At the foot, at most one frame's rise above it.
    EXPECT_NEAR(effect->Position().y, bounds.center.y - bounds.extents.y, bounds.Size().y * 0.05f);
    // The effect is scaled to the picture's width, with 5 units as full size: a picture 2.5 wide
    // gives a scale of 0.5.
    EXPECT_NEAR(effect->LocalScale().x, bounds.Size().x / 5, 1e-4f);
    EXPECT_FALSE(user.UnlockDress.Contains("sofa"));
    EXPECT_TRUE(user.UnlockDress.Contains("hair"));
    // It rises by the picture's height over 0.8 s, then stays.
    const float foot = bounds.center.y - bounds.extents.y;
    // Half of the 0.8 s rise, so half the height is expected. With a foot at -1 and a height of 2,
    // the effect is near 0 here and near 1 at the end.
    Seconds(0.4f);
    EXPECT_NEAR(effect->Position().y, foot + bounds.Size().y * 0.5f, bounds.Size().y * 0.1f);
    Seconds(0.6f);
    const float top = effect->Position().y;
    EXPECT_NEAR(top, foot + bounds.Size().y, bounds.Size().y * 0.05f);
    Seconds(0.5f);
    // Exact equality is intended: the effect must have stopped moving, not merely slowed down.
    EXPECT_EQ(effect->Position().y, top);
    // A second choice of the same part does not sparkle again.
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_DECORATION, 2, "sofa");
    // The first effect still exists, so a count of one means that no second was made.
    EXPECT_EQ(Effects("da").size(), 1u);
}

TEST_F(DecorationChangeTest, MissingPictureIsLoggedAndChangesNothing) {
    UserData& user = UserData::Single();
    MakeGroup();
    Frames(1);
    // Unlocked after the first frame, because the group's start would otherwise use the entry up
    // before the message is sent.
    user.UnlockDress["sofa"] = 1;
    const auto before = Part("sofa")->sprite;
    engine::LogCapture log;
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_DECORATION, 9, "sofa");
    EXPECT_TRUE(log.Contains("<color=yellow>不能发现图片 路径：[decorations/sofa/sofa_09]</color>"));
    EXPECT_EQ(Part("sofa")->sprite, before);
    // The entry survives a failed change, so the sparkle is not spent on a picture that was not
    // shown.
    EXPECT_TRUE(user.UnlockDress.Contains("sofa"));
    EXPECT_TRUE(Effects("da").empty());
}

TEST_F(DecorationChangeTest, WideScreensSpreadTheSofaLightAndTable) {
    struct Case {
        int width, height;
        float factor;
    };
    // The reference shape is 1125 by 2436, about 0.4618. 1080 by 1920 is 0.5625, giving a factor
    // near 1.218. 1080 by 2340 is slightly narrower than the reference and must stay at 1: scaling
    // by its ratio would move a part at -3 by about 0.0018, beyond the 1e-4 tolerance.
    const Case cases[] = {
        {1125, 2436, 1.0f}, {1080, 2340, 1.0f}, {1080, 1920, (1080.0f / 1920) / (1125.0f / 2436)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Restart(c.height);
        // Has to come before MakeGroup, so that the group starts with the case's resolution in
        // force.
        engine::Screen::SetResolution(c.width, c.height);
        MakeGroup();
        Frames(1);
        float x = -3;
        for (const char* part : DecorationChange::kParts) {
            SCOPED_TRACE(part);
            const std::string p = part;
            const bool spread = p == "sofa" || p == "light" || p == "table";
            EXPECT_NEAR(Part(part)->transform()->LocalPosition().x, spread ? x * c.factor : x, 1e-4f);
            x += 1;
        }
    }
}

// Inherits the registered templates and the effect search. The hall group is not built here, so
// Part cannot be used.
class RoleDressChangeTest : public DecorationChangeTest {
protected:
    RoleDressChange* MakeResident() {
        resident = engine::GameObject::New("zhentan");
        resident->transform()->SetPosition({1, -2, 0});
        auto* picture = resident->AddComponent<engine::SpriteRenderer>();
        // The picture gives the renderer real bounds. Which one it is does not matter, as the
        // expected places are measured from its centre.
        picture->sprite = Variant("sofa", 1);
        return resident->AddComponent<RoleDressChange>();
    }
    engine::GameObject* resident = nullptr;
};

TEST_F(RoleDressChangeTest, NewPartSparklesAtItsPlaceOnTheCharacterOnce) {
    struct Case {
        std::vector<std::string> unlocked;
        int layer;
        std::string expectPart;
        // Vertical distance from the picture's centre, positive upwards. It depends on the layer
        // as well as the part: hair sits 2.5 above on layer 0 but 0.7 above on layer 5.
        float expectOffset;
    };
    const Case cases[] = {
        {{"hair"}, 0, "hair", 2.5f},
        {{"shoe"}, 0, "shoe", -2.5f},
        {{"hair"}, 5, "hair", 0.7f},
        {{"shoe"}, 5, "shoe", -0.7f},
        {{"role"}, 5, "role", 0},
        {{"shoe", "hair", "role"}, 0, "role", 0},  // the body first, then hair, then shoes
        {{"shoe", "hair"}, 0, "hair", 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectPart + " layer " + std::to_string(c.layer));
        Restart(2340);
        MakeResident();
        // Lets the component start while nothing is unlocked, so the effect counted later can come
        // from the message alone.
        Frames(1);  // nothing new yet
        ASSERT_TRUE(Effects("xiao").empty());
        UserData& user = UserData::Single();
        for (const auto& part : c.unlocked) user.UnlockDress[part] = 1;
        MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_DRESS_EFF, c.layer);
        const auto effects = Effects("xiao");
        ASSERT_EQ(effects.size(), 1u);
        engine::Transform* effect = effects[0]->transform();
        const engine::Vector3 centre = resident->GetComponent<engine::SpriteRenderer>()->GetBounds().center;
        // Unlike the hall's effects, this one is a child of the resident.
        EXPECT_EQ(effect->Parent(), resident->transform());
        EXPECT_NEAR(effect->Position().x, centre.x, 1e-4f);
        EXPECT_NEAR(effect->Position().y, centre.y + c.expectOffset, 1e-4f);
        EXPECT_EQ(effects[0]->Layer(), c.layer == 0 ? 0 : c.layer);
        EXPECT_FALSE(user.UnlockDress.Contains(c.expectPart));
        // One message uses up one entry: with shoe, hair and role unlocked, role is removed and
        // two remain for later messages.
        EXPECT_EQ(user.UnlockDress.Size(), c.unlocked.size() - 1);
    }
}

TEST_F(RoleDressChangeTest, StartShowsAPartUnlockedBeforeTheSceneOpened) {
    // Set before the component is added, so its start finds the entry without a bus message.
    UserData::Single().UnlockDress["shoe"] = 1;
    MakeResident();
    Frames(1);
    EXPECT_EQ(Effects("xiao").size(), 1u);
    EXPECT_FALSE(UserData::Single().UnlockDress.Contains("shoe"));
    // Without a new part a later message plays nothing.
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_DRESS_EFF, 5);
    // The effect from the start is still present, so the count stays at one instead of falling to
    // zero.
    EXPECT_EQ(Effects("xiao").size(), 1u);
}

}  // namespace
}  // namespace screenstest
