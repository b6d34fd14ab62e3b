/*
 * Fills 16 bytes from a per-thread random generator, overwrites the fixed version and variant
 * bits, and prints the result as 36 lowercase characters.
 */
#include "engine/data/Uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace engine {

std::string Uuid::NewV4() {
    // Not Random's shared generator: a reseeded game must still never repeat an id.
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device()};
        return std::mt19937_64(seeds);
    }();
    std::array<std::uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t bits = generator();
        for (size_t b = 0; b < 8; ++b) bytes[i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    // Only the high half is replaced: 0xAB becomes 0x4B, so byte 6 prints as "4b".
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A dash before bytes 4, 6, 8 and 10 gives groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xF];
    }
    return text;
}

}  // namespace engine
