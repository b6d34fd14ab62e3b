/*
 * Turns a property list, binary or XML, into an ordered JSON value. Parse chooses by the first
 * bytes: BinaryReader walks the objects of a binary list itself, while ReadXml lets libplist build
 * a tree that TreeConverter then copies. Both ways share DateText, CleanText and Member, so dates,
 * text and repeated keys come out alike, and both limit nesting to kMaxDepth. A failure travels up
 * as false with its message in the error field; Parse or ReadXml logs it and returns nullopt, so a
 * half-built value does not reach the caller.
 */
#include "base/PlistReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <plist/plist.h>

#include "base/TextCodec.h"
#include "engine/core/Debug.h"

namespace {

using Json = nlohmann::ordered_json;

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr int64_t kPlistEpoch = 978307200;
// About the years 1 to 9900 either side of it: gmtime and the four-digit year stay sound.
constexpr double kMaxDateSeconds = 2.5e11;

// Writes the date as ISO text in UTC, dropping fractions of a second downwards: 0 gives
// 2001-01-01T00:00:00Z and -0.5 floors to -1, giving 2000-12-31T23:59:59Z. Returns false, with out
// untouched, when the date cannot be written.
bool DateText(double seconds, Json& out) {
    // Must come before the cast below, since converting a NaN, an infinity or a value too big for
    // int64_t is undefined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxDateSeconds) return false;
    std::time_t t = static_cast<std::time_t>(kPlistEpoch + static_cast<int64_t>(std::floor(seconds)));
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return false;
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out = text;
    return true;
}

// Strings become well-formed UTF-8: stray bytes read as U+FFFD rather than breaking a later dump.
std::string CleanText(const char* text, size_t length) {
    if (!text) return {};
    return TextCodec::GetString({reinterpret_cast<const uint8_t*>(text), length}, TextEncoding::UTF8);
}

// The member `name` of an object, added at the end when new. A repeated key keeps its first place and
// takes the later value, as libplist does; the index keeps a dictionary of many keys linear to read.
Json& Member(Json& object, std::unordered_map<std::string, size_t>& index, std::string name) {
    // An ordered_json object is a vector of pairs, so a position found in the index leads straight
    // to its member. This holds only while every member of the object is added through this
    // function with the same index. Adding a member may move the others, so a returned reference
    // is good only until the next call.
    Json::object_t& members = object.get_ref<Json::object_t&>();
    auto [found, added] = index.try_emplace(name, members.size());
    if (!added) return (members.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
    members.emplace_back(std::move(name), Json());
    return members.back().second;
}

// The error texts of both readers begin with a verb because they are appended to this subject, as
// in "Property list x is too short for a binary property list".
std::string Describe(std::string_view source) {
    return source.empty() ? std::string("Property list") : "Property list " + std::string(source);
}

// ---- Binary lists: "bplist00", the objects, a table of their offsets, and a 32-byte trailer.

class BinaryReader {
public:
    // Keeps only a view, so the bytes must outlive the reader.
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

    // False with `error` set when the bytes are not a sound binary list.
    bool Read(Json& out) {
        // The smallest list has the 8-byte header, one object byte and the 32-byte trailer, 41
        // bytes in all. This check also keeps the subtraction for end_ from wrapping below zero.
        if (bytes_.size() < 8 + 1 + kTrailerSize) return Fail("is too short for a binary property list");
        end_ = bytes_.size() - kTrailerSize;
        size_t trailer = end_;
        // Within the trailer, byte 6 is the width of a table offset and byte 7 that of an object
        // reference; then come three 8-byte numbers: the object count, the index of the top object
        // and the position of the offset table.
        offsetSize_ = Byte(trailer + 6);
        refSize_ = Byte(trailer + 7);
        uint64_t count = BigEndian(trailer + 8, 8);
        uint64_t top = BigEndian(trailer + 16, 8);
        uint64_t table = BigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return Fail("has offsets or references of an unusable width");
        if (count == 0 || top >= count) return Fail("names a top object it does not hold");
        // Dividing the room left, instead of multiplying the count, cannot overflow. Once this
        // passes, every index below count_ has its table entry inside the file, and count_ is
        // smaller than the file, which bounds the size of onPath_.
        if (table < 8 || table > end_ || count > (end_ - table) / offsetSize_)
            return Fail("has its offset table outside the file");
        count_ = count;
        table_ = table;
        // Several references may name one object, and each use copies it again, so a small file
        // could grow exponentially. The budget ties the total work and output to the file's size.
        budget_ = PlistReader::kExpansionFloor + PlistReader::kMaxExpansion * bytes_.size();
        onPath_.assign(count_, false);
        return Object(top, out, 0);
    }

    std::string error;

private:
    static constexpr size_t kTrailerSize = 32;

    // Keeps the first message and returns false, so a caller can fail and return in one statement.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    uint8_t Byte(size_t at) const { return static_cast<uint8_t>(bytes_[at]); }
    // `width` bytes at `at`, big-endian; the caller has checked they lie inside the file.
    uint64_t BigEndian(size_t at, size_t width) const {
        // Building the number by shifts gives the same value on a host of either byte order. For
        // example, the bytes 01 02 give 1 << 8 | 2, which is 258.
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) value = value << 8 | Byte(at + i);
        return value;
    }
    // True when `count` items of `width` bytes from `at` lie before the trailer.
    bool Fits(size_t at, uint64_t count, uint64_t width) const {
        // Testing at first keeps the subtraction from wrapping, and the division avoids an
        // overflow in count * width. With end_ 100, at 90 and width 4, two items fit and three do
        // not.
        return at <= end_ && (width == 0 || count <= (end_ - at) / width);
    }

    // Object charges 1 for each visit, and strings and data also pay for their length in bytes.
    bool Spend(uint64_t cost) {
        if (cost > budget_) return Fail("expands to far more than its own size (shared objects)");
        budget_ -= cost;
        return true;
    }

    // The count in a marker's low half, or the integer object after it when the half is 0xF.
    bool Count(size_t& at, uint8_t marker, uint64_t& count) {
        // For example, marker 0xA3 means 3 items, while 0x5F followed by the bytes 10 14 means a
        // string of 20. On success, at is left on the first byte of the content.
        if ((marker & 0x0F) != 0x0F) {
            count = marker & 0x0F;
            return true;
        }
        if (!Fits(at, 1, 1)) return Fail("ends inside the length of an object");
        uint8_t head = Byte(at++);
        // The length must be an integer object of 1, 2, 4 or 8 bytes; its low half is the power of
        // two, so 3 is the largest allowed.
        if ((head & 0xF0) != 0x10 || (head & 0x0F) > 3)
            return Fail("has an object length that is not a count");
        size_t width = size_t{1} << (head & 0x0F);
        if (!Fits(at, 1, width)) return Fail("ends inside the length of an object");
        count = BigEndian(at, width);
        at += width;
        return true;
    }

    // The caller has checked with Fits that the reference lies in the file; this checks that its
    // value names an existing object, which Object relies on for its table lookup and Container
    // for onPath_.
    bool Ref(size_t at, uint64_t& index) {
        index = BigEndian(at, refSize_);
        if (index >= count_) return Fail("refers to an object it does not hold");
        return true;
    }

    // Decodes the object with this index into out, calling itself through Container for nested
    // ones. The index must be below count_. A false return can leave out partly filled.
    bool Object(uint64_t index, Json& out, int depth) {
        uint64_t offset = BigEndian(table_ + index * offsetSize_, offsetSize_);
        // Objects start after the 8-byte header and before the trailer, so the marker byte can be
        // read without a further check.
        if (offset < 8 || offset >= end_) return Fail("has an object offset outside the file");
        size_t at = static_cast<size_t>(offset);
        uint8_t marker = Byte(at++);
        if (!Spend(1)) return false;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x00) {
                    out = nullptr;
                    return true;
                }
                if (marker == 0x08 || marker == 0x09) {
                    out = marker == 0x09;
                    return true;
                }
                return Fail("holds an object of an unknown kind");
            case 0x1:
                return Integer(at, marker, out);
            case 0x2: {
                // The low half is a power of two: 0x22 is a 4-byte float and 0x23 an 8-byte
                // double.
                size_t width = size_t{1} << (marker & 0x0F);
                if ((width != 4 && width != 8) || !Fits(at, 1, width))
                    return Fail("holds an unreadable real");
                out = Real(at, width);
                return true;
            }
            case 0x3:
                if (marker != 0x33 || !Fits(at, 1, 8)) return Fail("holds an unreadable date");
                if (!DateText(Real(at, 8), out)) return Fail("holds a date out of range");
                return true;
            case 0x4:
            case 0x5:
            case 0x6: {
                uint64_t count = 0;
                if (!Count(at, marker, count)) return false;
                // The count of a 0x6 string is in UTF-16 units, so a count of 3 takes 6 bytes;
                // data and 0x5 strings count single bytes.
                uint64_t width = (marker >> 4) == 0x6 ? 2 : 1;
                if (!Fits(at, count, width)) return Fail("holds a string or data running past its end");
                size_t length = static_cast<size_t>(count * width);
                // Charged before the copy is made, so a long string used many times stops here and
                // not after filling memory.
                if (!Spend(length)) return false;
                const char* data = bytes_.data() + at;
                if ((marker >> 4) == 0x4)
                    out = Json::binary(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(data),
                                                            reinterpret_cast<const uint8_t*>(data) + length));
                else if ((marker >> 4) == 0x5)
                    out = CleanText(data, length);
                else
                    out = TextCodec::GetString({reinterpret_cast<const uint8_t*>(data), length},
                                               TextEncoding::BigEndianUnicode);
                return true;
            }
            case 0x8: {
                // For a uid the low half is the width less one, not a power of two: 0x80 has 1
                // byte and 0x83 has 4.
                size_t width = (marker & 0x0F) + size_t{1};
                if (width > 8 || !Fits(at, 1, width)) return Fail("holds an unreadable uid");
                out = BigEndian(at, width);
                return true;
            }
            case 0xA:
            case 0xC:
            case 0xD:
                return Container(index, at, marker, out, depth);
            default:
                return Fail("holds an object of an unknown kind");
        }
    }

    // 1, 2 and 4 bytes are unsigned, 8 bytes signed; 16 bytes hold what 64 bits cannot.
    bool Integer(size_t at, uint8_t marker, Json& out) {
        size_t width = size_t{1} << (marker & 0x0F);
        if ((marker & 0x0F) > 4 || !Fits(at, 1, width)) return Fail("holds an unreadable integer");
        if (width <= 8) {
            // Narrow values are zero-extended and stay positive, so one byte FF is 255, while
            // eight bytes FF become -1 through the cast.
            out = static_cast<int64_t>(BigEndian(at, width));
            return true;
        }
        // A 16-byte value is accepted only when its upper half adds nothing. Zero there leaves an
        // unsigned 64-bit number, so high 0 with the top bit of low set stays positive; all ones
        // there, with the top bit of low set, is a sign-extended negative.
        uint64_t high = BigEndian(at, 8), low = BigEndian(at + 8, 8);
        if (high == 0)
            out = low;
        else if (high == ~uint64_t{0} && (low >> 63) != 0)
            out = static_cast<int64_t>(low);
        else
            return Fail("holds an integer wider than 64 bits");
        return true;
    }

    // Expects the width to be 4 or 8 and already checked to fit. The bits are copied with memcpy
    // because reading an integer through a float pointer is undefined.
    double Real(size_t at, size_t width) const {
        if (width == 4) {
            uint32_t bits = static_cast<uint32_t>(BigEndian(at, 4));
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        uint64_t bits = BigEndian(at, 8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    bool Container(uint64_t index, size_t at, uint8_t marker, Json& out, int depth) {
        // The top object has depth 0, so exactly kMaxDepth containers may nest; plain values may
        // still sit inside the innermost one.
        if (depth >= PlistReader::kMaxDepth)
            return Fail("nests deeper than " + std::to_string(PlistReader::kMaxDepth) + " levels");
        if (onPath_[index]) return Fail("holds an array or dictionary that contains itself");
        uint64_t count = 0;
        if (!Count(at, marker, count)) return false;
        bool dict = (marker >> 4) == 0xD;
        if (!Fits(at, count, refSize_ * (dict ? 2u : 1u)))
            return Fail("holds more references than it has room for");
        // The mark stands only while this container is being read. An object met again beneath
        // itself is a cycle and fails, while the same object used by two siblings is allowed.
        onPath_[index] = true;
        bool ok = dict ? Dictionary(at, count, out, depth) : Array(at, count, out, depth);
        onPath_[index] = false;
        return ok;
    }

    bool Array(size_t at, uint64_t count, Json& out, int depth) {
        out = Json::array();
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t item = 0;
            // Object fills the new element in place. The reference from emplace_back stays valid
            // because nothing is added to this array until the call returns.
            if (!Ref(at + i * refSize_, item) || !Object(item, out.emplace_back(), depth + 1)) return false;
        }
        return true;
    }

    bool Dictionary(size_t at, uint64_t count, Json& out, int depth) {
        out = Json::object();
        std::unordered_map<std::string, size_t> index;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t keyIndex = 0, valueIndex = 0;
            // All key references come first, then all value references. With two entries and
            // 1-byte references the order is k0 k1 v0 v1, so the value of entry 0 is at offset 2,
            // which is count + 0.
            if (!Ref(at + i * refSize_, keyIndex) || !Ref(at + (count + i) * refSize_, valueIndex))
                return false;
            Json key;
            if (!Object(keyIndex, key, depth + 1)) return false;
            if (!key.is_string()) return Fail("has a dictionary key that is not a string");
            std::string& name = key.get_ref<std::string&>();
            if (name.find('\0') != std::string::npos) return Fail("has a dictionary key holding U+0000");
            // The name is moved out of key, which is not read again. For a repeated key, Object
            // overwrites the earlier value in its old place.
            if (!Object(valueIndex, Member(out, index, std::move(name)), depth + 1)) return false;
        }
        return true;
    }

    std::string_view bytes_;
    size_t end_ = 0;
    size_t table_ = 0;
    uint64_t count_ = 0;
    size_t offsetSize_ = 0;
    size_t refSize_ = 0;
    // What is left of the expansion allowance for the whole read; it is spent and not given back
    // when an object is finished.
    uint64_t budget_ = 0;
    std::vector<bool> onPath_;
};

