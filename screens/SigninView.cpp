/*
 * Shows the seven sign-in days and pays the one that is due. Init takes the day index from the
 * caller, wires the buttons and gives each cell its gold, day number and state. OnAward pays that
 * day and passes on to AwardRefresh, which marks it taken and moves awardIndex forward. That index
 * ties the cells, the amounts and the buttons together, and it reaches 7 once the last day is
 * taken.
 */
#include "screens/SigninView.h"

#include <any>
#include <optional>
#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "screens/GoldView.h"
#include "screens/PopupNodes.h"

namespace {
constexpr const char* kName = "SigninView";

// The day index the caller handed over; none when it is missing or not a day of the week.
std::optional<int> DayIndex(const ViewArgs& args) {
    // The pointer form of any_cast returns null for a value of another type instead of throwing,
    // so a wrong type, a negative number and 7 all give no index.
    if (args.empty()) return std::nullopt;
    const int* index = std::any_cast<int>(&args[0]);
    if (!index || *index < 0 || *index >= SigninView::kDays) return std::nullopt;
    return *index;
}
}  // namespace

void SigninView::Init(const ViewArgs& args) {
    MiniFramework::API::HideNewCrossHop();
    BaseView::Init(args);
    std::optional<int> index = DayIndex(args);
    if (!index) {
        // An index past the week would pay a day that does not exist.
        engine::Debug::LogError("SigninView: opened without a day index from 0 to 6; it closes");
        Close();
        return;
    }
    awardIndex = *index;
    engine::Transform* root = transform();
    doubleAward = popupnodes::Node(root, "btns/DoubleAward", kName);
    doubleText = popupnodes::Part<engine::Text>(root, "btns/DoubleAward/Gold", kName);
    award = popupnodes::Node(root, "btns/Award", kName);
    nextAward = popupnodes::Node(root, "btns/NextAward", kName);
    thanks = popupnodes::Node(root, "btns/Thanks", kName);
    popupnodes::OnTap(doubleAward.Get(), [this] { OnDoubleAward(); });
    popupnodes::OnTap(award.Get(), [this] { OnAward(); });
    popupnodes::OnTap(nextAward.Get(), [this] { OnNextAward(); });
    popupnodes::OnTap(thanks.Get(), [this] { OnThanks(); });

    engine::Transform* con = popupnodes::Node(root, "con", kName);
    for (int i = 0; i < kDays; ++i) {
        // Drops a cell left by an earlier Init, so a day without a child node stays null; later
        // code tests for that.
        items[i].reset();
        if (!con || i >= con->ChildCount()) {
            engine::Debug::LogError("SigninView: con has no cell for day " + std::to_string(i + 1));
            continue;
        }
        items[i] = Widget::SignItem::Create(con->GetChild(i));
        items[i]->SetGold(static_cast<float>(awards[i]));
        items[i]->SetDay(i + 1);
        using State = Widget::SignItem::State;
        // With awardIndex 2, days 1 and 2 show as taken, day 3 is due with 150 coins, and days 4
        // to 7 are still closed. The double button then reads 300.
        items[i]->SetState(i < awardIndex    ? State::HasAward
                           : i == awardIndex ? State::Award
                                             : State::UnAward);
    }
    if (doubleText) doubleText->SetText(std::to_string(2 * awards[awardIndex]));
    popupnodes::SetShown(nextAward.Get(), false);
    popupnodes::SetShown(thanks.Get(), false);
    UserData::Single().SendDailyReward(UserData::DailyReward::SHOW_VIEW);
}

void SigninView::OnAward() {
    // After the last day awardIndex is 7, so a further call during the closing delay pays nothing
    // and reads no cell.
    if (awardIndex < 0 || awardIndex >= kDays) return;
    UserData::Single().SendDailyReward(UserData::DailyReward::AWARD);
    engine::RectTransform* source = nullptr;
    // The source stays null when the cell or its icon is missing, or when the icon is not a
    // RectTransform; the coins are paid all the same.
    if (items[awardIndex] && items[awardIndex]->icon)
        source = dynamic_cast<engine::RectTransform*>(items[awardIndex]->icon.Get());
    // Paid before AwardRefresh, which raises awardIndex; the other way round would pay the next
    // day's amount.
    GoldView::AddGold(awards[awardIndex], source, UserData::CoinChange::None);
    AwardRefresh();
}

// Needs awardIndex within 0 to 6 on entry, which OnAward has checked.
void SigninView::AwardRefresh() {
    using State = Widget::SignItem::State;
    if (items[awardIndex]) items[awardIndex]->SetState(State::HasAward);
    popupnodes::SetShown(doubleAward.Get(), false);
    popupnodes::SetShown(award.Get(), false);
    UserData::Single().AwardSignin();
    ++awardIndex;
    // Taking day 7 moves the index from 6 to 7: there is no next cell to mark, so the calendar
    // closes after the delay.
    if (awardIndex > kDays - 1) {
        StaticUtils::DelayToDo(this, kCloseDelay, [this] { Close(); });
        return;
    }
    if (items[awardIndex]) items[awardIndex]->SetState(State::Award);
    popupnodes::SetShown(nextAward.Get(), true);
    popupnodes::SetShown(thanks.Get(), true);
}

void SigninView::OnThanks() {
    UserData::Single().SendDailyReward(UserData::DailyReward::NO_THANKS);
    Close();
}

void SigninView::Close() {
    BaseView::Close();
    if (closing_) return;
    // The screen manager runs Close again on its way; the flag keeps that to the base step.
    closing_ = true;
    if (UIManager::GetWindow<SigninView>() == this)
        UIManager::CloseWindow<SigninView>(true);
    else
        gameObject()->SetActive(false);  // not registered yet: closed from its first Init
    // Cleared again so that the same object can be closed another time after it has been reopened.
    closing_ = false;
}
