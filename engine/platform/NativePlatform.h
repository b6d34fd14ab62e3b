#pragma once
// The phone's native side as the game sees it: the native library, the SDKs and the device facts. Each
// is chosen at start with a Set call (tests set the scripted and recording ones); until then, and after
// Reset, the desktop stand-ins answer.
#include <memory>

#include "engine/platform/AttributionSdk.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/GamesServices.h"
#include "engine/platform/NativeLibrary.h"
#include "engine/platform/SocialSdk.h"

namespace engine {

class NativePlatform {
public:
    NativePlatform() = delete;

    // A null argument puts the desktop stand-in back.
    static void Set(std::unique_ptr<NativeLibrary> library);
    static void SetSocialSdk(std::unique_ptr<SocialSdk> sdk);
    static void SetAttributionSdk(std::unique_ptr<AttributionSdk> sdk);
    static void SetGamesServices(std::unique_ptr<GamesServices> services);
    static void SetDevice(std::unique_ptr<DeviceInfo> device);

    static NativeLibrary& Library();
    static SocialSdk& Social();
    static AttributionSdk& Attribution();
    static GamesServices& Games();
    static DeviceInfo& Device();

    // Every part back to its desktop stand-in.
    static void Reset();
};

}  // namespace engine
