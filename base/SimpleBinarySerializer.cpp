#include "base/SimpleBinarySerializer.h"

#include <bit>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "base/ByteFile.h"
#include "engine/core/Debug.h"

// The form, all numbers little-endian:
//   "SWBO" 0x01           magic and version
//   text                  the registered type name
//   value                 the record
// text   := u32 length, UTF-8 bytes
// value  := u8 tag, payload
//   0 null | 1 false | 2 true | 3 i64 | 4 u64 | 5 f64 (IEEE bits)
//   6 text | 7 array: u32 count, values | 8 object: u32 count, (text name, value) in member order

namespace {

using JsonValue = nlohmann::ordered_json;

constexpr uint8_t kMagic[] = {'S', 'W', 'B', 'O', 1};
constexpr int kMaxDepth = 128;

enum Tag : uint8_t { kNull, kFalse, kTrue, kInt, kUInt, kDouble, kText, kArray, kObject };

struct Registry {
    std::unordered_map<std::type_index, std::string> names;
    std::map<std::string, std::type_index> types;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void PutU64(std::vector<uint8_t>& out, uint64_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    if (text.size() > UINT32_MAX) throw std::invalid_argument("text too long");
    PutU64(out, text.size(), 4);
    out.insert(out.end(), text.begin(), text.end());
}

void PutValue(std::vector<uint8_t>& out, const JsonValue& v, int depth) {
    if (depth > kMaxDepth) throw std::invalid_argument("nested too deeply");
    switch (v.type()) {
        case JsonValue::value_t::null:
            out.push_back(kNull);
            return;
        case JsonValue::value_t::boolean:
            out.push_back(v.get<bool>() ? kTrue : kFalse);
            return;
        case JsonValue::value_t::number_integer:
            out.push_back(kInt);
            PutU64(out, static_cast<uint64_t>(v.get<int64_t>()), 8);
            return;
        case JsonValue::value_t::number_unsigned:
            out.push_back(kUInt);
            PutU64(out, v.get<uint64_t>(), 8);
            return;
        case JsonValue::value_t::number_float:
            out.push_back(kDouble);
            PutU64(out, std::bit_cast<uint64_t>(v.get<double>()), 8);
            return;
        case JsonValue::value_t::string:
            out.push_back(kText);
            PutText(out, v.get_ref<const std::string&>());
            return;
        case JsonValue::value_t::array:
            out.push_back(kArray);
            PutU64(out, v.size(), 4);
            for (const JsonValue& item : v) PutValue(out, item, depth + 1);
            return;
        case JsonValue::value_t::object:
            out.push_back(kObject);
            PutU64(out, v.size(), 4);
            for (const auto& [key, item] : v.items()) {
                PutText(out, key);
                PutValue(out, item, depth + 1);
            }
            return;
        default:
            throw std::invalid_argument("a value of an unsupported kind");
    }
}

// Reads from untrusted bytes: every length is checked against what is left.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }
    const std::string& Error() const { return error_; }

    bool Expect(std::span<const uint8_t> magic) {
        if (bytes_.size() < magic.size() || std::memcmp(bytes_.data(), magic.data(), magic.size()) != 0)
            return Fail("not serialized data (bad header)");
        pos_ = magic.size();
        return true;
    }

    bool U64(uint64_t& v, int size) {
        if (bytes_.size() - pos_ < static_cast<size_t>(size)) return Fail("data ends early");
        v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += size;
        return true;
    }