// ---- XML lists, through libplist.

// libplist reads XML by recursion; this bounds the nesting it will see. Opening tags count wherever
// they appear, closing ones only in their plain form and outside comments and CDATA, so the count never
// falls below the real nesting: a strange document is refused rather than let through.
bool XmlNestingWithin(std::string_view text, int limit) {
    // Gives the position just past the closing mark, or the end of the text when the mark is
    // missing, so that an unclosed comment keeps every later closing tag from counting.
    auto endOf = [&](std::string_view close, size_t from) {
        size_t at = text.find(close, from);
        return at == std::string_view::npos ? text.size() : at + close.size();
    };
    int depth = 0;
    size_t quietUntil = 0;
    // Moves on one '<' at a time and does not jump over comments, so opening tags inside them are
    // still seen. In "<array><!-- </array> --><array>" the closing tag is ignored and the depth
    // reaches 2.
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::string_view rest = text.substr(at);
        if (at >= quietUntil) {
            if (rest.starts_with("<!--"))
                quietUntil = endOf("-->", at + 4);
            else if (rest.starts_with("<![CDATA["))
                quietUntil = endOf("]]>", at + 9);
        }
        if (rest.starts_with("</array>") || rest.starts_with("</dict>")) {
            if (at >= quietUntil && depth > 0) --depth;
            continue;
        }
        // The length of the matched tag start, or 0 for other tags. Longer names with the same
        // start match too, which can only raise the count.
        size_t name = rest.starts_with("<array") ? 6 : rest.starts_with("<dict") ? 5 : 0;
        if (name == 0) continue;
        size_t after = rest.find_first_not_of(" \t\r\n", name);
        // An empty element such as <dict/> or <array /> has no closing tag, so counting it would
        // raise the depth for good.
        if (after != std::string_view::npos && rest.substr(after).starts_with("/>")) continue;
        if (++depth > limit) return false;
    }
    return true;
}

