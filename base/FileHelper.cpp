/*
 * Reads, writes, copies, measures and deletes files, and fetches paths that are addresses over a
 * web request. Reads and copies of shipped files first ask IsUrl which way to go: addresses pass
 * through FetchBlocking or a co_await on a guarded request and are then judged by FailureOf, while
 * plain paths pass IsPlainFile and ByteFile::Read. The bytes that come back end in Decode, a
 * texture, the property list parser or WriteWhole, which hands on to WriteFile. The two tree
 * copies use the throwing std::filesystem calls inside one try block, whereas the single-file
 * helpers mostly take error codes. The only state kept between calls is the length of the blocking
 * wait.
 */
#include "base/FileHelper.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "base/ByteFile.h"
#include "base/CryptUtils.h"
#include "base/Extensions.h"
#include "base/PlistReader.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestAsyncOperation.h"

namespace fs = std::filesystem;
using ContainerCoreMain::Extensions;

namespace {
// FetchBlocking reads this at each wait, so a new value applies from the next blocking fetch on.
// The routines do not consult it.
float g_blockingWaitSeconds = FileHelper::kBlockingWaitSeconds;

// The marker may stand anywhere in the path, not just after a leading scheme, so a file path that
// happens to contain "://" is treated as an address too.
bool IsUrl(std::string_view path) {
    return path.find("://") != std::string_view::npos;
}

// Aborts a request that is let go before its end (a routine stopped while it waits, a blocking wait that
// ran out), so that nothing keeps the network busy for an answer nobody reads.
struct AbortUnlessDone {
    // Null once FetchBlocking has moved the request out, which is how a guard is told to leave a
    // finished request alone.
    std::shared_ptr<engine::WebRequest> request;
    explicit AbortUnlessDone(std::shared_ptr<engine::WebRequest> r) : request(std::move(r)) {}
    // A copy would be a second guard on the same request, and the first of the two to go would
    // abort it under the other.
    AbortUnlessDone(const AbortUnlessDone&) = delete;
    AbortUnlessDone& operator=(const AbortUnlessDone&) = delete;
    ~AbortUnlessDone() {
        // A request that was not sent has nothing to stop, and a finished one must keep its
        // answer, so only the state between the two is aborted.
        if (request && request->IsSent() && !request->IsDone()) request->Abort();
    }
};

// Sends a GET and holds the calling thread for at most the blocking wait; null when it ran out (the
// request is then aborted).
std::shared_ptr<engine::WebRequest> FetchBlocking(const std::string& url) {
    // The guard exists before the request is sent, so every way out of this function from here on
    // is covered by its destructor.
    AbortUnlessDone guard{engine::WebRequest::Get(url)};
    guard.request->SendWebRequest();
    // Returning here destroys the guard while the request is sent but not done, which is what
    // aborts it.
    if (!guard.request->Wait(g_blockingWaitSeconds)) return nullptr;
    // Moving the pointer out empties the guard, so its destructor finds null and the caller gets
    // the request untouched.
    return std::move(guard.request);
}

// Why a finished request brought nothing usable; empty when it succeeded.
std::string FailureOf(const engine::WebRequest& request) {
    // A result of Success that still carries an error text counts as a failure; both must agree
    // before the body is used.
    if (request.Result() == engine::WebRequestResult::Success && request.Error().empty()) return "";
    return request.Error().empty() ? std::string("Request failed") : request.Error();
}

// With an error code the check does not throw; a path that is missing or cannot be examined simply
// gives false. A folder gives false as well.
bool IsPlainFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Answers false instead of throwing when the path is missing or cannot be examined.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Text from bytes; a byte-order mark, when there is one, wins over the encoding asked for.
std::string Decode(std::span<const uint8_t> bytes, TextEncoding encoding) {
    // The sizes are tested before the bytes, so short or empty input is not read past its end. EF
    // BB BF marks UTF-8, FF FE and FE FF the two byte orders of UTF-16; a file of just EF BB is
    // not taken as marked.
    bool bom = (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ||
               (bytes.size() >= 2 &&
                ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)));
    return bom ? TextCodec::GetStringDetectingBom(bytes) : TextCodec::GetString(bytes, encoding);
}