    bool Text(std::string& text) {
        uint64_t length = 0;
        if (!U64(length, 4)) return false;
        if (bytes_.size() - pos_ < length) return Fail("data ends early");
        text.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    bool Value(JsonValue& v, int depth) {
        if (depth > kMaxDepth) return Fail("nested too deeply");
        uint64_t tag = 0;
        if (!U64(tag, 1)) return false;
        uint64_t n = 0;
        switch (tag) {
            case kNull:
                v = nullptr;
                return true;
            case kFalse:
            case kTrue:
                v = tag == kTrue;
                return true;
            case kInt:
                if (!U64(n, 8)) return false;
                v = static_cast<int64_t>(n);
                return true;
            case kUInt:
                if (!U64(n, 8)) return false;
                v = n;
                return true;
            case kDouble:
                if (!U64(n, 8)) return false;
                v = std::bit_cast<double>(n);
                return true;
            case kText: {
                std::string text;
                if (!Text(text)) return false;
                v = std::move(text);
                return true;
            }
            case kArray: {
                if (!U64(n, 4)) return false;
                // Each item takes at least its tag byte: a count past that is a lie.
                if (n > bytes_.size() - pos_) return Fail("data ends early");
                v = JsonValue::array();
                for (uint64_t i = 0; i < n; ++i)
                    if (!Value(v.emplace_back(), depth + 1)) return false;
                return true;
            }
            case kObject: {
                if (!U64(n, 4)) return false;
                if (n > bytes_.size() - pos_) return Fail("data ends early");
                v = JsonValue::object();
                for (uint64_t i = 0; i < n; ++i) {
                    std::string key;
                    if (!Text(key)) return false;
                    if (!Value(v[key], depth + 1)) return false;
                }
                return true;
            }
            default:
                return Fail("unknown value tag " + std::to_string(tag));
        }
    }

private:
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message) + " at byte " + std::to_string(pos_);
        return false;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

bool SimpleBinarySerializer::RegisterType(std::type_index type, const std::string& typeName) {
    Registry& r = TheRegistry();
    if (typeName.empty()) {
        LogFailure("Register", "a type needs a name");
        return false;
    }
    auto byName = r.types.find(typeName);
    auto byType = r.names.find(type);
    if (byName != r.types.end() || byType != r.names.end()) {
        if (byName != r.types.end() && byType != r.names.end() && byName->second == type) return true;
        LogFailure("Register", "'" + typeName + "' clashes with an earlier registration");
        return false;
    }
    r.types.emplace(typeName, type);
    r.names.emplace(type, typeName);
    return true;
}

const std::string* SimpleBinarySerializer::NameOf(std::type_index type) {
    Registry& r = TheRegistry();
    auto it = r.names.find(type);
    return it == r.names.end() ? nullptr : &it->second;
}

std::optional<std::type_index> SimpleBinarySerializer::TypeOf(const std::string& typeName) {
    Registry& r = TheRegistry();
    auto it = r.types.find(typeName);
    if (it == r.types.end()) return std::nullopt;
    return it->second;
}

void SimpleBinarySerializer::Encode(const std::string& typeName, const nlohmann::ordered_json& value,
                                    std::vector<uint8_t>& out) {
    out.assign(std::begin(kMagic), std::end(kMagic));
    PutText(out, typeName);
    PutValue(out, value, 0);
}

bool SimpleBinarySerializer::Decode(std::span<const uint8_t> bytes, std::string& typeName,
                                    nlohmann::ordered_json& value, std::string& error) {
    Reader reader(bytes);
    bool ok = reader.Expect(kMagic) && reader.Text(typeName) && reader.Value(value, 0);
    if (ok && !reader.AtEnd()) {
        error = "unexpected bytes after the record";
        return false;
    }
    if (!ok) error = reader.Error();
    return ok;
}

bool SimpleBinarySerializer::WriteBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    std::string error;
    if (fileName.empty()) error = "no file name";
    if (error.empty() && ByteFile::Write(fileName, bytes, error)) return true;
    LogFailure("WriteToFileByte", error);
    return false;
}

std::optional<std::vector<uint8_t>> SimpleBinarySerializer::ReadBytes(const std::string& fileName) {
    if (fileName.empty() || !ByteFile::Exists(fileName)) return std::nullopt;
    std::string error;
    auto bytes = ByteFile::Read(fileName, error);
    if (!bytes) LogFailure("ReadFromFileByte", error);
    return bytes;
}

void SimpleBinarySerializer::LogFailure(const char* operation, const std::string& message) {
    engine::Debug::LogError(std::string("SimpleBinarySerializer.") + operation + ": " + message);
}
