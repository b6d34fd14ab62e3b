/*
 * Reads and writes whole files in binary mode, so bytes pass through unchanged. Failures come back
 * as a false or empty result plus a worded error, never as a log entry.
 */
#include "base/ByteFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::vector<uint8_t>> ByteFile::Read(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        // A system error gives its own reason; without one, the path is either something other
        // than a regular file or absent.
        error = ec ? ec.message() : (fs::exists(path, ec) ? "not a file" : "no such file");
        error = "cannot read " + path + ": " + error;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    char buffer[64 * 1024];
    // The last read usually comes up short and fails, yet its bytes count: 100,000 bytes arrive as
    // 65,536, then 34,464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    // Reaching the end sets only the eof and fail bits; the bad bit means a real read error.
    if (in.bad()) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return bytes;
}

bool ByteFile::Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool ByteFile::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}