// The body of a finished request as text; "" (logged) when the request failed, since an error page is not
// the file's content.
std::string TextOf(const engine::WebRequest& request, TextEncoding encoding) {
    std::string failure = FailureOf(request);
    if (!failure.empty()) {
        engine::Debug::LogError("Cannot read " + request.Url() + ": " + failure);
        return "";
    }
    return Decode(request.Data(), encoding);
}

// The body of a finished request as a texture; null (logged) when the request failed or the body is not
// an image.
std::shared_ptr<engine::Texture2D> TextureOf(const engine::WebRequest& request) {
    std::string failure = FailureOf(request);
    if (failure.empty()) {
        // A body that does not decode falls through with its own reason, so both kinds of failure
        // share the log line below.
        if (auto texture = engine::Texture2D::FromPNG("", request.Data())) return texture;
        failure = "not an image";
    }
    engine::Debug::LogError("Cannot read the texture " + request.Url() + ": " + failure);
    return nullptr;
}

// "/data" and "a.txt" give "/data/a.txt", and "/data/" gives the same. An empty folder leaves the
// path as it is, since a leading '/' would turn a relative path into an absolute one.
std::string JoinStreamingAssets(const std::string& path) {
    std::string folder = engine::Application::StreamingAssetsPath();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + path;
}

// A shipped file's source as an address: plain paths get "file:///" in front. Characters an address
// cannot hold as they are (a space in an install folder, '#', '?', '%') are escaped, so that the path
// still names the same file; an address holding "://" is never given the prefix.
std::string ToFileUrl(const std::string& src) {
    // A source with "///" but no "://" also comes back unchanged. It is then no address, which is
    // why the copy functions test the result with IsUrl again and keep a branch for plain files.
    if (src.find("///") != std::string::npos || IsUrl(src)) return src;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file:///";
    for (char c : src) {
        // A plain char can be negative for bytes above 127, which std::isalnum does not accept and
        // which would spoil the shift that picks the hex digit.
        auto u = static_cast<unsigned char>(c);
        bool keep = std::isalnum(u) || std::strchr("-._~/:@!$&'()*+,;=", c) != nullptr;
        // strchr also finds the terminating zero of its list, so a zero byte would pass as a kept
        // character without the second test.
        if (keep && u != 0) {
            url += c;
        } else {
            url += '%';
            // The high four bits give the first digit and the low four the second: a space is
            // 0x20, so 2 and 0 make "%20".
            url += kHex[u >> 4];
            url += kHex[u & 15];
        }
    }
    return url;
}

// Declared ahead because WriteWhole, just below, calls it before its definition.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes, int32_t length, bool makeFolder);

// The whole of `bytes`, refused (logged) past what a 32-bit length can say.
bool WriteWhole(const std::string& path, std::span<const uint8_t> bytes) {
    // Without this check a size of 2147483648 would turn into a negative length, which WriteFile
    // takes as nothing to write: an empty file reported as a success.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        engine::Debug::LogError("Cannot write " + path + ": " + std::to_string(bytes.size()) +
                                " bytes are too many for one file");
        return false;
    }
    return WriteFile(path, bytes, static_cast<int32_t>(bytes.size()), true);
}

// All checks come before the stream is opened, because opening already empties an existing file. A
// length of zero or less leaves an empty file and returns true.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes, int32_t length, bool makeFolder) {
    // The sign is tested first, since a negative length cast to size_t would become a huge number
    // and be refused here.
    if (length > 0 && static_cast<size_t>(length) > bytes.size()) {
        engine::Debug::LogError("Cannot write " + std::to_string(length) + " bytes to " + path + ": only " +
                                std::to_string(bytes.size()) + " given");
        return false;
    }
    std::error_code ec;
    if (makeFolder) {
        fs::path folder = fs::path(path).parent_path();
        // A bare name such as "a.txt" has no parent path, and there is no folder to make for it.
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            engine::Debug::LogError("Cannot create the folder of " + path + ": " + ec.message());
            return false;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Debug::LogError("Cannot open " + path + " for writing");
        return false;
    }
    if (length > 0) out.write(reinterpret_cast<const char*>(bytes.data()), length);
    // Closing flushes what is still buffered, so an error such as a full disk shows in the stream
    // state tested next. Left to the destructor, it would go unnoticed.
    out.close();
    if (!out) {
        engine::Debug::LogError("Cannot write " + path);
        return false;
    }
    return true;
}

