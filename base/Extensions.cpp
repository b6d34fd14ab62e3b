/*
 * Parses delimited number lists, formats a timestamp, and deletes or moves whole folder trees. The
 * parsers are all or nothing: one bad piece is logged and the whole result becomes nullopt. The
 * folder operations answer with a bool and a log line, while a std::error_code carries filesystem
 * failures up from the helpers. MoveDirectory works out every destination before it changes the
 * disk, then moves the files and finally clears the source with DeleteTree, which also does the
 * work of DeleteDirectory.
 */
#include "base/Extensions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"
#include "engine/data/TextSplit.h"

namespace fs = std::filesystem;

namespace ContainerCoreMain {
namespace {

void LogBadNumber(const char* operation, std::string_view piece) {
    engine::Debug::LogError(std::string("Extensions.") + operation + ": \"" + std::string(piece) +
                            "\" is not a number");
}

// Keeps the last two decimal digits: 7 gives "07", 123 gives "23".
std::string TwoDigits(unsigned value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// Trailing backslashes and spaces go, as do trailing slashes (but the root's); backslashes become '/'.
std::string NormalizedFolder(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && (p.back() == ' ' || p.back() == '/')) p.pop_back();
    // A path of slashes alone is emptied by the loop, so its first character tells that the root
    // was meant. A path of spaces stays empty, which MoveDirectory treats as no folder.
    if (p.empty() && !path.empty() && (path[0] == '/' || path[0] == '\\')) p = "/";
    return p;
}

// Deletes depth first: files, then subfolders, then the folder itself, because fs::remove takes a
// folder only when it is empty. The listing is finished before the first deletion, so the iterator
// does not walk a folder that is changing. A failure stops at once and leaves the rest in place.
bool DeleteTree(const fs::path& folder, std::error_code& ec) {
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The link itself is examined, not its target, so a link to a folder is sorted among the
        // files and what it points at stays untouched.
        fs::file_status status = it->symlink_status(ec);
        if (ec) return false;
        (fs::is_directory(status) ? folders : files).push_back(it->path());
    }
    if (ec) return false;
    for (const fs::path& file : files) {
        // A read-only file would refuse to go; make it writable first.
        if (!fs::is_symlink(fs::symlink_status(file, ec)))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        // The removal overwrites ec, so a failed permission change does not count by itself; only
        // the outcome of the removal does.
        if (!fs::remove(file, ec) || ec) return false;
    }
    for (const fs::path& sub : folders)
        if (!DeleteTree(sub, ec)) return false;
    return fs::remove(folder, ec) && !ec;
}

bool MoveFile(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::rename(from, to, ec);
    // A rename cannot cross file systems. That one error leads on to a copy followed by a delete;
    // any other result is final here.
    if (ec != std::errc::cross_device_link) return !ec;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    // The source file goes only once the copy has succeeded, so a failed copy does not lose it.
    return !ec && fs::remove(from, ec);
}

}  // namespace

std::optional<std::vector<int32_t>> Extensions::ToIntArray(std::string_view text, char delimiter) {
    std::vector<std::string_view> pieces = engine::SplitViews(text, delimiter);
    std::vector<int32_t> values(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Debug::Log("===>" + std::string(pieces[i]) + "    with " + delimiter);
        int value = 0;
        if (!engine::NumberText::TryParseInt(pieces[i], value)) {
            LogBadNumber("ToIntArray", pieces[i]);
            return std::nullopt;
        }
        values[i] = value;
    }
    return values;
}

std::optional<std::vector<int32_t>> Extensions::ToIntArray(std::string_view text,
                                                           std::string_view delimiter) {
    if (delimiter.empty()) {
        engine::Debug::LogError("Extensions.ToIntArray: no delimiter");
        return std::nullopt;
    }
    // Only the first character of the delimiter counts: "::" splits at every single ':'.
    return ToIntArray(text, delimiter[0]);
}

std::optional<std::vector<float>> Extensions::ToFloatArray(std::string_view text, char delimiter) {
    std::vector<std::string_view> pieces = engine::SplitViews(text, delimiter);
    std::vector<float> values(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!engine::NumberText::TryParseFloat(pieces[i], values[i])) {
            LogBadNumber("ToFloatArray", pieces[i]);
            return std::nullopt;
        }
    }
    return values;
}

std::optional<std::vector<float>> Extensions::ToFloatArray(std::string_view text,
                                                           std::string_view delimiter) {
    if (delimiter.empty()) {
        engine::Debug::LogError("Extensions.ToFloatArray: no delimiter");
        return std::nullopt;
    }
    return ToFloatArray(text, delimiter[0]);
}