class TreeConverter {
public:
    // Copies one libplist node into out and recurses for arrays and dictionaries. The tree still
    // owns its nodes and the text and data pointers read here, so it must stay alive until the
    // conversion ends.
    bool Convert(plist_t node, Json& out, int depth) {
        switch (plist_get_node_type(node)) {
            case PLIST_BOOLEAN: {
                uint8_t value = 0;
                plist_get_bool_val(node, &value);
                out = value != 0;
                return true;
            }
            case PLIST_UINT: {
                // libplist keeps every integer in 64 unsigned bits; negative ones come back two's complement.
                uint64_t value = 0;
                plist_get_uint_val(node, &value);
                out = static_cast<int64_t>(value);
                return true;
            }
            case PLIST_REAL: {
                double value = 0;
                plist_get_real_val(node, &value);
                out = value;
                return true;
            }
            case PLIST_STRING:
            case PLIST_KEY: {
                uint64_t length = 0;
                const char* text = plist_get_string_ptr(node, &length);
                out = CleanText(text, length);
                return true;
            }
            case PLIST_DATE: {
                int32_t sec = 0, usec = 0;
                plist_get_date_val(node, &sec, &usec);
                if (!DateText(sec + usec / 1e6, out)) return Fail("holds a date out of range");
                return true;
            }
            case PLIST_DATA: {
                uint64_t length = 0;
                const char* data = plist_get_data_ptr(node, &length);
                const auto* begin = reinterpret_cast<const uint8_t*>(data);
                // With a null pointer the length is taken as 0, which yields empty binary data.
                out = Json::binary(std::vector<uint8_t>(begin, begin + (data ? length : 0)));
                return true;
            }
            case PLIST_UID: {
                uint64_t value = 0;
                plist_get_uid_val(node, &value);
                out = value;
                return true;
            }
            case PLIST_ARRAY: {
                if (depth >= PlistReader::kMaxDepth) return TooDeep();
                out = Json::array();
                uint32_t size = plist_array_get_size(node);
                for (uint32_t i = 0; i < size; ++i)
                    if (!Convert(plist_array_get_item(node, i), out.emplace_back(), depth + 1)) return false;
                return true;
            }
            case PLIST_DICT:
                if (depth >= PlistReader::kMaxDepth) return TooDeep();
                return Dictionary(node, out, depth);
            default:
                return Fail("holds a value of an unknown kind");
        }
    }