// Both kinds of slash count, and the result is npos when the path has neither.
size_t LastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

std::string Replace(std::string text, std::string_view from, std::string_view to) {
    // An empty search text matches at every position, so the loop below would not end.
    if (from.empty()) return text;
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // is not replaced again: "a" to "aa" turns "aa" into "aaaa" and stops.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Flags add up, so a folder named ".cache" is both Directory and Hidden. Links are followed, so a
// link to a folder counts as a folder.
FileAttributes AttributesOf(const fs::directory_entry& entry) {
    std::error_code ec;
    FileAttributes attributes = FileAttributes::None;
    fs::file_status status = entry.status(ec);
    if (fs::is_directory(status)) attributes = attributes | FileAttributes::Directory;
    // When the status cannot be read, the permissions are reported as unknown, a value with all
    // bits set, so such an entry does not become ReadOnly.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        attributes = attributes | FileAttributes::ReadOnly;
    std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] == '.') attributes = attributes | FileAttributes::Hidden;
    if (attributes == FileAttributes::None) attributes = FileAttributes::Normal;
    return attributes;
}
}  // namespace

// ---- Reading

void FileHelper::SetBlockingWaitSeconds(float seconds) {
    // NaN fails the comparison too and restores the default, just like zero and negative values.
    g_blockingWaitSeconds = seconds > 0 ? seconds : kBlockingWaitSeconds;
}

float FileHelper::BlockingWaitSeconds() {
    return g_blockingWaitSeconds;
}

std::string FileHelper::ReadFileAllText(const std::string& fullPath) {
    return ReadFileAllText(fullPath, TextEncoding::UTF8);
}

std::string FileHelper::ReadFileAllText(const std::string& fullPath, TextEncoding encoding) {
    if (IsUrl(fullPath)) {
        // Null means the wait ran out, which gives an empty text here without a log line; a
        // request that finished badly is logged in TextOf.
        std::shared_ptr<engine::WebRequest> request = FetchBlocking(fullPath);
        return request ? TextOf(*request, encoding) : std::string();
    }
    if (!IsPlainFile(fullPath)) {
        engine::Debug::LogError("File not exist at: " + fullPath);
        return "";
    }
    std::string error;
    auto bytes = ByteFile::Read(fullPath, error);
    if (!bytes) {
        engine::Debug::LogError(error);
        return "";
    }
    return Decode(*bytes, encoding);
}

// Returns an optional so that an empty file, which yields an empty vector, can be told from a
// failed read.
std::optional<std::vector<uint8_t>> FileHelper::ReadFileAllBytes(const std::string& fullPath) {
    if (IsUrl(fullPath)) {
        std::shared_ptr<engine::WebRequest> request = FetchBlocking(fullPath);
        if (!request) return std::nullopt;
        std::string failure = FailureOf(*request);
        if (!failure.empty()) {
            engine::Debug::LogError("Cannot read " + request->Url() + ": " + failure);
            return std::nullopt;
        }
        return request->Data();
    }
    if (!IsPlainFile(fullPath)) {
        engine::Debug::LogError("File not exist at: " + fullPath);
        return std::nullopt;
    }
    std::string error;
    auto bytes = ByteFile::Read(fullPath, error);
    if (!bytes) engine::Debug::LogError(error);
    return bytes;
}

engine::Routine FileHelper::ReadFileAllText(std::string fullPath, TextCallback onFinished) {
    co_await ReadFileAllText(std::move(fullPath), TextEncoding::UTF8, std::move(onFinished));
}

