// Pictures read from files decode their pixels only when something reads or draws them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/world/PictureDecode.h"
#include "engine/world/Renderer.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Red, then half-transparent blue. The two pixels differ, so a swapped or cleared pixel shows up.
std::vector<uint8_t> TwoByOnePng() {
    Texture2D t(2, 1);
    t.SetPixel32(0, 0, Color32(255, 0, 0, 255));
    t.SetPixel32(1, 0, Color32(0, 0, 255, 128));
    return t.EncodeToPNG();
}

class DeferredDecode : public enginetest::EngineTest {};

TEST_F(DeferredDecode, TheSizeComesFromTheHeaderAndThePixelsOnFirstRead) {
    // The last argument puts off the decode: the texture already knows its size from the header,
    // and the first pixel read does the rest.
    auto t = Texture2D::FromPNG("pic", TwoByOnePng(), true);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->IsDecoded());
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Height(), 1);
    EXPECT_EQ(t->GetPixel32(1, 0), Color32(0, 0, 255, 128));
    EXPECT_TRUE(t->IsDecoded());
    EXPECT_EQ(t->GetPixels32()[0], Color32(255, 0, 0, 255));
}

TEST_F(DeferredDecode, WritesAndEncodingSeeTheDecodedPixels) {
    auto written = Texture2D::FromPNG("w", TwoByOnePng(), true);
    // Writing one pixel has to decode the picture first, or the other pixel would be lost.
    written->SetPixel32(0, 0, Color32(0, 255, 0, 255));
    EXPECT_EQ(written->GetPixel32(1, 0), Color32(0, 0, 255, 128));  // the rest decoded, not cleared

    auto encoded = Texture2D::FromPNG("e", TwoByOnePng(), true);
    // No pixel of encoded has been read yet, so EncodeToPNG itself has to bring about the decode.
    auto again = Texture2D::FromPNG("again", encoded->EncodeToPNG());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetPixel32(0, 0), Color32(255, 0, 0, 255));

    // Replacing every pixel needs no decode at all.
    auto replaced = Texture2D::FromPNG("r", TwoByOnePng(), true);
    replaced->SetPixels32(std::vector<Color32>(2, Color32(9, 9, 9, 9)));
    EXPECT_TRUE(replaced->IsDecoded());
    EXPECT_EQ(replaced->GetPixel32(1, 0), Color32(9, 9, 9, 9));
}

TEST_F(DeferredDecode, ABadHeaderFailsAtOnceAndABadBodyLeavesAClearPictureLogged) {
    // These four bytes are no PNG header, so there is no size to report and even the deferred form
    // returns null.
    EXPECT_EQ(Texture2D::FromPNG("junk", {1, 2, 3, 4}, true), nullptr);

    std::vector<uint8_t> bytes = TwoByOnePng();
    // A PNG ends with the 12-byte IEND chunk, and the 4 bytes before it are the checksum of the
    // preceding chunk, so 20 from the end lands in that chunk's data.
    bytes[bytes.size() - 20] ^= 0xFF;  // inside the pixel data, past the header
    LogCapture log;
    auto t = Texture2D::FromPNG("broken", bytes, true);
    // The header is intact, so a texture with its size comes back; the damage is met when the
    // pixels are decoded.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 0, 0));
    EXPECT_TRUE(log.Contains(LogType::Error, "broken"));
}

TEST_F(DeferredDecode, AnObjectsPicturesCanBeDecodedAhead) {
    auto t = Texture2D::FromPNG("room", TwoByOnePng(), true);
    GameObject* root = GameObject::New("room");
    GameObject* child = GameObject::New("piece", root->transform());
    child->SetActive(false);  // inactive pieces still show later
    child->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(t, Rect(0, 0, 2, 1), {0.5f, 0.5f});
    ASSERT_FALSE(t->IsDecoded());
    // Has to reach down to the inactive child and through its renderer's sprite to the texture.
    // Creating the sprite did not decode it, as the check above shows.
    DecodePictures(root);
    EXPECT_TRUE(t->IsDecoded());
}

}  // namespace
