#pragma once
// Zip archives of folder trees or file lists (deflate, level 9) and their extraction into a folder. An
// entry whose target would land outside the destination folder is refused.
#include <cstdint>
#include <string>
#include <vector>

struct zip;

class ZipHelper {
public:
    // While an archive is being written: the text removed from file paths to form entry names. One
    // archive at a time.
    static std::string rootPath;

    // Every file of the folder tree; entry names are relative to the folder, with '/' between steps.
    // Folders get no entry (empty ones are not kept). False (logged) on any failure.
    static bool CreateZip(const std::string& sourceFilePath, const std::string& destinationZipFilePath);
    // The listed files and every file in the listed folders' trees; entry names are the paths with
    // `parentPath` taken out.
    static bool CreateZip(const std::vector<std::string>& files, const std::string& parentPath,
                          const std::string& dest);

    // How much one extraction may write: an archive of a few kilobytes can expand to gigabytes.
    struct UnzipLimits {
        static constexpr uint64_t kDefaultMaxEntryBytes = 64ull << 20;
        static constexpr uint64_t kDefaultMaxTotalBytes = 256ull << 20;
        static constexpr uint64_t kDefaultMaxEntries = 10000;
        uint64_t maxEntryBytes = kDefaultMaxEntryBytes;  // one file, expanded
        uint64_t maxTotalBytes = kDefaultMaxTotalBytes;  // every file together, expanded
        uint64_t maxEntries = kDefaultMaxEntries;        // files and folders
    };

    // Extracts every entry, in archive order, under `destDirPath` (the destination folder; a missing
    // trailing separator is added). Entries are written into a hidden folder inside the destination and
    // moved into place once whole. False (logged) on any failure. At the first entry that is absolute or
    // climbs out of the destination, nothing more is written; entries before it stay. An archive past a
    // limit writes nothing at all: what it declares is checked first, and if its data runs past what it
    // declared, everything it wrote is taken away again.
    static bool UnzipFile(const std::string& srcDirPath, const std::string& destDirPath);
    static bool UnzipFile(const std::string& srcDirPath, const std::string& destDirPath,
                          const UnzipLimits& limits);

private:
    static bool CreateZipFiles(const std::string& sourceFilePath, zip* archive);
    static bool CreateZipFiles(const std::vector<std::string>& filesArray, zip* archive);
    static bool AddPath(const std::string& path, zip* archive);
    static bool WriteArchive(const std::string& dest, const std::vector<std::string>& paths, bool folderForm);
};