// The parameters are values, not references, because the coroutine keeps them in its frame across
// suspensions, when the caller's own strings may be gone.
engine::Routine FileHelper::ReadFileAllText(std::string fullPath, TextEncoding encoding,
                                            TextCallback onFinished) {
    if (IsUrl(fullPath)) {
        std::string text;
        {
            // The inner block ends before the callback runs, so the request is released by then.
            // If the routine is destroyed while suspended on the next line, the guard's destructor
            // aborts the request.
            AbortUnlessDone guard{engine::WebRequest::Get(fullPath)};
            co_await guard.request->SendWebRequest();
            // A failed request still calls back, with no text.
            text = TextOf(*guard.request, encoding);
        }
        if (onFinished) onFinished(text);
        co_return;
    }
    if (!IsPlainFile(fullPath)) {
        engine::Debug::LogError("File not exist at: " + fullPath);
        co_return;
    }
    // The file was checked before this frame passes. If it disappears meanwhile, the read below
    // fails, which is logged and ends the routine without a callback.
    co_await engine::NextFrame{};
    std::string error;
    auto bytes = ByteFile::Read(fullPath, error);
    if (!bytes) {
        engine::Debug::LogError(error);
        co_return;
    }
    if (onFinished) onFinished(Decode(*bytes, encoding));
}

std::shared_ptr<engine::Texture2D> FileHelper::ReadTexture(const std::string& fullPath) {
    if (!IsUrl(fullPath)) return nullptr;
    std::shared_ptr<engine::WebRequest> request = FetchBlocking(fullPath);
    return request ? TextureOf(*request) : nullptr;
}

engine::Routine FileHelper::ReadTexture(std::string fullPath, TextureCallback onFinished) {
    if (!IsUrl(fullPath)) {
        // Called straight from the routine's first step, before any wait, so the callback must
        // cope with an immediate null.
        if (onFinished) onFinished(nullptr);
        co_return;
    }
    // Held outside the block so that the texture outlives the request, which is let go before the
    // callback runs.
    std::shared_ptr<engine::Texture2D> texture;
    {
        AbortUnlessDone guard{engine::WebRequest::Get(fullPath)};
        co_await guard.request->SendWebRequest();
        texture = TextureOf(*guard.request);
    }
    if (onFinished) onFinished(std::move(texture));
}

// When the data folder's own path holds "://", so does the joined path, and this read becomes a
// blocking web request.
std::string FileHelper::ReadStreamingAssetsFileAllText(const std::string& path) {
    return ReadFileAllText(JoinStreamingAssets(path), TextEncoding::UTF8);
}

engine::Routine FileHelper::ReadStreamingAssetsFileAllText(std::string path, TextCallback onFinished) {
    co_await ReadFileAllText(JoinStreamingAssets(path), TextEncoding::UTF8, std::move(onFinished));
}

std::shared_ptr<engine::Texture2D> FileHelper::ReadStreamingAssetsTexture(const std::string& path) {
    return ReadTexture(JoinStreamingAssets(path));
}

engine::Routine FileHelper::ReadStreamingAssetsTexture(std::string path, TextureCallback onFinished) {
    co_await ReadTexture(JoinStreamingAssets(path), std::move(onFinished));
}

namespace {
std::optional<nlohmann::ordered_json> ReadPlist(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadFileAllBytes(JoinStreamingAssets(path));
    std::optional<nlohmann::ordered_json> root = bytes ? PlistReader::Parse(*bytes, path) : std::nullopt;
    // Logged on top of the reason given by ReadFileAllBytes. When the blocking wait runs out, that
    // function is silent and this is the line that reports it.
    if (!root) engine::Debug::LogError("Cannot read the property list " + path);
    return root;
}
}  // namespace

std::optional<FileHelper::PlistDictionary> FileHelper::ReadStreamingAssetsPlist(const std::string& path) {
    std::optional<nlohmann::ordered_json> root = ReadPlist(path);
    if (!root) return std::nullopt;
    if (!root->is_object()) {
        engine::Debug::LogError("The property list " + path + " does not hold a dictionary at its root");
        return std::nullopt;
    }
    PlistDictionary dictionary;
    // The parsed tree is local and dropped right after, so its values can be moved out. Its items
    // are visited in the order they were inserted.
    for (auto& [key, value] : root->items()) dictionary[key] = std::move(value);
    return dictionary;
}

