#pragma once
// A fresh bridge per test, talking to the scripted native library, with a root object that hands the
// native replies to the bridge as the application root object will.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "native/ZRNative.h"
#include "support/EngineFixture.h"

namespace nativetest {

class ReplyForwarder : public engine::MonoBehaviour {
public:
    void Awake() override {
        RegisterMessage(engine::NativeReplies::kMethod,
                        [](const std::string& arg) { ARDEO::ZRNative::Instance().Native_Callback(arg); });
    }
};

class BridgeTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ARDEO::ZRNative::ResetInstance();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        native = library.get();
        engine::NativePlatform::Set(std::move(library));
        engine::GameObject::New(engine::NativeReplies::kReceiver)->AddComponent<ReplyForwarder>();
    }
    void TearDown() override {
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        EngineTest::TearDown();
    }

    static ARDEO::ZRNative& Bridge() { return ARDEO::ZRNative::Instance(); }
    static void Reply(int tag, const std::string& payload, int action) {
        Bridge().Native_Callback(engine::NativeReplies::Join(tag, payload, action));
    }

    engine::ScriptedNativeLibrary* native = nullptr;
};

}  // namespace nativetest
