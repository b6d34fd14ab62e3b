#pragma once
// The facts of the computer the game runs on. The device id is made once and kept in the file
// "device-id" of the persistent data folder, so it survives restarts and a cleared preference store.
#include "engine/platform/DeviceInfo.h"

namespace engine {

class DesktopDeviceInfo : public DeviceInfo {
public:
    static constexpr const char* kIdFileName = "device-id";

    std::string DeviceModel() override;
    std::string OperatingSystem() override;
    int SystemMemorySize() override;
    std::string GraphicsDeviceName() override;
    engine::DeviceType DeviceType() override { return engine::DeviceType::Desktop; }
    std::string DeviceUniqueIdentifier() override;

private:
    std::string idFolder_;  // the data folder the cached id was read from
    std::string id_;
};

}  // namespace engine
