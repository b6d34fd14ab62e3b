/*
 * Runs a bare PBase object against a scripted native library and counts what it asks for. Scripted
 * answers decide whether a banner counts as showing, and Frames and Seconds move the scene along.
 * The bridge has to be started before the scene object exists, and the calls made by that start
 * are cleared so that each count begins at zero.
 */
#include "data/PBase.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/tween/Tweens.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "support/EngineFixture.h"

namespace {

class PBaseTest : public enginetest::EngineTest {
protected:
    engine::ScriptedNativeLibrary* native = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        auto lib = std::make_unique<engine::ScriptedNativeLibrary>();
        native = lib.get();
        engine::NativePlatform::Set(std::move(lib));
        ARDEO::ZRNative::ResetInstance();
        ARDEO::ZRNative::Instance().Start();  // the boot starts the bridge before any scene asks for adverts
        native->ClearCalls();
        // User data and the banner switch outlive a test, so both are put back to a known state.
        UserData::Release();
        PBase::IsShowBanner = true;
    }
    void TearDown() override {
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        EngineTest::TearDown();
    }
    int BannerRequests() const { return native->CountOf(ARDEO::NativeAction::SHOW_BANNER); }
};

TEST_F(PBaseTest, KeepsAskingForTheBannerWhileNoneShows) {
    engine::GameObject::New("scene")->AddComponent<PBase>();
    Frames(1);
    EXPECT_EQ(BannerRequests(), 1) << "asked at once when the scene starts";
    Seconds(2.0f);
    EXPECT_EQ(BannerRequests(), 2) << "and again every two seconds";
    native->SetAnswer(ARDEO::NativeAction::IS_BANNER_VISIBLE, "Y");
    Seconds(2.0f);
    EXPECT_EQ(BannerRequests(), 2) << "not while one shows";
}

TEST_F(PBaseTest, ANoAdsGameNeverAsksForABanner) {
    // Set before the scene exists, because the first request would go out in its first frame. Five
    // seconds leave room for three requests, at about 0, 2 and 4 s.
    UserData::Single().SetIsNoADS(true);
    engine::GameObject::New("scene")->AddComponent<PBase>();
    Seconds(5.0f);
    EXPECT_EQ(BannerRequests(), 0);
}

TEST_F(PBaseTest, TheBackKeyGoesToTheNativeSideAndTheSceneEndCleansUp) {
    auto* base = engine::GameObject::New("scene")->AddComponent<PBase>();
    Frames(1);
    engine::Input::TapKey(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(native->CountOf(ARDEO::NativeAction::BACK_KEY), 1);

    float value = 0;
    // The tween lasts ten seconds and only a few frames run, so a count of zero at the end means
    // it was stopped with the scene and did not finish by itself.
    engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    Frames(2);
    engine::Object::Destroy(base->gameObject());
    // Destroy takes effect when a frame runs, so the clean-up can be checked only after this one.
    Frames(1);
    EXPECT_EQ(engine::Tweens::TotalActiveTweens(), 0);
}

}  // namespace
