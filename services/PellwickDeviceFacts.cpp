/*
 * Gathers the device facts and turns them into the eight texts of the device event. FromEngine
 * fills what the platform reports and leaves the remaining fields at their defaults; Values then
 * formats the fields in a fixed order, with TextureFormatList packing the format numbers into
 * runs.
 */
#include "services/PellwickDeviceFacts.h"

#include <algorithm>
#include <exception>

#include "engine/data/NumberText.h"
#include "engine/platform/NativePlatform.h"
#include "engine/world/Texture2D.h"

PellwickDeviceFacts PellwickDeviceFacts::FromEngine() {
    engine::DeviceInfo& device = engine::NativePlatform::Device();
    PellwickDeviceFacts facts;
    facts.deviceModel = device.DeviceModel();
    facts.operatingSystem = device.OperatingSystem();
    facts.systemMemorySize = device.SystemMemorySize();
    facts.graphicsDeviceName = device.GraphicsDeviceName();
    facts.textureFormats = {
        static_cast<int>(engine::TextureFormat::Alpha8), static_cast<int>(engine::TextureFormat::RGB24),
        static_cast<int>(engine::TextureFormat::RGBA32), static_cast<int>(engine::TextureFormat::ARGB32)};
    // TextureFormatList joins neighbours that differ by one, so the values must be ascending for
    // its runs to be as long as possible.
    std::sort(facts.textureFormats.begin(), facts.textureFormats.end());
    facts.supportsTextureFormat = [](int) { return true; };
    return facts;
}

std::string PellwickDeviceFacts::TextureFormatList(const std::vector<int>& formats,
                                                   const std::function<bool(int format)>& isSupported) {
    std::vector<int> supported;
    for (int format : formats) {
        bool ok = false;
        try {
            // An empty function counts as no support instead of being called, which would throw.
            ok = isSupported && isSupported(format);
        } catch (const std::exception&) {
            ok = false;
        }
        if (ok) supported.push_back(format);
    }
    std::string out;
    // i marks the start of a run and j the position after its end. For 7, 8, 20 the first pass
    // stops at j = 2 and writes "7-2"; the second writes 20 alone as "14", giving "7-2|14".
    for (size_t i = 0; i < supported.size();) {
        size_t j = i + 1;
        while (j < supported.size() && supported[j] == supported[j - 1] + 1) ++j;
        if (!out.empty()) out += "|";
        out += engine::NumberText::ToString(supported[i], "X");
        if (j - i >= 2) out += "-" + engine::NumberText::ToString(static_cast<int>(j - i), "X");
        i = j;
    }
    return out;
}

// The order is fixed because the values are sent by position. The last one packs three facts into
// a single text, which is "0|0|" when none of them was filled in.
std::vector<std::string> PellwickDeviceFacts::Values() const {
    return {deviceModel,
            operatingSystem,
            engine::NumberText::ToString(systemMemorySize),
            graphicsDeviceName,
            engine::NumberText::ToString(graphicsMemorySize),
            graphicsDeviceType,
            TextureFormatList(textureFormats, supportsTextureFormat),
            engine::NumberText::ToString(maxTextureSize) + "|" +
                engine::NumberText::ToString(graphicsShaderLevel) + "|" + processorType};
}
