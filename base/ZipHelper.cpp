/*
 * Builds zip archives from folders or path lists and extracts archives under size limits, using
 * libzip. For writing, both public forms set the shared rootPath and go through WriteArchive,
 * which walks folders recursively and turns each file path into an entry name by removing that
 * root. Extraction runs in stages: check the declared sizes, unpack each file into a staging
 * folder, then move the results to their targets. A breached limit abandons everything before the
 * first move, whereas a bad entry ends the unpacking but still lets the earlier entries be moved.
 */
#include "base/ZipHelper.h"

#include <stdlib.h>
#include <zip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

// Keeps its value after a call ends. Both CreateZip forms set it before EntryName reads it.
std::string ZipHelper::rootPath;

namespace {

// Extraction tests the size limits after each chunk of at most this many bytes, so this also
// bounds how far reading can run past a limit.
constexpr size_t kCopyBufferSize = 2048;

void LogError(const std::string& message) {
    engine::Debug::LogError("ZipHelper: " + message);
}

// The text belongs to the archive handle, so it is copied into a string, and this must be called
// before the handle is closed or discarded.
std::string ArchiveError(zip_t* archive) {
    return zip_strerror(archive);
}

// With root "/data/pack/", the path "/data/pack/ui/a.png" becomes "ui/a.png".
std::string EntryName(const std::string& path) {
    std::string name = path;
    const std::string& root = ZipHelper::rootPath;
    // An empty root must be skipped: searching for empty text succeeds at the same position each
    // time, and the loop would never end.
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
    // If the file system cannot resolve the path, the fallback only tidies "." and ".." in the
    // text and follows no links.
    std::error_code ec;
    fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

// True when `target` is `folder` or lies below it, compared step by step (so "/dest-evil" is not in
// "/dest").
bool IsInside(const fs::path& folder, const fs::path& target) {
    // Both paths should come from Resolved, because the comparison takes a ".." step literally.
    auto f = folder.begin(), t = target.begin();
    for (; f != folder.end(); ++f, ++t) {
        if (f->empty()) continue;  // the trailing separator of "/dest/"
        if (t == target.end() || *f != *t) return false;
    }
    return true;
}

// Also catches drive forms such as "C:x", whatever platform this runs on, since the archive may
// have been made elsewhere.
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
    // The separator must be part of the root, or entry names would begin with a slash:
    // "/data/pack" becomes "/data/pack/", leaving "ui/a.png" and not "/ui/a.png".
    if (rootPath.empty() || rootPath.back() != fs::path::preferred_separator)
        rootPath += fs::path::preferred_separator;
    return WriteArchive(destinationZipFilePath, {sourceFilePath}, true);
}

// Unlike the folder form, this adds no separator to `parentPath`: "/a/" turns "/a/b.txt" into
// "b.txt", while "/a" leaves "/b.txt".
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
    // The folder form uses only the first path, so `paths` must not be empty there; its caller
    // passes exactly one.
    bool added = folderForm ? CreateZipFiles(paths.front(), archive) : CreateZipFiles(paths, archive);
    if (!added) {
        zip_discard(archive);
        return false;
    }
    // Counted before closing, because a successful zip_close frees the handle.
    bool empty = zip_get_num_entries(archive, 0) == 0;
    if (zip_close(archive) != 0) {
        LogError("cannot write " + dest + ": " + ArchiveError(archive));
        // A failed zip_close leaves the handle open, so it still has to be released.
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

// Lists one folder and hands the paths to the list form, which calls AddPath, which comes back
// here for subfolders. Entries follow the order the file system lists them in, which is not
// sorted.
bool ZipHelper::CreateZipFiles(const std::string& sourceFilePath, zip* archive) {
    std::error_code ec;
    std::vector<std::string> inner;
    for (fs::directory_iterator it(sourceFilePath, ec), end; !ec && it != end; it.increment(ec))
        inner.push_back(it->path().string());
    // A listing error also ends the loop above, so without this check a partly read folder would
    // pass as complete.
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
    // Missing paths and special files such as sockets end up here and fail the whole archive
    // instead of being skipped.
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
    // A second file that maps to the same entry name replaces the first instead of causing an
    // error. On success the archive takes ownership of `source`, so only the failure branch below
    // frees it.
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        LogError("cannot add " + name + ": " + ArchiveError(archive));
        zip_source_free(source);
        return false;
    }
    // The entry is stamped with the current time, not the file's own modification time.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), std::time(nullptr), 0) != 0) {
        LogError("cannot set up entry " + name + ": " + ArchiveError(archive));
        return false;
    }
    return true;
}

