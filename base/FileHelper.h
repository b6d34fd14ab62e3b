#pragma once
// Files and folders: text and property lists from the read-only data folder, copies of shipped files into
// writable storage (blocking or as a routine), writing, copying and deleting files and folder trees,
// sizes and checksums, folder paths and file names.
//
// A path holding "://" is an address, fetched with a web request ("file://" ones too); anything else is a
// file. The blocking forms hold the calling thread while they wait and give up after
// BlockingWaitSeconds() of real time; the routines wait frame by frame for as long as it takes. Failures
// are logged and answered with an empty, null, zero or false result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/FileAttributes.h"
#include "base/TextCodec.h"
#include "engine/data/OrderedMap.h"
#include "engine/routine/Routine.h"
#include "engine/world/Texture2D.h"

class FileHelper {
public:
    using TextCallback = std::function<void(const std::string& text)>;
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D> texture)>;
    using PlistDictionary = engine::OrderedMap<std::string, nlohmann::ordered_json>;

    // How long a blocking read waits for an address before it gives up: 10 seconds of real time.
    static constexpr float kBlockingWaitSeconds = 10.0f;
    // Tests shorten the wait; anything not above 0 puts the 10 seconds back.
    static void SetBlockingWaitSeconds(float seconds);
    static float BlockingWaitSeconds();

    // Reading. The blocking forms give "" (logged) for a missing file or a failed request, and "" (not
    // logged) when the wait runs out; the routines end without calling back for a missing file, and call
    // back with "" for a failed request. A plain file is delivered one frame after the routine starts.
    static std::string ReadFileAllText(const std::string& fullPath);
    static std::string ReadFileAllText(const std::string& fullPath, TextEncoding encoding);
    static engine::Routine ReadFileAllText(std::string fullPath, TextCallback onFinished);
    static engine::Routine ReadFileAllText(std::string fullPath, TextEncoding encoding,
                                           TextCallback onFinished);
    // The bytes as they are, for binary files; nullopt (logged) for a missing file or a failed request,
    // nullopt (not logged) when the blocking wait runs out.
    static std::optional<std::vector<uint8_t>> ReadFileAllBytes(const std::string& fullPath);
    // Textures come only from addresses holding "://" (PNG); a plain path gives null at once, without
    // looking at the disk. Null (logged) for a failed request or bytes that are not an image, and null
    // (not logged) when the blocking wait runs out.
    static std::shared_ptr<engine::Texture2D> ReadTexture(const std::string& fullPath);
    static engine::Routine ReadTexture(std::string fullPath, TextureCallback onFinished);
    // `path` is relative to the read-only data folder.
    static std::string ReadStreamingAssetsFileAllText(const std::string& path);
    static engine::Routine ReadStreamingAssetsFileAllText(std::string path, TextCallback onFinished);
    static std::shared_ptr<engine::Texture2D> ReadStreamingAssetsTexture(const std::string& path);
    static engine::Routine ReadStreamingAssetsTexture(std::string path, TextureCallback onFinished);
    // Property lists are read as bytes, so binary ones work as well as XML. Nullopt (logged) when the file
    // is missing, is not a property list or has another kind of root.
    static std::optional<PlistDictionary> ReadStreamingAssetsPlist(const std::string& path);
    static std::optional<std::vector<nlohmann::ordered_json>> ReadStreamingAssetsPlistArray(
        const std::string& path);

    // Copies a shipped file into `dest` (its folder is made, an existing file replaced). A `src` holding
    // neither "///" nor "://" is fetched as the address "file:///" + src. A failed request writes nothing.
    // The blocking copy gives up (logged, nothing written) after BlockingWaitSeconds() as the reads do.
    static engine::Routine CopyStreamingAssetsToFile(std::string src, std::string dest);
    static bool SyncCopyStreamingAssetsToFile(const std::string& src, const std::string& dest);

    // Writing: the file is created or emptied, then gets the first `length` bytes. A `length` beyond the
    // bytes given is refused before the file is touched.
    static bool WriteTextToFile(const std::string& path, std::string_view text);
    static bool WriteBytesToFile(const std::string& path, std::span<const uint8_t> bytes, int32_t length);
    // As WriteBytesToFile, but the folder must exist.
    static bool CreateAssetbundleFile(const std::string& path, std::span<const uint8_t> bytes,
                                      int32_t length);

    // Copying files and folder trees. Names and extensions compare exactly (case-sensitive).
    static bool CopyFile(const std::string& src, const std::string& dest, bool overwrite);
    static bool IsIgnoreFile(const std::string& file_name, const std::vector<std::string>& ignore_extensions);
    static bool IsIgnoreFolder(const std::string& full_name, const std::vector<std::string>& ignore_folders);
    // True, also after a logged failure (which ends that folder's copy).
    static bool CopyDirectoryAllChildren(const std::string& scr_folder, const std::string& dest_folder,
                                         const std::vector<std::string>& ignore_extensions,
                                         const std::vector<std::string>& ignore_folders, bool is_cover,
                                         const TextCallback& notify_callback);
    // Every file of the tree into one folder, "a/b.txt" as "a_b.txt". Two files that would get the same
    // name are refused (logged, false) before anything is deleted or copied.
    static bool CopyDirectoryToFlatFolder(const std::string& src, const std::string& dest,
                                          const std::vector<std::string>& ignore_extensions);

    // Deleting. DeleteFile deletes path + name (nothing between them); DeleteFiles path + "/" + filesName,
    // true only when that file existed and is gone.
    static bool DeleteFile(const std::string& path, const std::string& name);
    static bool DeleteFiles(const std::string& path, const std::string& filesName);
    // Deletes the files and folders directly in `path` that carry none of the `filter` flags.
    static void DeleteAllChild(const std::string& path, FileAttributes filter);
    static bool ConfirmDirectory(const std::string& dir);

    // Sizes and checksums; 0 for what does not exist.
    static int64_t GetFileSize(const std::string& file_path);
    // KiB, each file rounded down on its own.
    static int32_t GetAllFileSize(const std::string& filePath);
    static uint32_t GetFileCrc(const std::string& file_path);

    // Paths and names. The writable and the caches folder are the same folder under the persistent data
    // folder (made when missing, no trailing separator); the temporary one ends with '/'.
    static std::string GetWritableFolderPath(const std::string& folder);
    static std::string GetCachesFolderPath(const std::string& folder);
    static std::string GetTemporaryFolderPath();
    static std::string AbsoluteToRelativePath(const std::string& root_path, const std::string& absolute_path);
    static std::string GetPathWithoutExtension(const std::string& full_name);
    // path + `no` with at least `minDigits` digits + suffix ("shot_", 7, ".png", 3: "shot_007.png").
    static std::string CreateFileName(const std::string& path, int32_t no, const std::string& suffix,
                                      int32_t minDigits);
};
