#pragma once
// The seven-day sign-in calendar: the day due today pays its coins through the counter, and taking the
// last day's award closes the calendar 2 seconds later.
#include <array>
#include <memory>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "screens/Widget/SignItem.h"

class SigninView : public BaseView {
    ENGINE_COMPONENT(SigninView)

public:
    static constexpr int kDays = 7;
    static constexpr float kCloseDelay = 2.0f;

    std::array<int, kDays> awards{50, 100, 150, 200, 250, 300, 350};
    std::array<std::unique_ptr<Widget::SignItem>, kDays> items;
    // The day (0 to 6) whose award is due.
    int awardIndex = 0;
    engine::Ref<engine::Transform> doubleAward;
    engine::Ref<engine::Text> doubleText;
    engine::Ref<engine::Transform> award;
    engine::Ref<engine::Transform> nextAward;
    engine::Ref<engine::Transform> thanks;

    // args[0]: the boxed int day index.
    void Init(const ViewArgs& args) override;
    // Besides clearing the active mark, takes the calendar off the screen through the screen manager.
    void Close() override;
    void OnAward();
    void OnDoubleAward() {}
    void OnNextAward() {}
    void OnThanks();
    void AwardRefresh();

    void Fields(engine::FieldVisitor&) {}

private:
    bool closing_ = false;
};