bool ZipHelper::UnzipFile(const std::string& srcDirPath, const std::string& destDirPath) {
    return UnzipFile(srcDirPath, destDirPath, UnzipLimits{});
}

namespace {

// An entry written whole into the staging folder (or a folder entry), waiting to move into place.
struct StagedEntry {
    // Named after the entry's index in the archive, not after the entry.
    fs::path staged;  // empty for a folder
    fs::path target;
};

// Moves a staged file onto its target, replacing a file there; copies when the two are on different
// file systems (a mount inside the destination).
bool MoveIntoPlace(const fs::path& from, const fs::path& to, std::string& why) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // Only a move between file systems is worth retrying as a copy; other errors are reported as
    // they are. The copied source stays behind until the staging folder is removed.
    if (ec != std::errc::cross_device_link) {
        why = ec.message();
        return false;
    }
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

std::string Bytes(uint64_t n) {
    return std::to_string(n) + " bytes";
}

}  // namespace

bool ZipHelper::UnzipFile(const std::string& srcDirPath, const std::string& destDirPath,
                          const UnzipLimits& limits) {
    std::string dest = destDirPath;
    if (dest.empty() || (dest.back() != '/' && dest.back() != '\\')) dest += '/';
    std::error_code ec;
    // Must be asked before the folder is created, since removeDestIfMade may only remove a folder
    // that this call made.
    const bool destExisted = fs::exists(dest, ec);
    fs::create_directories(dest, ec);
    if (ec) {
        LogError("cannot create " + dest + ": " + ec.message());
        return false;
    }
    // A refused archive leaves no trace, not even the folder it would have made.
    auto removeDestIfMade = [&] {
        std::error_code ignored;
        if (!destExisted && fs::is_empty(dest, ignored)) fs::remove(dest, ignored);
    };
    // Resolved after the folder exists, so links in the destination path itself are followed and
    // entry targets are compared against its real location.
    const fs::path destFolder = Resolved(dest);

    int error = 0;
    zip_t* archive = zip_open(srcDirPath.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        LogError("cannot open " + srcDirPath + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        removeDestIfMade();
        return false;
    }
    fs::path staging;
    auto dropStaging = [&] {
        std::error_code ignored;
        // Does nothing until the staging folder has been made, so the earlier failure paths can
        // call it too.
        if (!staging.empty()) fs::remove_all(staging, ignored);
    };
    auto fail = [&](const std::string& message) {
        LogError(srcDirPath + ": " + message);
        zip_discard(archive);
        dropStaging();
        return false;
    };
    auto refuse = [&](const std::string& message) {
        // The order matters: fail removes the staging folder first, because the destination can
        // only be removed once it is empty.
        fail(message + "; nothing was extracted");
        removeDestIfMade();
        return false;
    };

    // What the archive declares is checked before anything is written.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) return refuse("cannot count the entries: " + ArchiveError(archive));
    if (static_cast<uint64_t>(count) > limits.maxEntries)
        return refuse("it has " + std::to_string(count) + " entries, more than the limit of " +
                      std::to_string(limits.maxEntries));
    uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return refuse("cannot read entry " + std::to_string(i) + ": " + ArchiveError(archive));
        // An entry that declares no size cannot be judged here; the counters in the read loop
        // still cover it.
        if (!(st.valid & ZIP_STAT_SIZE)) continue;
        const std::string name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : std::to_string(i);
        if (st.size > limits.maxEntryBytes)
            return refuse("entry \"" + name + "\" expands to " + Bytes(st.size) +
                          ", more than the limit of " + Bytes(limits.maxEntryBytes));
        declared += st.size;  // each term is capped above, so the sum cannot wrap
        if (declared > limits.maxTotalBytes)
            return refuse("it expands to more than the limit of " + Bytes(limits.maxTotalBytes));
    }

    // Each file is written whole into a hidden folder inside the destination (so on its file system)
    // before it moves into place: no half-written file is ever seen at a target.
    std::string pattern = dest + ".unzip-XXXXXX";
    // mkdtemp rewrites the X characters in `pattern` with the name it made. `staging` is set only
    // after that succeeds, so cleanup never targets the bare pattern.
    if (!::mkdtemp(pattern.data())) return refuse("cannot make a staging folder in " + dest);
    staging = pattern;

    std::vector<StagedEntry> entries;
    std::string stopped;  // why extraction stopped early; the entries before stay
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count && stopped.empty(); ++i) {
        const char* rawName = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!rawName) {
            stopped = "cannot read entry " + std::to_string(i) + ": " + ArchiveError(archive);
            break;
        }
        std::string name = rawName;
        // Checked with either slash as a step, as an archive made elsewhere may mean it.
        std::string steps = name;
        std::replace(steps.begin(), steps.end(), '\\', '/');
        fs::path target = dest + name;
        // Both readings must stay inside. On a platform where a backslash is an ordinary
        // character, "..\x" is a single harmless step as written, but climbs out when read as
        // "../x".
        if (IsAbsoluteName(steps) || !IsInside(destFolder, Resolved(dest + steps)) ||
            !IsInside(destFolder, Resolved(target))) {
            stopped = "entry \"" + name + "\" lies outside " + destDirPath + "; extraction stopped";
            break;
        }
        bool isFolder = !name.empty() && (name.back() == '/' || name.back() == '\\');
        if (isFolder) {
            // Only noted for now, so an archive refused later in this loop has made no folders at
            // its targets.
            entries.push_back({{}, target});
            continue;
        }

        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) {
            stopped = "cannot open entry " + name + ": " + ArchiveError(archive);
            break;
        }
        // Using the index keeps staged names flat and unique even if two entries share a name or
        // contain subfolders.
        const fs::path staged = staging / std::to_string(i);
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        if (!out) {
            zip_fclose(entry);
            stopped = "cannot write " + staged.string();
            break;
        }
        char buffer[kCopyBufferSize];
        zip_int64_t got = 0;
        uint64_t written = 0;
        bool capped = false;
        while ((got = zip_fread(entry, buffer, sizeof buffer)) > 0) {
            // Counted before the chunk is written, so the chunk that crosses a limit never reaches
            // the disk. Data that ends exactly on a limit passes.
            written += static_cast<uint64_t>(got);
            total += static_cast<uint64_t>(got);
            // The data may run past what the archive declared; the limits hold for what really comes.
            if (written > limits.maxEntryBytes || total > limits.maxTotalBytes) {
                capped = true;
                break;
            }
            out.write(buffer, got);
        }
        // The message belongs to the entry handle, so it is copied before zip_fclose frees it.
        std::string readError = got < 0 ? zip_file_strerror(entry) : "";
        zip_fclose(entry);
        // Closing flushes the buffered data, so a full disk shows up in the `out` check below.
        out.close();
        if (capped) {
            const bool entryCap = written > limits.maxEntryBytes;
            // No file has been moved yet, so dropping the staging folder undoes all the writing
            // done so far.
            return refuse("entry \"" + name + "\" expands past " +
                          (entryCap ? "the limit of " + Bytes(limits.maxEntryBytes) + " for one file"
                                    : "the limit of " + Bytes(limits.maxTotalBytes) + " in all") +
                          ", more than it declared");
        }
        if (got < 0) {
            stopped = "cannot read entry " + name + ": " + readError;
            break;
        }
        if (!out) {
            stopped = "cannot write " + staged.string();
            break;
        }
        entries.push_back({staged, target});
    }
    zip_discard(archive);  // opened read-only: nothing to write back

    // Runs even when `stopped` is already set, which is how the entries before a bad one are kept.
    // Moves follow archive order, so of two files with the same target the later one wins.
    for (const StagedEntry& e : entries) {
        // Folder entries create themselves; file entries create their parent, since an archive
        // need not list its folders.
        fs::path folder = e.staged.empty() ? e.target : e.target.parent_path();
        fs::create_directories(folder, ec);
        if (ec) {
            stopped = "cannot create " + folder.string() + ": " + ec.message();
            break;
        }
        std::string why;
        if (!e.staged.empty() && !MoveIntoPlace(e.staged, e.target, why)) {
            stopped = "cannot write " + e.target.string() + ": " + why;
            break;
        }
    }
    dropStaging();
    // False here does not mean the destination is unchanged: entries moved before the stop remain.
    if (!stopped.empty()) {
        LogError(srcDirPath + ": " + stopped);
        return false;
    }
    return true;
}
