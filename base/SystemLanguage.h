#pragma once
// The languages a build can be made for. Settings files name them by their English name ("English");
// the game's language code is that name in lower case.
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/JsonCodec.h"

namespace ARDEO {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

// "English" for English; "Unknown" for a value outside the list.
std::string SystemLanguageName(SystemLanguage language);
// The language named (case-insensitive), or nullopt.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

}  // namespace ARDEO

// Written as the name; read from the name or from the number.
template <>
struct engine::JsonCodec<ARDEO::SystemLanguage> {
    static void Write(nlohmann::ordered_json& json, ARDEO::SystemLanguage value) {
        json = ARDEO::SystemLanguageName(value);
    }
    static bool Read(const nlohmann::ordered_json& json, ARDEO::SystemLanguage& value, JsonError& error);
};
