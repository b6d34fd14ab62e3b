#pragma once
// Whole-file reads and writes shared by the serializers and digests. Nothing is logged here: each caller
// words its own failure.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ByteFile {
public:
    // The whole file; nullopt with `error` set when it cannot be read (missing, a folder, no access).
    static std::optional<std::vector<uint8_t>> Read(const std::string& path, std::string& error);
    // Replaces the file's content, creating its folder part first when missing.
    static bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
    static bool Exists(const std::string& path);
};
