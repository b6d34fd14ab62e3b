#pragma once
// Flags of a file or folder, as the file helpers filter by them. On this platform an entry is ReadOnly
// when its owner may not write it, Hidden when its name starts with '.', and Directory when it is a
// folder; Normal stands alone on a plain file with none of the others.
#include <cstdint>

enum class FileAttributes : uint32_t {
    None = 0,
    ReadOnly = 1,
    Hidden = 2,
    System = 4,
    Directory = 16,
    Archive = 32,
    Normal = 128,
};

constexpr FileAttributes operator|(FileAttributes a, FileAttributes b) {
    return static_cast<FileAttributes>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr FileAttributes operator&(FileAttributes a, FileAttributes b) {
    return static_cast<FileAttributes>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAnyFlag(FileAttributes value, FileAttributes flags) {
    return (value & flags) != FileAttributes::None;
}
