// What the screens take from the built assets by name: every sound they play has a clip to play, and
// the share picture is there at the size the share sheet is given.
#include <gtest/gtest.h>

#include <string>

#include "data/tables/SoundTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/world/Texture2D.h"
#include "game/GameFixture.h"

namespace {

class ScreenAssetsTest : public gametest::GameTest {};

TEST_F(ScreenAssetsTest, EverySoundTheScreensPlayHasAClipOfItsOwn) {
    struct Case {
        const char* key;
        float minSeconds;
        float maxSeconds;
    };
    // The rewards and the result stings are one-shots a player hears whole; the music is a long loop.
    for (const Case& c :
         {Case{"Common:button", 0.05f, 0.5f}, Case{"BGM:bg", 10.0f, 120.0f}, Case{"SFX:right", 0.2f, 2.0f},
          Case{"SFX:wrong", 0.2f, 2.0f}, Case{"SFX:win", 0.8f, 3.0f}, Case{"SFX:victory", 0.8f, 3.0f},
          Case{"SFX:fail", 0.5f, 3.0f}, Case{"SFX:get", 0.2f, 1.5f}, Case{"SFX:unlock", 0.5f, 2.5f}}) {
        SCOPED_TRACE(c.key);
        const SoundTemplate* row = SoundTemplate::Tem(c.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsLoop, std::string(c.key) == "BGM:bg");
        auto clip = engine::Resources::Load<engine::AudioClip>("Audio/" + row->Name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->LoadState(), engine::AudioDataLoadState::Loaded);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
    }
}

TEST_F(ScreenAssetsTest, TheSharePictureIsASolidSquareOfFiveHundredTwelve) {
    auto picture = engine::Resources::Load<engine::Texture2D>("ShareIcon");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 512);
    ASSERT_EQ(picture->Height(), 512);
    // Rounded corners are clear; the card itself is solid all the way to its edges' middles.
    for (auto [x, y] : {std::pair{256, 256}, std::pair{256, 10}, std::pair{256, 501}, std::pair{10, 256},
                        std::pair{501, 256}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(picture->GetPixel32(x, y).a, 255);
    }
    EXPECT_EQ(picture->GetPixel32(0, 0).a, 0);
}

}  // namespace
