/*
 * Answers the screens' small requests from the string table, the prefs, the UI event system and
 * the native bridge. A text lookup turns the language code into a pointer to a column, then
 * applies it to the row found by key, with English as the fallback. The one-time prompts share a
 * helper that keeps their flags in the prefs. The last banner position is the only state of Common
 * written here.
 */
#include "data/Common.h"

#include <functional>
#include <string_view>
#include <utility>

#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/StringsTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Renderer.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"

namespace {
// Language codes with a column of their own; every other code reads English.
constexpr std::pair<std::string_view, Common::TextColumn> kColumns[] = {
    {"chinese", &StringsTemplate::text_zh},  {"chinesetraditional", &StringsTemplate::text_cht},
    {"japanese", &StringsTemplate::text_jp}, {"korean", &StringsTemplate::text_kr},
    {"french", &StringsTemplate::text_fr},   {"german", &StringsTemplate::text_de},
    {"russian", &StringsTemplate::text_ru},  {"vietnamese", &StringsTemplate::text_vi},
    {"italian", &StringsTemplate::text_it},  {"portuguese", &StringsTemplate::text_br},
};

// Once-per-install native prompts: asks when the flag is still 0, then sets it.
bool AskOnce(const char* flagKey, const std::function<void()>& ask) {
    // The flag records that the question was put, not how it was answered. It is set after ask()
    // returns, so an ask that throws is tried again next time, and saved at once so that a killed
    // app does not repeat the prompt.
    if (engine::PlayerPrefs::GetInt(flagKey, 0) != 0) return false;
    ask();
    engine::PlayerPrefs::SetInt(flagKey, 1);
    engine::PlayerPrefs::Save();
    return true;
}
}  // namespace

// Codes must match exactly, case included: "korean" reads text_kr, but "Korean" falls through to
// English.
Common::TextColumn Common::LanguageColumn(const std::string& nationa) {
    for (const auto& [code, column] : kColumns)
        if (code == nationa) return column;
    return &StringsTemplate::text_en;
}

std::string Common::GetString(const std::string& key) {
    return GetString(key, Define::Nationa());
}

std::string Common::GetString(const std::string& key, const std::string& nationa) {
    const StringsTemplate* row = StringsTemplate::Tem(key);
    if (!row) return "";
    // With an empty French text, "french" yields text_en; if that is empty too, the result is "",
    // the same as for an unknown key.
    const std::string& text = row->*LanguageColumn(nationa);
    return text.empty() ? row->text_en : text;
}

bool Common::IsPointerOverUiElement() {
    engine::EventSystem* events = engine::EventSystem::current();
    // Without an event system no UI can be hit, so the pointer counts as free.
    if (!events) return false;
    engine::Vector3 pointer = engine::Input::MousePosition();
    return !events->RaycastAll({pointer.x, pointer.y}).empty();
}

void Common::SetMeshLayer(engine::MeshRenderer* renderer, int layer) {
    if (!renderer) {
        engine::Debug::LogError("Common.SetMeshLayer: no renderer given");
        return;
    }
    renderer->sortingOrder = layer;
}

std::string Common::GetShareIconPath() {
    return engine::Application::PersistentDataPath() + "/ShareIcon.png";
}

bool Common::IsVarrowChannel(const std::string& channelName) {
    return channelName == "APP_STORE" || channelName == "GOOGLE_PLAY";
}

bool Common::IsFeyrinChannel(const std::string& channelName) {
    return channelName == "QX_TOUTIAO" || channelName == "QX_TOUTIAO_EXT" ||
           channelName == "QX_TOUTIAO_EXT_KUAISHOU";
}

std::string Common::AppStoreLink() {
    return "https://play.google.com/store/apps/details?id=" + engine::Application::Identifier();
}

bool Common::IsMaxSDKInitialized() {
    // The bridge answers in text, and only exactly "1" counts as yes.
    return ARDEO::ZRNative::Instance().CallAction_Retstr(ARDEO::IS_MAX_SDK_INITIALIZED, "") == "1";
}

void Common::ShowInterstitial() {
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    // When no ad is ready the call does nothing; it neither waits nor tries again later.
    if (native.IsInterstitialReady()) native.CallAction_Void(ARDEO::SHOW_INTERSTITIAL, "");
}

void Common::ShowBanner(AdsPosition adPos) {
    // Noted before the native call, so GetAdsLastPos() gives the position requested, whether or
    // not a banner appears.
    s_lastAdPos = adPos;
    ARDEO::ZRNative::Instance().ShowBanner("", '5', -2, adPos == AdsPosition::Top ? -1 : -2);
}

void Common::PlayUIImpactFeedback(int type) {
    // The player's shake setting is checked here, so callers need not check it themselves.
    if (UserData::Single().IsShake()) ARDEO::ZRNative::Instance().PlayUIImpactFeedback(type);
}

bool Common::ShowFirstTimeRate() {
    // The key is the prompt's memory: renaming it would ask every existing install once more.
    return AskOnce("first_rate_show", [] {
        engine::Debug::Log("Common: first-time rating dialog");
        ARDEO::ZRNative::Instance().FirstTimeRating(
            "", "If you like this game please rate it to keep free updates coming. Thanks!", AppStoreLink());
    });
}

bool Common::ShowNotification() {
    return AskOnce("RegisterNotification", [] {
        engine::Debug::Log("Common: asking for notification permission");
        ARDEO::ZRNative::Instance().RegisterNotification();
    });
}

bool Common::IsVarrowVersion() {
    // The name test is a separate function, so it can be used on a channel name without asking the
    // native side.
    return IsVarrowChannel(ARDEO::ZRNative::Instance().GetChannelName());
}

bool Common::IsFeyrinVersion() {
    return IsFeyrinChannel(ARDEO::ZRNative::Instance().GetChannelName());
}
