/*
 * Passes a picture, a text and the store link to the native share call, and prepares the share
 * icon as a file, since that call takes a path. SharePicture returns the file if it is already
 * there; otherwise it loads the texture, encodes it as PNG and writes it through a temporary file.
 */
#include "data/NCUtils.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "data/Common.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/world/Texture2D.h"
#include "native/ZRNative.h"

void NCUtils::ShareMore(const std::string& text, const std::string& url, const std::string& imagePath) {
    ARDEO::ZRNative::Instance().SharePhoto(imagePath, text + "\n" + Common::AppStoreLink(), "");
}

namespace {

// Written beside its place first, so that a failed write never leaves half a picture there.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    // The block above has closed the stream by now, so its buffer is flushed before the file takes
    // its final name.
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) std::filesystem::remove(partial, ec);
    // The answer comes from the disk: true when a file stands at the path after the attempt.
    return std::filesystem::exists(path, ec);
}

}  // namespace

std::string NCUtils::SharePicture(const std::string& who) {
    static constexpr const char* kTexture = "ShareIcon";
    const std::string path = Common::GetShareIconPath();
    std::error_code ec;
    // A file already there is used as it is, so a changed texture shows only after the old file is
    // gone.
    if (std::filesystem::exists(path, ec)) return path;
    std::shared_ptr<engine::Texture2D> icon = engine::Resources::Load<engine::Texture2D>(kTexture);
    if (!icon) {
        engine::Debug::LogError(who + ": no built-in texture " + kTexture + ", nothing to share");
        return "";
    }
    if (!WriteWhole(path, icon->EncodeToPNG())) {
        engine::Debug::LogError(who + ": could not write the share picture to " + path);
        return "";
    }
    return path;
}
