#pragma once
// Zip archives of folder trees or file lists (deflate, level 9) and their extraction into a folder. An
// entry whose target would land outside the destination folder is refused.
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

    // Extracts every entry, in archive order, under `destDirPath` (the destination folder; a missing
    // trailing separator is added). False (logged) on any failure, and at the first entry that is absolute
    // or climbs out of the destination, which is not written; entries before it stay.
    static bool UnzipFile(const std::string& srcDirPath, const std::string& destDirPath);

private:
    static bool CreateZipFiles(const std::string& sourceFilePath, zip* archive);
    static bool CreateZipFiles(const std::vector<std::string>& filesArray, zip* archive);
    static bool AddPath(const std::string& path, zip* archive);
    static bool WriteArchive(const std::string& dest, const std::vector<std::string>& paths, bool folderForm);
};