std::optional<std::vector<nlohmann::ordered_json>> FileHelper::ReadStreamingAssetsPlistArray(
    const std::string& path) {
    std::optional<nlohmann::ordered_json> root = ReadPlist(path);
    if (!root) return std::nullopt;
    if (!root->is_array()) {
        engine::Debug::LogError("The property list " + path + " does not hold an array at its root");
        return std::nullopt;
    }
    std::vector<nlohmann::ordered_json> items;
    items.reserve(root->size());
    // Moves each element out of the local tree, as nested lists can be large.
    for (auto& item : *root) items.push_back(std::move(item));
    return items;
}

// ---- Copying shipped files

engine::Routine FileHelper::CopyStreamingAssetsToFile(std::string src, std::string dest) {
    // The result holds "://" for most sources, so the plain-file branch further down serves just
    // those with "///" and no scheme, such as "/data///a.txt".
    std::string url = ToFileUrl(src);
    if (IsUrl(url)) {
        {
            AbortUnlessDone guard{engine::WebRequest::Get(url)};
            co_await guard.request->SendWebRequest();
            const engine::WebRequest& request = *guard.request;
            std::string failure = FailureOf(request);
            if (!failure.empty())
                engine::Debug::LogError(failure + "\nurl:" + request.Url() + "\nsrc :" + src +
                                        "\ndest:" + dest);
            else
                WriteWhole(dest, request.Data());
        }
        // The request is already released here. The routine ends one frame after the write or the
        // logged failure, and carries no result, so a caller cannot tell the two apart from it.
        co_await engine::NextFrame{};
        co_return;
    }
    std::string error;
    if (IsPlainFile(url)) {
        auto bytes = ByteFile::Read(url, error);
        if (bytes)
            WriteWhole(dest, *bytes);
        else
            engine::Debug::LogError(error);
    } else {
        engine::Debug::LogError("Not exist: " + url);
    }
    co_await engine::NextFrame{};
}

bool FileHelper::SyncCopyStreamingAssetsToFile(const std::string& src, const std::string& dest) {
    std::string url = ToFileUrl(src);
    if (IsUrl(url)) {
        std::shared_ptr<engine::WebRequest> request = FetchBlocking(url);
        // Unlike the text read, running out of time is logged here, naming both ends of the copy.
        if (!request) {
            engine::Debug::LogError("Copy of " + src + " to " + dest + " gave up waiting for " + url);
            return false;
        }
        std::string failure = FailureOf(*request);
        if (!failure.empty()) {
            engine::Debug::LogError(failure + ":" + request->Url() + " src:" + src + " dest:" + dest);
            return false;
        }
        return WriteWhole(dest, request->Data());
    }
    if (!IsPlainFile(url)) {
        engine::Debug::LogError("Not exist: " + url);
        return false;
    }
    std::string error;
    auto bytes = ByteFile::Read(url, error);
    if (!bytes) {
        engine::Debug::LogError(error);
        return false;
    }
    return WriteWhole(dest, *bytes);
}

// ---- Writing

bool FileHelper::WriteTextToFile(const std::string& path, std::string_view text) {
    // The bytes go out exactly as they are held: no byte-order mark is added and no line ends are
    // changed.
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return WriteBytesToFile(path, bytes, static_cast<int32_t>(text.size()));
}

bool FileHelper::WriteBytesToFile(const std::string& path, std::span<const uint8_t> bytes, int32_t length) {
    return WriteFile(path, bytes, length, true);
}

bool FileHelper::CreateAssetbundleFile(const std::string& path, std::span<const uint8_t> bytes,
                                       int32_t length) {
    // With folder creation off, a missing folder shows up as a stream that does not open, which is
    // logged and gives false.
    return WriteFile(path, bytes, length, false);
}

// ---- Copying files and trees

