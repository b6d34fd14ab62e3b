/*
 * Describes the computer from uname, sysconf and the application's headless flag, asking afresh on
 * each call. The device id is the one fact with state: it is looked up in memory, then in the data
 * folder's file, and generated and written only when both fail to give a well-formed one.
 */
#include "engine/platform/DesktopDeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/Uuid.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Checks the 8-4-4-4-12 shape: dashes at 8, 13, 18 and 23, hex digits of either case elsewhere.
// The version digit is not examined.
bool LooksLikeUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

// Reads the first line only. A missing, empty or malformed file gives an empty string, which the
// caller takes as "no id yet".
std::string ReadId(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return LooksLikeUuid(line) ? line : std::string();
}

bool WriteId(const fs::path& file, const std::string& id) {
    // Written beside and renamed over, so a crash never leaves half an id behind.
    fs::path temp = file;
    temp += ".tmp";
    {
        // The inner block destroys the stream, so the text is flushed and the file closed before
        // the rename.
        std::ofstream out(temp, std::ios::trunc);
        if (!out || !(out << id << '\n')) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}
}  // namespace

std::string DesktopDeviceInfo::DeviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string("Desktop ") + u.machine;
}

std::string DesktopDeviceInfo::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Unknown";
    return std::string(u.sysname) + " " + u.release;
}

int DesktopDeviceInfo::SystemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplied as long long and then reduced to megabytes: 4194304 pages of 4096 bytes give
    // 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string DesktopDeviceInfo::GraphicsDeviceName() {
    return Application::IsHeadless() ? "Headless" : "SDL2 Renderer";
}

std::string DesktopDeviceInfo::DeviceUniqueIdentifier() {
    const std::string& folder = Application::PersistentDataPath();
    // The cache holds for one folder; if the data path changes, the id is looked up again there.
    if (!id_.empty() && idFolder_ == folder) return id_;
    fs::path file = fs::path(folder) / kIdFileName;
    std::string id = ReadId(file);
    if (id.empty()) {
        std::error_code ec;
        if (fs::exists(file, ec))
            Debug::LogWarning("The device id in " + file.string() + " is unreadable; making a new one");
        id = Uuid::NewV4();
        // A failed write still leaves the new id in use for this run, but the next start will not
        // find it.
        if (!WriteId(file, id)) Debug::LogError("Could not keep the device id in " + file.string());
    }
    idFolder_ = folder;
    id_ = id;
    return id_;
}

}  // namespace engine
