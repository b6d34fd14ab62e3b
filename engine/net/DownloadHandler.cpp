/*
 * Stores a response body either in a capped memory buffer or in a file. A transfer calls Begin
 * once the status is known, Receive for each piece, then Complete, and a false return reports that
 * storing failed. The file handler picks its target in Begin: memory for an error status, the file
 * itself when appending, or a temporary neighbour that Complete renames into place.
 */
#include "engine/net/DownloadHandler.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

bool DownloadHandlerBuffer::Begin(long status, bool ranged) {
    data_.clear();
    return true;
}

bool DownloadHandler::KeepInMemory(const uint8_t* bytes, size_t count, size_t maxBytes) {
    // Comparing with maxBytes - count avoids an overflowing sum, and the first test keeps that
    // subtraction from wrapping. With a limit of 10 and 7 bytes held, 3 more fit (7 > 7 is false)
    // and 4 do not (7 > 6).
    if (count > maxBytes || data_.size() > maxBytes - count) {
        if (error_.empty())
            error_ =
                "The answer is longer than " + std::to_string(maxBytes) + " bytes, the most kept in memory";
        data_.clear();
        data_.shrink_to_fit();
        return false;
    }
    data_.insert(data_.end(), bytes, bytes + count);
    return true;
}

bool DownloadHandlerBuffer::Receive(const uint8_t* bytes, size_t count) {
    return KeepInMemory(bytes, count, maxBytes_);
}

DownloadHandlerFile::DownloadHandlerFile(std::string path, bool append)
    : path_(std::move(path)), append_(append) {}

DownloadHandlerFile::~DownloadHandlerFile() {
    // Read before Close clears file_. A file still open here means Complete never finished the
    // download, so its temporary file is removed.
    bool temporary = file_ && writingPath_ != path_;
    Close();
    if (temporary) {
        std::error_code ec;
        fs::remove(writingPath_, ec);
    }
}

bool DownloadHandlerFile::Begin(long status, bool ranged) {
    data_.clear();
    Close();
    toMemory_ = status >= 400;
    if (toMemory_) return true;
    if (path_.empty()) return Fail("No file to download to");

    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return Fail("Could not make the folder " + parent.string() + ": " + ec.message());

    const char* mode = "wb";
    if (append_) {
        writingPath_ = path_;
        // A file address has no status: it honoured the range if one was asked for.
        if (status == 206 || (status == 0 && ranged)) mode = "ab";
    } else {
        writingPath_ = path_ + ".download";
    }
    file_ = std::fopen(writingPath_.c_str(), mode);
    if (!file_) return Fail("Could not open " + writingPath_ + ": " + std::strerror(errno));
    return true;
}

bool DownloadHandlerFile::Receive(const uint8_t* bytes, size_t count) {
    if (toMemory_) return KeepInMemory(bytes, count, kDefaultMaxBytesInMemory);
    if (!file_) return Fail("Could not write " + path_ + ": the file is not open");
    if (std::fwrite(bytes, 1, count, file_) != count)
        return Fail("Could not write " + writingPath_ + ": " + std::strerror(errno));
    return true;
}

bool DownloadHandlerFile::Complete(bool keep) {
    if (toMemory_ || !file_) return error_.empty();
    bool flushed = std::fflush(file_) == 0;
    // Saved at once, since fclose inside Close may change errno.
    int flushError = errno;
    Close();
    // An appended file keeps its bytes whatever keep says.
    if (writingPath_ == path_) {
        if (!flushed) return Fail("Could not write " + path_ + ": " + std::strerror(flushError));
        return true;
    }
    std::error_code ec;
    if (!keep || !flushed) {
        fs::remove(writingPath_, ec);
        if (!flushed) return Fail("Could not write " + writingPath_ + ": " + std::strerror(flushError));
        return true;
    }
    // The old file is replaced only here, after a flush that succeeded.
    fs::rename(writingPath_, path_, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(writingPath_, ignored);
        return Fail("Could not move the download to " + path_ + ": " + ec.message());
    }
    return true;
}

void DownloadHandlerFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool DownloadHandlerFile::Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
}

}  // namespace engine
