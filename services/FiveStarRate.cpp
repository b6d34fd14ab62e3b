/*
 * Shows a review panel, sends the player to the store and judges the visit by how long the app was
 * away. OnEnable starts ShowPanel, which asks IsShowRate, grows the panel and hands over to
 * OfferReview for the buttons. OnOpenClick marks the visit in isopen; OnApplicationPause stores
 * the leave time in the preferences and, on return, pays, refuses or keeps waiting. The leave time
 * and the paid flag outlast the run, while isopen and HasClose live only in memory.
 */
#include "services/FiveStarRate.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "MiniFramework/EventHandle.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DateText.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/FieldVisitor.h"
#include "engine/tween/TransformTweens.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "screens/GoldView.h"

namespace {

constexpr float kShowDelay = 0.5f;
constexpr float kPanelScaleSeconds = 0.3f;
constexpr float kCloseScaleSeconds = 0.5f;
constexpr int kDefaultCloseCountdown = 5;

double LocalNowSeconds() {
    using namespace std::chrono;
    // Shifted to local time because the stored leave time is local too; subtracting it from UTC
    // would be wrong by the whole offset. The fraction is kept for the 1.5 second limit.
    double utc = duration<double>(engine::Clock::Now().time_since_epoch()).count();
    return utc + static_cast<double>(engine::Clock::LocalOffsetSeconds());
}

}  // namespace

void FiveStarRate::Fields(engine::FieldVisitor& f) {
    f.Field("close", close);
    f.Field("open", open);
}

bool FiveStarRate::IsShowRate() {
    if (HasClose) {
        engine::Debug::LogError("HasClose == true");
        return false;
    }
    // Unlike HasClose, this flag is stored, so a paid reward also blocks the panel in later runs.
    if (engine::PlayerPrefs::GetInt(RATE_KEY) == 1) {
        engine::Debug::LogError(std::string("FiveStarRate: already rewarded (") + RATE_KEY + " = 1)");
        return false;
    }
    std::string dataStr = ARDEO::ZRNative::Instance().CallAction_Retstr(ARDEO::STORE_REVIEW_CONFIG, "");
    engine::Debug::LogError("dataStr = " + dataStr);
    // Parsed into a local first, so an unreadable answer leaves the earlier data as it was.
    RewardModel model;
    if (!engine::Json::FromJson(dataStr, model)) {
        engine::Debug::LogError("Exception!!!!!!!!!!!!");
        return false;
    }
    data = model;
    engine::Debug::LogError("data = " + engine::Json::ToJson(model));
    return model.ifButtShow;
}

void FiveStarRate::OnFinishRate() {
    // Paid through the counter, so the coins fly from the panel and the number counts up. They start
    // from the panel's coin picture: a flying coin takes the size of where it starts.
    engine::Transform* from = transform()->Find("Reward/Coin");
    // Without a coin picture the coins start from the panel itself.
    GoldView::AddGold(RewardNum, dynamic_cast<engine::RectTransform*>(from ? from : transform()),
                      UserData::CoinChange::None);
}

std::string FiveStarRate::StoreUrl() {
    return "market://details?id=" + engine::Application::Identifier();
}

void FiveStarRate::OnOpenClick() {
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    if (!native.IsNetworkAvailable()) {
        native.ShowMessageBox(NoNetworkText);
        return;
    }
    if (!IsShowRate()) return;
    // Set before leaving, because the return is judged only while this is true.
    isopen = true;
    native.OpenURL(StoreUrl(), false);
}

void FiveStarRate::OnCloseClick() {
    // Ignores further clicks during the 0.3 second shrink, which would start a second tween.
    // HasClose is set only when the shrink ends.
    if (closing) return;
    closing = true;
    engine::DOScale(transform(), 0.0f, kPanelScaleSeconds).OnComplete([this] {
        HasClose = true;
        engine::Object::Destroy(gameObject());
    });
}

void FiveStarRate::OnEnable() {
    StartCoroutine(ShowPanel());
}

engine::Routine FiveStarRate::ShowPanel() {
    // Shrunk before the wait, so the panel stays unseen until it is allowed. The close button
    // remains at zero size until OfferReview grows it.
    transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    if (close) close->SetLocalScale(engine::Vector3(0, 0, 0));
    co_await engine::WaitForSeconds{kShowDelay};
    // A successful answer also fills data, from which OfferReview takes the countdown.
    if (!IsShowRate()) {
        engine::Object::Destroy(gameObject());
        co_return;
    }
    // The tween dies with the panel, so its completion never outlives this.
    engine::DOScale(transform(), 1.0f, kPanelScaleSeconds).OnComplete([this] {
        StartCoroutine(OfferReview());
    });
}

