#pragma once
// Binary property lists built object by object, for tests that need exact bytes, damaged ones too.
// Objects are numbered in the order they are added; references are two bytes, offsets four.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plisttest {

class BinaryPlist {
public:
    // Where the trailer's fields lie, counted from the start of the 32-byte trailer.
    static constexpr size_t kOffsetSizeField = 6, kRefSizeField = 7, kCountField = 8, kTopField = 16,
                            kTableField = 24;

    // An object from its raw bytes, marker first; its number.
    size_t Raw(std::string bytes) {
        objects_.push_back(std::move(bytes));
        return objects_.size() - 1;
    }
    size_t Bool(bool value) { return Raw(std::string(1, value ? '\x09' : '\x08')); }
    size_t Int(int64_t value) { return Raw("\x13" + BigEndian(static_cast<uint64_t>(value), 8)); }
    size_t Real(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Raw("\x23" + BigEndian(bits, 8));
    }
    size_t Date(double secondsSince2001) {
        uint64_t bits;
        std::memcpy(&bits, &secondsSince2001, sizeof bits);
        return Raw("\x33" + BigEndian(bits, 8));
    }
    size_t Data(std::string_view bytes) { return Raw(Head(0x4, bytes.size()) + std::string(bytes)); }
    size_t Ascii(std::string_view text) { return Raw(Head(0x5, text.size()) + std::string(text)); }
    size_t Utf16(std::u16string_view text) {
        std::string bytes = Head(0x6, text.size());
        for (char16_t unit : text) bytes += BigEndian(unit, 2);
        return Raw(bytes);
    }
    size_t Array(const std::vector<size_t>& items) {
        std::string bytes = Head(0xA, items.size());
        for (size_t item : items) bytes += BigEndian(item, 2);
        return Raw(bytes);
    }
    size_t Dict(const std::vector<std::pair<size_t, size_t>>& members) {
        std::string bytes = Head(0xD, members.size());
        for (const auto& member : members) bytes += BigEndian(member.first, 2);
        for (const auto& member : members) bytes += BigEndian(member.second, 2);
        return Raw(bytes);
    }
    // Fills an object added earlier (as a placeholder), so that containers can refer forward or to
    // themselves.
    void Set(size_t index, std::string bytes) { objects_[index] = std::move(bytes); }

    // The whole list with `top` as its root.
    std::string Bytes(size_t top) const {
        std::string out = "bplist00";
        std::vector<size_t> offsets;
        for (const std::string& object : objects_) {
            offsets.push_back(out.size());
            out += object;
        }
        size_t table = out.size();
        for (size_t offset : offsets) out += BigEndian(offset, 4);
        out += std::string(6, '\0');
        out += '\x04';
        out += '\x02';
        out += BigEndian(objects_.size(), 8) + BigEndian(top, 8) + BigEndian(table, 8);
        return out;
    }

    // A marker with its count: in the low half when it fits, else as an integer object after it.
    static std::string Head(uint8_t kind, uint64_t count) {
        if (count < 15) return std::string(1, static_cast<char>(kind << 4 | count));
        return std::string(1, static_cast<char>(kind << 4 | 0xF)) + "\x13" + BigEndian(count, 8);
    }
    static std::string BigEndian(uint64_t value, size_t width) {
        std::string out(width, '\0');
        for (size_t i = 0; i < width; ++i) out[width - 1 - i] = static_cast<char>(value >> (8 * i) & 0xFF);
        return out;
    }
    // Overwrites `width` bytes of a trailer field of finished list bytes.
    static void Patch(std::string& list, size_t field, uint64_t value, size_t width) {
        list.replace(list.size() - 32 + field, width, BigEndian(value, width));
    }

private:
    std::vector<std::string> objects_;
};

}  // namespace plisttest
