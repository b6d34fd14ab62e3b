#pragma once
// The eight device facts of the tracking client's "deviceinfo" event, as the engine knows them.
#include <functional>
#include <string>
#include <vector>

struct PellwickDeviceFacts {
    std::string deviceModel;
    std::string operatingSystem;
    int systemMemorySize = 0;  // MB
    std::string graphicsDeviceName;
    int graphicsMemorySize = 0;       // MB; 0 where the engine does not know it
    std::string graphicsDeviceType;   // the graphics API in use; empty where unknown
    std::vector<int> textureFormats;  // the engine's texture-format values, ascending
    std::function<bool(int format)> supportsTextureFormat;
    int maxTextureSize = 0;
    int graphicsShaderLevel = 0;
    std::string processorType;

    // The device facts of the platform, and the engine's own texture formats (all of which its
    // textures support).
    static PellwickDeviceFacts FromEngine();

    // Supported formats in runs of consecutive values: each run as its first value in upper-case
    // hexadecimal, followed by "-" and its length when it holds two or more, runs joined by "|"
    // (3, 4, 5, 10, 12, 13 give "3-3|A|C-2"). A format whose query throws counts as unsupported.
    static std::string TextureFormatList(const std::vector<int>& formats,
                                         const std::function<bool(int format)>& isSupported);

    // The event's eight values, in order.
    std::vector<std::string> Values() const;
};