std::string Extensions::GetArdeoDateString(std::chrono::local_seconds dateTime) {
    using namespace std::chrono;
    // Flooring gives the midnight at or before the time, also for times before the epoch, where a
    // cast would round toward zero into the next day. The time of day below is therefore not
    // negative.
    local_days day = floor<days>(dateTime);
    year_month_day date{day};
    hh_mm_ss<seconds> time{dateTime - day};
    // The year is unpadded and the other five fields take two digits each, so four-digit years
    // give 14 characters whose text order is also time order.
    return std::to_string(static_cast<int>(date.year())) + TwoDigits(static_cast<unsigned>(date.month())) +
           TwoDigits(static_cast<unsigned>(date.day())) +
           TwoDigits(static_cast<unsigned>(time.hours().count())) +
           TwoDigits(static_cast<unsigned>(time.minutes().count())) +
           TwoDigits(static_cast<unsigned>(time.seconds().count()));
}

bool Extensions::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    // A link to a folder is refused here, as is a missing path, so the contents behind a link are
    // not deleted through it.
    if (!fs::is_directory(fs::symlink_status(path, ec))) {
        engine::Debug::LogError("Extensions.DeleteDirectory: no folder at " + path);
        return false;
    }
    if (DeleteTree(path, ec)) return true;
    // ec can be clear although the deletion failed, since fs::remove returns false without an
    // error for an entry that is already gone; hence the fallback text.
    engine::Debug::LogError("Extensions.DeleteDirectory: " + path + ": " +
                            (ec ? ec.message() : std::string("could not delete")));
    return false;
}

bool Extensions::MoveDirectory(const std::string& source, const std::string& target) {
    auto fail = [](const std::string& message) {
        engine::Debug::LogError("Extensions.MoveDirectory: " + message);
        return false;
    };
    const fs::path from = NormalizedFolder(source);
    const fs::path to = NormalizedFolder(target);
    std::error_code ec;
    if (from.empty() || !fs::is_directory(fs::symlink_status(from, ec)))
        return fail("no folder at " + source);
    if (to.empty()) return fail("no target");
    // A destination inside the source would be deleted with it once the files are moved (and the target
    // being the source would move each file onto itself first).
    const fs::path realFrom = fs::weakly_canonical(from, ec);
    if (ec) return fail(ec.message());
    auto insideSource = [&](const fs::path& p) {
        std::error_code pathError;
        fs::path real = fs::weakly_canonical(p, pathError);
        if (pathError) real = fs::absolute(p, pathError).lexically_normal();
        // The comparison goes by whole path components, not characters: /a/b contains /a/b itself
        // and /a/b/c, but not /a/bc.
        return std::mismatch(realFrom.begin(), realFrom.end(), real.begin(), real.end()).first ==
               realFrom.end();
    };
    if (insideSource(to)) return fail(target + " is " + source + " or lies inside it");

    // Files grouped by folder in the order first met, each with the folder it goes to.
    struct Group {
        fs::path folder, destination;
        std::vector<fs::path> files;
    };
    std::vector<Group> groups;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        // Only entries that are not real folders are listed, so a folder holding no files gets no
        // counterpart at the target. A linked folder counts as one entry.
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        fs::path folder = it->path().parent_path();
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.folder == folder; });
        if (group == groups.end()) {
            // The path below the source is kept: moving a to b sends the files of a/x/y to b/x/y.
            fs::path destination = (to / folder.lexically_relative(from)).lexically_normal();
            // Tested again for each folder, because a link already inside the target can lead back
            // into the source even when the target itself lies outside it.
            if (insideSource(destination)) return fail(destination.string() + " lies inside " + source);
            group = groups.insert(groups.end(), Group{folder, destination, {}});
        }
        group->files.push_back(it->path());
    }
    if (ec) return fail("cannot list " + source + ": " + ec.message());

    // Changes to the disk start here, after the listing is complete. A failure from now on returns
    // at once, and files already moved stay at the target.
    for (const Group& group : groups) {
        fs::create_directories(group.destination, ec);
        // Only ec tells of failure: create_directories also returns false when the folder was
        // there already.
        if (ec) return fail("cannot create " + group.destination.string() + ": " + ec.message());
        for (const fs::path& file : group.files) {
            const fs::path placed = group.destination / file.filename();
            // Looking at the entry itself also finds a link whose target is missing. A non-empty
            // folder standing in the file's place cannot be removed this way and ends the move.
            if (fs::exists(fs::symlink_status(placed, ec))) {
                if (!fs::remove(placed, ec) || ec)
                    return fail("cannot replace " + placed.string() + ": " + ec.message());
            }
            if (!MoveFile(file, placed, ec))
                return fail("cannot move " + file.string() + ": " + ec.message());
        }
    }
    // Reached only when every listed file has been moved, so what is left to clear is the emptied
    // folder tree.
    if (!DeleteTree(from, ec))
        return fail("cannot delete " + source + ": " + (ec ? ec.message() : std::string("not empty")));
    return true;
}

void Extensions::LogRangeError(const char* operation, int32_t offset, int32_t length, size_t size) {
    engine::Debug::LogError(std::string("Extensions.") + operation + ": offset " + std::to_string(offset) +
                            " and length " + std::to_string(length) + " reach outside " +
                            std::to_string(size) + " elements");
}

}  // namespace ContainerCoreMain
