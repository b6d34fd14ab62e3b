/*
 * Holds one process-wide set of native-side services and hands them out by reference. Setters move
 * an owned object into its slot, and getters fill an empty slot with the desktop implementation,
 * so a default is built only when it is first asked for. Replacing or resetting a slot destroys
 * the object it held, so a reference taken earlier must not be used after that.
 */
#include "engine/platform/NativePlatform.h"

#include "engine/platform/DesktopDeviceInfo.h"
#include "engine/platform/DesktopNativeLibrary.h"
#include "engine/platform/RecordingAttributionSdk.h"
#include "engine/platform/RecordingGamesServices.h"
#include "engine/platform/RecordingSocialSdk.h"

namespace engine {
namespace {
struct Parts {
    std::unique_ptr<NativeLibrary> library;
    std::unique_ptr<SocialSdk> social;
    std::unique_ptr<AttributionSdk> attribution;
    std::unique_ptr<GamesServices> games;
    std::unique_ptr<DeviceInfo> device;
};

// A function-local static is built on the first call, so the slots exist even when a setter runs
// during static initialization.
Parts& ThePlatform() {
    static Parts parts;
    return parts;
}

// The desktop has no SDKs of its own: the recording ones log what they are told.
template <class TDefault, class T>
T& OrDefault(std::unique_ptr<T>& slot) {
    // The test is for an empty slot, not for whether a setter ran, which is why a null argument
    // leads back to the default.
    if (!slot) slot = std::make_unique<TDefault>();
    return *slot;
}
}  // namespace

void NativePlatform::Set(std::unique_ptr<NativeLibrary> library) {
    ThePlatform().library = std::move(library);
}
void NativePlatform::SetSocialSdk(std::unique_ptr<SocialSdk> sdk) {
    ThePlatform().social = std::move(sdk);
}
void NativePlatform::SetAttributionSdk(std::unique_ptr<AttributionSdk> sdk) {
    ThePlatform().attribution = std::move(sdk);
}
void NativePlatform::SetGamesServices(std::unique_ptr<GamesServices> services) {
    ThePlatform().games = std::move(services);
}
void NativePlatform::SetDevice(std::unique_ptr<DeviceInfo> device) {
    ThePlatform().device = std::move(device);
}

NativeLibrary& NativePlatform::Library() {
    return OrDefault<DesktopNativeLibrary>(ThePlatform().library);
}
SocialSdk& NativePlatform::Social() {
    return OrDefault<RecordingSocialSdk>(ThePlatform().social);
}
AttributionSdk& NativePlatform::Attribution() {
    return OrDefault<RecordingAttributionSdk>(ThePlatform().attribution);
}
GamesServices& NativePlatform::Games() {
    return OrDefault<RecordingGamesServices>(ThePlatform().games);
}
DeviceInfo& NativePlatform::Device() {
    return OrDefault<DesktopDeviceInfo>(ThePlatform().device);
}

void NativePlatform::Reset() {
    // Move-assigning an empty Parts destroys all the held objects; the defaults are built anew at
    // the next getter calls.
    ThePlatform() = Parts{};
}

}  // namespace engine