bool FileHelper::CopyFile(const std::string& src, const std::string& dest, bool overwrite) {
    // A missing source, or one that is a folder, gives false without a log line, unlike the
    // failures below.
    if (!IsPlainFile(src)) return false;
    std::error_code ec;
    if (!overwrite && fs::exists(dest, ec)) {
        engine::Debug::LogError("Cannot copy " + src + " to " + dest + ": the target exists");
        return false;
    }
    fs::path folder = fs::path(dest).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    // Runs only when the folder could be made. Replacing is allowed unconditionally here because
    // an unwanted overwrite was refused above.
    if (!ec) fs::copy_file(src, dest, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        engine::Debug::LogError("Cannot copy " + src + " to " + dest + ": " + ec.message());
        return false;
    }
    return true;
}

// Compares from the last dot of the name, dot included: "a/b.tar.gz" is looked up as ".gz" and
// ".profile" as ".profile". A dot in a folder name, as in "a.d/readme", does not count; such a
// name, or one ending in a dot, is looked up as "", so an empty entry in the list matches it.
bool FileHelper::IsIgnoreFile(const std::string& file_name,
                              const std::vector<std::string>& ignore_extensions) {
    size_t dot = file_name.rfind('.');
    size_t separator = LastSeparator(file_name);
    std::string extension;
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator) &&
        dot + 1 < file_name.size())
        extension = file_name.substr(dot);
    return std::find(ignore_extensions.begin(), ignore_extensions.end(), extension) !=
           ignore_extensions.end();
}

// Only the last name of the path is compared, whole: "a/b//" is looked up as "b". Trailing
// separators go first, since otherwise the last name would be empty.
bool FileHelper::IsIgnoreFolder(const std::string& full_name,
                                const std::vector<std::string>& ignore_folders) {
    std::string_view name = full_name;
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
    size_t separator = LastSeparator(name);
    if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
    return std::find(ignore_folders.begin(), ignore_folders.end(), name) != ignore_folders.end();
}