    std::string error;

private:
    bool Fail(std::string message) {
        // The first message is kept, so the cause nearest the fault is the one logged.
        if (error.empty()) error = std::move(message);
        return false;
    }
    bool TooDeep() { return Fail("nests deeper than " + std::to_string(PlistReader::kMaxDepth) + " levels"); }

    bool Dictionary(plist_t node, Json& out, int depth) {
        out = Json::object();
        std::unordered_map<std::string, size_t> index;
        // libplist allocates the iterator and a copy of each key, and the caller has to free both.
        // That is why a failure ends the loop through ok and does not return from inside it.
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = true;
        while (ok) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null value marks the end of the dictionary.
            if (!value) {
                std::free(key);
                break;
            }
            std::string name = key ? CleanText(key, std::strlen(key)) : std::string();
            // Freed only after CleanText has made its own copy of the name.
            std::free(key);
            ok = Convert(value, Member(out, index, std::move(name)), depth + 1);
        }
        std::free(it);
        return ok;
    }
};

std::optional<Json> ReadXml(std::string_view bytes, std::string_view source) {
    // A byte-order mark says how the text is written; libplist wants it as UTF-8 without one.
    std::string decoded;
    auto first = [&](std::string_view mark) { return bytes.starts_with(mark); };
    if (first("\xEF\xBB\xBF") || first("\xFF\xFE") || first("\xFE\xFF")) {
        decoded =
            TextCodec::GetStringDetectingBom({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        // From here bytes looks into decoded, which is declared outside the block so that it lives
        // until the function returns.
        bytes = decoded;
    }
    // Has to run before plist_from_xml, whose own recursion would otherwise meet the full depth of
    // the text.
    if (!XmlNestingWithin(bytes, PlistReader::kMaxDepth)) {
        engine::Debug::LogError(Describe(source) + " nests deeper than " +
                                std::to_string(PlistReader::kMaxDepth) + " levels");
        return std::nullopt;
    }
    // Parse has refused empty input, but a text holding nothing except a byte-order mark becomes
    // empty once decoded.
    if (bytes.empty()) {
        engine::Debug::LogError(Describe(source) + " is empty");
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) {
        engine::Debug::LogError("Not a property list" +
                                (source.empty() ? std::string() : ": " + std::string(source)));
        return std::nullopt;
    }
    // Frees the tree on every way out, including a failed conversion; the JSON result holds copies
    // and does not depend on it.
    std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
    TreeConverter converter;
    Json out;
    if (!converter.Convert(root, out, 0)) {
        engine::Debug::LogError(Describe(source) + " " + converter.error);
        return std::nullopt;
    }
    return out;
}

}  // namespace

// Returns the value, or nullopt after logging the reason. The source text is used only to name the
// list in messages and may be empty.
std::optional<nlohmann::ordered_json> PlistReader::Parse(std::string_view bytes, std::string_view source) {
    if (bytes.empty()) {
        engine::Debug::LogError(Describe(source) + " is empty");
        return std::nullopt;
    }
    // plist_from_xml takes a 32-bit length, so a larger size would be cut short by the cast in
    // ReadXml.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        engine::Debug::LogError(Describe(source) + " is too large");
        return std::nullopt;
    }
    // Without the binary prefix the input is taken as XML, whatever it holds; libplist then
    // decides whether it can be read.
    if (!bytes.starts_with("bplist")) return ReadXml(bytes, source);
    if (!bytes.starts_with("bplist00")) {
        engine::Debug::LogError(Describe(source) +
                                " is a binary property list of a version this reader lacks");
        return std::nullopt;
    }
    BinaryReader reader(bytes);
    Json out;
    if (!reader.Read(out)) {
        engine::Debug::LogError(Describe(source) + " " + reader.error);
        return std::nullopt;
    }
    return out;
}

std::optional<nlohmann::ordered_json> PlistReader::Parse(std::span<const uint8_t> bytes,
                                                         std::string_view source) {
    // Only views the same bytes as characters; nothing is copied.
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
}
