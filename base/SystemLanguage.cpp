#include "base/SystemLanguage.h"

#include <array>
#include <cctype>

namespace ARDEO {
namespace {
constexpr std::array<std::string_view, static_cast<size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hindi",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "Unknown",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string SystemLanguageName(SystemLanguage language) {
    auto index = static_cast<size_t>(language);
    return std::string(index < kNames.size() ? kNames[index] : kNames.back());
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

}  // namespace ARDEO

bool engine::JsonCodec<ARDEO::SystemLanguage>::Read(const nlohmann::ordered_json& json,
                                                    ARDEO::SystemLanguage& value, JsonError& error) {
    if (json.is_string()) {
        auto parsed = ARDEO::ParseSystemLanguage(json.get<std::string>());
        if (!parsed) {
            error.message = "unknown language " + json.dump();
            return false;
        }
        value = *parsed;
        return true;
    }
    int number = 0;
    if (!JsonCodec<int>::Read(json, number, error)) return false;
    if (number < 0 || number > static_cast<int>(ARDEO::SystemLanguage::Unknown)) {
        error.message = "language number " + json.dump() + " is out of range";
        return false;
    }
    value = static_cast<ARDEO::SystemLanguage>(number);
    return true;
}
