#include "base/ZipHelper.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

std::string ZipHelper::rootPath;

namespace {

constexpr size_t kCopyBufferSize = 2048;

void LogError(const std::string& message) {
    engine::Debug::LogError("ZipHelper: " + message);
}

std::string ArchiveError(zip_t* archive) {
    return zip_strerror(archive);
}

std::string EntryName(const std::string& path) {
    std::string name = path;
    const std::string& root = ZipHelper::rootPath;
    if (!root.empty()) {
        for (size_t at = name.find(root); at != std::string::npos; at = name.find(root, at))
            name.erase(at, root.size());
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The path with "." and ".." resolved and symbolic links that exist followed, so a link planted in the
// destination cannot carry a write elsewhere.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

// True when `target` is `folder` or lies below it, compared step by step (so "/dest-evil" is not in
// "/dest").
bool IsInside(const fs::path& folder, const fs::path& target) {
    auto f = folder.begin(), t = target.begin();
    for (; f != folder.end(); ++f, ++t) {
        if (f->empty()) continue;  // the trailing separator of "/dest/"
        if (t == target.end() || *f != *t) return false;
    }
    return true;
}

bool IsAbsoluteName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\') return true;
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

}  // namespace

bool ZipHelper::CreateZip(const std::string& sourceFilePath, const std::string& destinationZipFilePath) {
    std::error_code ec;
    if (!fs::is_directory(sourceFilePath, ec)) {
        LogError("no folder to archive at " + sourceFilePath);
        return false;
    }
    rootPath = sourceFilePath;
    if (rootPath.empty() || rootPath.back() != fs::path::preferred_separator)
        rootPath += fs::path::preferred_separator;
    return WriteArchive(destinationZipFilePath, {sourceFilePath}, true);
}

bool ZipHelper::CreateZip(const std::vector<std::string>& files, const std::string& parentPath,
                          const std::string& dest) {
    rootPath = parentPath;
    return WriteArchive(dest, files, false);
}

bool ZipHelper::WriteArchive(const std::string& dest, const std::vector<std::string>& paths,
                             bool folderForm) {
    int error = 0;
    zip_t* archive = zip_open(dest.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        LogError("cannot create " + dest + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    bool added = folderForm ? CreateZipFiles(paths.front(), archive) : CreateZipFiles(paths, archive);
    if (!added) {
        zip_discard(archive);
        return false;
    }
    bool empty = zip_get_num_entries(archive, 0) == 0;
    if (zip_close(archive) != 0) {
        LogError("cannot write " + dest + ": " + ArchiveError(archive));
        zip_discard(archive);
        return false;
    }
    if (empty) {
        // The library writes no file for an archive without entries; an empty folder still gets one.
        static constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};
        std::ofstream out(dest, std::ios::binary | std::ios::trunc);
        out.write(kEmptyArchive, sizeof kEmptyArchive);
        if (!out) {
            LogError("cannot write " + dest);
            return false;
        }
    }
    return true;
}

bool ZipHelper::CreateZipFiles(const std::string& sourceFilePath, zip* archive) {
    std::error_code ec;
    std::vector<std::string> inner;
    for (fs::directory_iterator it(sourceFilePath, ec), end; !ec && it != end; it.increment(ec))
        inner.push_back(it->path().string());
    if (ec) {
        LogError("cannot list " + sourceFilePath + ": " + ec.message());
        return false;
    }
    return CreateZipFiles(inner, archive);
}

bool ZipHelper::CreateZipFiles(const std::vector<std::string>& filesArray, zip* archive) {
    for (const std::string& path : filesArray)
        if (!AddPath(path, archive)) return false;
    return true;
}

bool ZipHelper::AddPath(const std::string& path, zip* archive) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return CreateZipFiles(path, archive);
    if (!fs::is_regular_file(path, ec)) {
        LogError("no file at " + path);
        return false;
    }
    std::string name = EntryName(path);
    // The file is read when the archive is closed, so only one file's data is in hand at a time.
    zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
    if (!source) {
        LogError("cannot read " + path + ": " + ArchiveError(archive));
        return false;
    }
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        LogError("cannot add " + name + ": " + ArchiveError(archive));
        zip_source_free(source);
        return false;
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), std::time(nullptr), 0) != 0) {
        LogError("cannot set up entry " + name + ": " + ArchiveError(archive));
        return false;
    }
    return true;
}

bool ZipHelper::UnzipFile(const std::string& srcDirPath, const std::string& destDirPath) {
    std::string dest = destDirPath;
    if (dest.empty() || (dest.back() != '/' && dest.back() != '\\')) dest += '/';
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (ec) {
        LogError("cannot create " + dest + ": " + ec.message());
        return false;
    }
    const fs::path destFolder = Resolved(dest);

    int error = 0;
    zip_t* archive = zip_open(srcDirPath.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        LogError("cannot open " + srcDirPath + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    auto fail = [&](const std::string& message) {
        LogError(srcDirPath + ": " + message);
        zip_discard(archive);
        return false;
    };

    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!rawName) return fail("cannot read entry " + std::to_string(i) + ": " + ArchiveError(archive));
        std::string name = rawName;
        // Checked with either slash as a step, as an archive made elsewhere may mean it.
        std::string steps = name;
        std::replace(steps.begin(), steps.end(), '\\', '/');
        fs::path target = dest + name;
        if (IsAbsoluteName(steps) || !IsInside(destFolder, Resolved(dest + steps)) ||
            !IsInside(destFolder, Resolved(target)))
            return fail("entry \"" + name + "\" lies outside " + destDirPath + "; extraction stopped");

        bool isFolder = !name.empty() && (name.back() == '/' || name.back() == '\\');
        fs::path folder = isFolder ? target : target.parent_path();
        fs::create_directories(folder, ec);
        if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
        if (isFolder) continue;

        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) return fail("cannot open entry " + name + ": " + ArchiveError(archive));
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) {
            zip_fclose(entry);
            return fail("cannot write " + target.string());
        }
        char buffer[kCopyBufferSize];
        zip_int64_t got = 0;
        while ((got = zip_fread(entry, buffer, sizeof buffer)) > 0) out.write(buffer, got);
        std::string readError = got < 0 ? zip_file_strerror(entry) : "";
        zip_fclose(entry);
        out.close();
        if (got < 0) return fail("cannot read entry " + name + ": " + readError);
        if (!out) return fail("cannot write " + target.string());
    }
    zip_discard(archive);  // opened read-only: nothing to write back
    return true;
}