engine::Routine FiveStarRate::OfferReview() {
    if (open) {
        EventHandle::RegistEvent<EventHandle::Click>(open.Get(),
                                                     [this](engine::GameObject*) { OnOpenClick(); });
    } else {
        engine::Debug::LogError("FiveStarRate: the panel has no review button");
    }
    // The review button already works during this wait. With a countdown of 3, the close button
    // starts to grow 3 seconds later and is full size at 3.5.
    co_await engine::WaitForSeconds{
        static_cast<float>(data ? data->buttCloseCountdown : kDefaultCloseCountdown)};

    if (!close) {
        engine::Debug::LogError("FiveStarRate: the panel has no close button");
        co_return;
    }
    EventHandle::RegistEvent<EventHandle::Click>(close.Get(),
                                                 [this](engine::GameObject*) { OnCloseClick(); });
    engine::DOScale(close.Get(), 1.0f, kCloseScaleSeconds);
}

std::string FiveStarRate::FormatLocalTime(int64_t localUnixSeconds) {
    return engine::InvariantDateTimeText(localUnixSeconds);
}

std::optional<int64_t> FiveStarRate::ParseLocalTime(const std::string& text) {
    using namespace std::chrono;
    unsigned month = 0, dayOfMonth = 0;
    int yearNumber = 0, hour = 0, minute = 0, second = 0, used = 0;
    // Month comes first. %n stores how many characters were read and is not counted in the 6, so
    // comparing it with the length refuses trailing text. "03/09/2024 14:05:07" reads 19
    // characters and gives 1709993107.
    if (std::sscanf(text.c_str(), "%2u/%2u/%4d %2d:%2d:%2d%n", &month, &dayOfMonth, &yearNumber, &hour,
                    &minute, &second, &used) != 6 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    year_month_day date{year{yearNumber}, std::chrono::month{month}, std::chrono::day{dayOfMonth}};
    // ok() refuses dates that do not exist, such as 02/30.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // The local time is counted as if it were UTC, which matches the basis of LocalNowSeconds.
    sys_seconds local = sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
    return local.time_since_epoch().count();
}

std::optional<double> FiveStarRate::SecondsSinceLeave() {
    std::string text = engine::PlayerPrefs::GetString(RATE_TIME_KEY, "");
    if (text.empty()) return std::nullopt;
    std::optional<int64_t> left = ParseLocalTime(text);
    if (!left) {
        engine::Debug::LogWarning("FiveStarRate: unreadable leave time \"" + text + "\"");
        return std::nullopt;
    }
    return LocalNowSeconds() - static_cast<double>(*left);
}

void FiveStarRate::OnApplicationPause(bool paused) {
    // Read before the pause branch can overwrite the stored time.
    std::optional<double> since = SecondsSinceLeave();
    if (paused) {
        // A second pause right after the first keeps the first leave time. A time in the future (the
        // clock was put back) is not a recent leave.
        if (since && *since >= 0 && *since <= gapTimeNoDispose) return;
        engine::PlayerPrefs::SetString(RATE_TIME_KEY, FormatLocalTime(engine::Clock::LocalUnixSeconds()));
        // Written at once, since the system may end the app while it is in the background.
        engine::PlayerPrefs::Save();
        return;
    }
    // IsShowRate comes first, so a return can query the native side and refresh data even with no
    // visit pending.
    if (!IsShowRate() || !isopen || !since) return;
    // After 6 seconds away the coins are paid; after 3 the visit fails; after 1 neither branch
    // runs and isopen stays set. Exactly 5 pays. A negative time, from a clock put back, also
    // leaves the visit pending.
    if (*since >= REWARD_TIME) {
        isopen = false;
        // Set before paying, so from here on IsShowRate refuses a second reward.
        engine::PlayerPrefs::SetInt(RATE_KEY, 1);
        OnFinishRate();
        engine::PlayerPrefs::Save();
        engine::Object::Destroy(gameObject());
        engine::Debug::Log("===> Reward 5 star rate");
    } else if (*since > gapTimeNoDispose) {
        ARDEO::ZRNative::Instance().ShowMessageBox(ReviewFailedText);
        // The panel stays up, so the player can press the review button and try again.
        isopen = false;
    }
}