// Copies the files of this level first, then calls itself for each subfolder. Each call catches
// its own exceptions, so a failure in one subfolder ends that one and its siblings are still
// copied.
bool FileHelper::CopyDirectoryAllChildren(const std::string& scr_folder, const std::string& dest_folder,
                                          const std::vector<std::string>& ignore_extensions,
                                          const std::vector<std::string>& ignore_folders, bool is_cover,
                                          const TextCallback& notify_callback) {
    if (IsIgnoreFolder(scr_folder, ignore_folders)) return true;
    std::string dest = dest_folder;
    if (dest.empty() || dest.back() != '/') dest += '/';
    try {
        // The whole level is listed before anything is copied, so the iterator does not walk a
        // folder while the copy changes it.
        std::vector<fs::path> files, folders;
        for (const fs::directory_entry& entry : fs::directory_iterator(scr_folder)) {
            if (entry.is_directory())
                folders.push_back(entry.path());
            else if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        for (const fs::path& file : files) {
            std::string target = dest + file.filename().string();
            if (IsIgnoreFile(target, ignore_extensions)) continue;
            if (fs::exists(target)) {
                // A file that is kept this way is not reported to the callback either.
                if (!is_cover) continue;
                fs::remove(target);
            }
            // The folder is made when its first file is about to go in, so a source folder that is
            // empty or wholly ignored leaves no folder of its own behind. The permissions are set
            // only on a folder made here, not on one that existed.
            if (!fs::exists(dest)) {
                fs::create_directories(dest);
                // Like the source folder, but never so locked that the copy cannot go in.
                fs::permissions(dest, fs::status(scr_folder).permissions() | fs::perms::owner_all);
            }
            fs::copy_file(file, target, fs::copy_options::overwrite_existing);
            if (notify_callback) notify_callback(target);
        }
        for (const fs::path& folder : folders)
            CopyDirectoryAllChildren(folder.string(), dest + folder.filename().string(), ignore_extensions,
                                     ignore_folders, is_cover, notify_callback);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    return true;
}

bool FileHelper::CopyDirectoryToFlatFolder(const std::string& src, const std::string& dest,
                                           const std::vector<std::string>& ignore_extensions) {
    std::string source = Replace(src, "\\", "/");
    if (source.empty() || source.back() != '/') source += '/';
    std::string target = dest;
    if (target.empty() || target.back() != '/') target += '/';
    try {
        // Every target is known before anything changes, so a clash of flat names costs nothing.
        std::vector<std::pair<std::string, std::string>> copies;
        std::map<std::string, std::string> sourceOfTarget;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            std::string file = entry.path().string();
            // Files already below the target are left out, so a target inside the source tree is
            // not copied into itself.
            if (file.starts_with(target) || IsIgnoreFile(file, ignore_extensions)) continue;
            // With the source "/src/", the file "/src/a/b.txt" becomes "a/b.txt" and then
            // "a_b.txt".
            std::string flat = Replace(Replace(Replace(file, "\\", "/"), source, ""), "/", "_");
            std::string to = target + flat;
            // emplace keeps the first entry for a name, so on a clash the log can show both files:
            // "a/b.txt" and "a_b.txt" both want "a_b.txt".
            auto [it, fresh] = sourceOfTarget.emplace(to, file);
            if (!fresh) {
                engine::Debug::LogError("Flat copy refused: " + it->second + " and " + file +
                                        " would both become " + to);
                return false;
            }
            copies.emplace_back(file, to);
        }
        // Made first because listing a missing folder would throw.
        fs::create_directories(target);
        std::vector<fs::path> present;
        for (const fs::directory_entry& entry : fs::directory_iterator(target))
            if (entry.is_regular_file()) present.push_back(entry.path());
        // The target is cleared only when a file lies directly in it; if it holds nothing but
        // subfolders, they stay.
        if (Extensions::IsNotEmpty(present)) {
            if (!Extensions::DeleteDirectory(target)) return false;
            fs::create_directories(target);
        }
        for (const auto& [from, to] : copies) {
            engine::Debug::Log(from + "\n=>\n" + to);
            fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        }
        return true;
    } catch (const std::exception& e) {
        // An error during the copying arrives here after the old content was cleared, and the
        // files copied so far remain.
        engine::Debug::LogError(e.what());
        return false;
    }
}

// ---- Deleting

bool FileHelper::DeleteFile(const std::string& path, const std::string& name) {
    std::error_code ec;
    // Removing something that does not exist is no error for std::filesystem, so a missing file
    // returns true here, whereas DeleteFiles returns false for it.
    fs::remove(path + name, ec);
    if (ec) {
        engine::Debug::LogError("Cannot delete " + path + name + ": " + ec.message());
        return false;
    }
    return true;
}

bool FileHelper::DeleteFiles(const std::string& path, const std::string& filesName) {
    if (!IsFolder(path)) return false;
    std::string file = path + "/" + filesName;
    if (!IsPlainFile(file)) return false;
    std::error_code ec;
    return fs::remove(file, ec) && !ec;
}

// The flags are tested on direct children only: a folder that passes the filter goes with
// everything in it, whatever flags its contents have. The filter None matches nothing and so
// spares nothing, while Directory keeps the folders.
void FileHelper::DeleteAllChild(const std::string& path, FileAttributes filter) {
    if (!IsFolder(path)) return;
    std::error_code ec;
    std::vector<fs::directory_entry> files, folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
        if (HasAnyFlag(AttributesOf(entry), filter)) continue;
        (entry.is_directory(ec) ? folders : files).push_back(entry);
    }
    if (ec) engine::Debug::LogError("Cannot list " + path + ": " + ec.message());
    for (const auto& file : files) {
        // A failure is logged and the loop goes on, so one locked file does not keep the others
        // from being deleted.
        fs::remove(file.path(), ec);
        if (ec) engine::Debug::LogError("Cannot delete " + file.path().string() + ": " + ec.message());
    }
    for (const auto& folder : folders) {
        fs::remove_all(folder.path(), ec);
        if (ec) engine::Debug::LogError("Cannot delete " + folder.path().string() + ": " + ec.message());
    }
}

