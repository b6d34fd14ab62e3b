#include "base/PlistReader.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>

#include <plist/plist.h>

#include "engine/core/Debug.h"

namespace {
// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr int64_t kPlistEpoch = 978307200;

std::string DateText(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    std::time_t t = static_cast<std::time_t>(kPlistEpoch + sec);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Nesting deeper than this is not a settings file; stop before the stack does.
constexpr int kMaxDepth = 256;

bool Convert(plist_t node, nlohmann::ordered_json& out, int depth) {
    if (depth > kMaxDepth) return false;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            out = value != 0;
            return true;
        }
        case PLIST_UINT: {
            // The reader keeps every integer in 64 unsigned bits; negative ones come back two's complement.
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
            out = text ? std::string(text, length) : std::string();
            return true;
        }
        case PLIST_DATE:
            out = DateText(node);
            return true;
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* data = plist_get_data_ptr(node, &length);
            out = nlohmann::ordered_json::binary(
                std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(data),
                                     reinterpret_cast<const uint8_t*>(data) + (data ? length : 0)));
            return true;
        }
        case PLIST_UID: {
            uint64_t value = 0;
            plist_get_uid_val(node, &value);
            out = value;
            return true;
        }
        case PLIST_ARRAY: {
            out = nlohmann::ordered_json::array();
            uint32_t size = plist_array_get_size(node);
            for (uint32_t i = 0; i < size; ++i)
                if (!Convert(plist_array_get_item(node, i), out.emplace_back(), depth + 1)) return false;
            return true;
        }
        case PLIST_DICT: {
            out = nlohmann::ordered_json::object();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            bool ok = true;
            while (ok) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    std::free(key);
                    break;
                }
                std::string name = key ? key : "";
                std::free(key);
                ok = Convert(value, out[name], depth + 1);
            }
            std::free(it);
            return ok;
        }
        default:
            return false;
    }
}
}  // namespace

std::optional<nlohmann::ordered_json> PlistReader::Parse(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        engine::Debug::LogError(bytes.empty() ? "Property list is empty" : "Property list is too large");
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) {
        engine::Debug::LogError("Not a property list");
        return std::nullopt;
    }
    std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
    nlohmann::ordered_json out;
    if (!Convert(root, out, 0)) {
        engine::Debug::LogError("Property list holds a value that cannot be read");
        return std::nullopt;
    }
    return out;
}
