/*
 * Implements the DeviceInfo interface over public fields that start out describing an Android
 * handset, so a test can change any fact by writing its field. The getters read the fields at call
 * time, so a change shows in the next query.
 */
#pragma once
// Device facts set by whoever made it (tests): every answer is a field.
#include "engine/platform/DeviceInfo.h"

namespace engine {

class FixedDeviceInfo : public DeviceInfo {
public:
    std::string deviceModel = "Test Phone";
    std::string operatingSystem = "Android OS 13 / API-33";
    int systemMemorySize = 4096;
    std::string graphicsDeviceName = "Test GPU";
    // The enum is written with its namespace because the method DeviceType hides the plain name
    // inside this class.
    engine::DeviceType deviceType = engine::DeviceType::Handheld;
    std::string deviceUniqueIdentifier = "00000000-0000-4000-8000-000000000000";

    std::string DeviceModel() override { return deviceModel; }
    std::string OperatingSystem() override { return operatingSystem; }
    int SystemMemorySize() override { return systemMemorySize; }
    std::string GraphicsDeviceName() override { return graphicsDeviceName; }
    engine::DeviceType DeviceType() override { return deviceType; }
    std::string DeviceUniqueIdentifier() override { return deviceUniqueIdentifier; }
};

}  // namespace engine
