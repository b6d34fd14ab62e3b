// Localised images: a Chinese build swaps in the holder's sprite of the same name; every build with a
// holder sizes the image to its sprite; without a holder nothing is touched.
#include "data/LocalizatioImg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "data/Persistence.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

// The rectangle covers the whole texture, so the sprite's size is the given width and height. The
// name is set because replacements are looked up by it.
std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name, float width, float height) {
    auto sprite = engine::Sprite::Create(
        std::make_shared<engine::Texture2D>(static_cast<int>(width), static_cast<int>(height)),
        {0, 0, width, height});
    sprite->name = name;
    return sprite;
}

class LocalizatioImgTest : public enginetest::EngineTest {
protected:
    // The starting size of 10 by 10 matches none of the sprites, so any resize shows. The cast to
    // RectTransform holds because the object is created with one.
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        auto* go = engine::GameObject::NewWith<engine::RectTransform>("button");
        image_ = go->AddComponent<engine::Image>();
        image_->sprite = english_;
        rect_ = static_cast<engine::RectTransform*>(go->transform());
        rect_->SetSizeDelta({10, 10});
    }
    // The order matters: an entry of another name and a null one must be passed over, and the last
    // entry, also named "play", must lose to the earlier match.
    void AddPersistence() {
        auto* p = engine::GameObject::New("Persistence")->AddComponent<Persistence>();
        p->img_zh = {MakeSprite("other", 30, 30), nullptr, chinese_, MakeSprite("play", 99, 99)};
    }
    // Both sprites share a name and differ in size, so the size reveals which one was applied.
    std::shared_ptr<engine::Sprite> english_ = MakeSprite("play", 200, 80);
    std::shared_ptr<engine::Sprite> chinese_ = MakeSprite("play", 160, 90);
    engine::Image* image_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
};

TEST_F(LocalizatioImgTest, ChineseBuildTakesTheFirstSpriteOfTheSameName) {
    AddPersistence();
    LocalizatioImg::Localize(image_, "chinese");
    // Sprites are compared by pointer, since the name is the same before and after the swap.
    EXPECT_EQ(image_->sprite, chinese_);
    EXPECT_EQ(rect_->SizeDelta(), engine::Vector2(160, 90));
}

TEST_F(LocalizatioImgTest, OtherBuildsKeepTheSpriteButTakeItsSize) {
    AddPersistence();
    LocalizatioImg::Localize(image_, "english");
    EXPECT_EQ(image_->sprite, english_);
    EXPECT_EQ(rect_->SizeDelta(), engine::Vector2(200, 80));
}

TEST_F(LocalizatioImgTest, WithoutTheHolderNothingChanges) {
    LocalizatioImg::Localize(image_, "chinese");
    EXPECT_EQ(image_->sprite, english_);
    // Even the size stays, although the image holds a sprite of 200 by 80: without a holder,
    // Localize leaves before resizing.
    EXPECT_EQ(rect_->SizeDelta(), engine::Vector2(10, 10));
}

}  // namespace
