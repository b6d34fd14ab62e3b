#pragma once
// Files and folders: text and property lists from the read-only data folder, copies of shipped files into
// writable storage (blocking or as a routine), writing, copying and deleting files and folder trees,
// sizes and checksums, folder paths and file names.
//
// A path holding "://" is an address: "file://" addresses are read from the disk; other schemes need web
// requests, which the engine does not offer yet, so they fail with a logged error. Failures are logged
// and answered with an empty, null, zero or false result.
#include <cstdint>
#include <functional>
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

class FileHelper {
public:
    using TextCallback = std::function<void(const std::string& text)>;
    using PlistDictionary = engine::OrderedMap<std::string, nlohmann::ordered_json>;

    // Reading. The blocking forms give "" (logged) for a missing file; the routines then end without
    // calling back. A plain file is delivered one frame after the routine starts.
    static std::string ReadFileAllText(const std::string& fullPath);
    static std::string ReadFileAllText(const std::string& fullPath, TextEncoding encoding);
    static engine::Routine ReadFileAllText(std::string fullPath, TextCallback onFinished);
    static engine::Routine ReadFileAllText(std::string fullPath, TextEncoding encoding,
                                           TextCallback onFinished);
    // `path` is relative to the read-only data folder.
    static std::string ReadStreamingAssetsFileAllText(const std::string& path);
    static engine::Routine ReadStreamingAssetsFileAllText(std::string path, TextCallback onFinished);
    // Nullopt (logged) when the file is missing, is not a property list or has another kind of root.
    static std::optional<PlistDictionary> ReadStreamingAssetsPlist(const std::string& path);
    static std::optional<std::vector<nlohmann::ordered_json>> ReadStreamingAssetsPlistArray(
        const std::string& path);

    // Copies a shipped file into `dest` (its folder is made, an existing file replaced). A plain `src`
    // is read as the address "file:///" + src.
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
