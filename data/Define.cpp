#include "data/Define.h"

#include <cctype>

#include "base/SettingReader.h"
#include "data/tables/CommonTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"

namespace {
// A missing row or a value that is not a whole number leaves the field as it was.
void ReadConstant(const char* key, int& field) {
    const auto* row = CommonTemplate::Tem(key);
    if (!row) {
        engine::Debug::LogError(std::string("The constant table has no row ") + key + "; it keeps " +
                                std::to_string(field));
        return;
    }
    if (!engine::NumberText::TryParseInt(row->Value, field))
        engine::Debug::LogError(std::string("The constant ") + key + " is not a whole number: \"" +
                                row->Value + "\"; it keeps " + std::to_string(field));
}
}  // namespace

const std::string& Define::Nationa() {
    // Read each time: a language chosen from outside the build can take the asset's place.
    static std::string code;
    code = ARDEO::SystemLanguageName(ARDEO::SettingReader::Language());
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

const engine::OrderedMap<std::string, std::string>& Define::Url() {
    // Placeholders until the publisher's pages are settled; the settings page needs the five keys.
    static const engine::OrderedMap<std::string, std::string> links{
        {"Facebook", "https://www.facebook.com/snoopwellgame"},
        {"Instagram", "https://www.instagram.com/snoopwellgame"},
        {"YouTube", "https://www.youtube.com/@snoopwellgame"},
        {"Twitter", "https://twitter.com/snoopwellgame"},
        {"Website", "https://www.snoopwell.com"},
    };
    return links;
}

void Define::Init() {
    ReadConstant("Player_init_gold", Player_init_gold);
    ReadConstant("Pass_level_gold", Pass_level_gold);
    ReadConstant("Pass_Premiumlevel_gold", Pass_Premiumlevel_gold);
    ReadConstant("Relive_cost", Relive_cost);
    ReadConstant("Video_Double", Video_Double);
    ReadConstant("MAX_LEVEL_CNT", MAX_LEVEL_CNT);
    Stamina_Max = 4;
    Stamina_Cooldown = 120;
}