bool FileHelper::ConfirmDirectory(const std::string& dir) {
    std::error_code ec;
    // An existing folder is a success; otherwise missing parents are created along with it.
    if (IsFolder(dir)) return true;
    fs::create_directories(dir, ec);
    if (ec) {
        engine::Debug::LogError("Cannot create the folder " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

// ---- Sizes and checksums

int64_t FileHelper::GetFileSize(const std::string& file_path) {
    std::error_code ec;
    // Zero also stands for an empty file, a folder and a size that cannot be read, so the result
    // alone does not show that a file exists.
    if (!IsPlainFile(file_path)) return 0;
    auto size = fs::file_size(file_path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

int32_t FileHelper::GetAllFileSize(const std::string& filePath) {
    if (!IsFolder(filePath)) return 0;
    std::error_code ec;
    // Summed in 64 bits and capped at the end, so a huge tree reports 2147483647 instead of
    // wrapping to a negative number. Files of 1500 and 1000 bytes add 1 and 0, giving 1 KiB.
    int64_t total = 0;
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(filePath, ec)) {
        std::error_code entryError;
        if (entry.is_directory(entryError))
            folders.push_back(entry.path().string());
        else if (entry.is_regular_file(entryError))
            total += static_cast<int64_t>(entry.file_size(entryError) / 1024);
    }
    if (ec) engine::Debug::LogError("Cannot list " + filePath + ": " + ec.message());
    // Subfolders are visited after the listing loop has ended, so no folder is held open while
    // deeper ones are walked.
    for (const std::string& folder : folders) total += GetAllFileSize(folder);
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

uint32_t FileHelper::GetFileCrc(const std::string& file_path) {
    if (!IsPlainFile(file_path)) return 0;
    std::optional<int32_t> crc = CryptUtils::CRC32FromFile(file_path);
    // The cast keeps the bits, so a signed -1 becomes 4294967295. A file whose checksum really is
    // 0 looks the same as one that could not be read.
    return crc ? static_cast<uint32_t>(*crc) : 0;
}

// ---- Paths and names

std::string FileHelper::GetWritableFolderPath(const std::string& folder) {
    std::string path = engine::Application::PersistentDataPath() + "/" + folder;
    // The result is not checked: if the folder cannot be made, that is logged and the path is
    // returned all the same.
    ConfirmDirectory(path);
    return path;
}

std::string FileHelper::GetCachesFolderPath(const std::string& folder) {
    return GetWritableFolderPath(folder);
}

std::string FileHelper::GetTemporaryFolderPath() {
    return engine::Application::TemporaryCachePath() + "/";
}

std::string FileHelper::AbsoluteToRelativePath(const std::string& root_path,
                                               const std::string& absolute_path) {
    std::string path = Replace(absolute_path, "\\", "/");
    // Takes the last occurrence of the root, which may lie in the middle of the path: "Assets" in
    // "C:\proj\Assets\a.png" leaves "a.png". Only the path has its backslashes changed, so the
    // root has to be given with '/'.
    size_t at = path.rfind(root_path);
    // Without a match the full path comes back, with its slashes already changed.
    if (at == std::string::npos) return path;
    size_t after = at + root_path.size();
    // Lets the root be given with or without its trailing '/'; the path of the root itself yields
    // "".
    if (after < path.size() && path[after] == '/') ++after;
    return after >= path.size() ? std::string() : path.substr(after);
}

std::string FileHelper::GetPathWithoutExtension(const std::string& full_name) {
    size_t dot = full_name.rfind('.');
    return dot == std::string::npos ? full_name : full_name.substr(0, dot);
}

std::string FileHelper::CreateFileName(const std::string& path, int32_t no, const std::string& suffix,
                                       int32_t minDigits) {
    // Past 99 digits a name is a mistake, not a wish; keep it from growing without bound.
    int32_t digits = std::clamp(minDigits, 0, 99);
    // Widened because the lowest 32-bit number has no positive counterpart in 32 bits, so negating
    // it there would overflow.
    int64_t value = no;
    std::string number = std::to_string(value < 0 ? -value : value);
    // The sign is not counted as a digit and is put on after the padding: -7 with three digits
    // goes from "7" to "007" to "-007". A longer number is not cut.
    if (static_cast<int32_t>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
    if (value < 0) number.insert(0, "-");
    return path + number + suffix;
}
