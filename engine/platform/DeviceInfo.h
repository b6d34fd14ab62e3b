#pragma once
// What the game may ask about the device it runs on.
#include <string>

namespace engine {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    virtual std::string DeviceModel() = 0;
    virtual std::string OperatingSystem() = 0;
    virtual int SystemMemorySize() = 0;  // megabytes
    virtual std::string GraphicsDeviceName() = 0;
    virtual engine::DeviceType DeviceType() = 0;
    // Stays the same for the installation.
    virtual std::string DeviceUniqueIdentifier() = 0;
};

}  // namespace engine
