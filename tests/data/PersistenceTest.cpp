// The holder's cross-promotion slots as screens report themselves open and closed on the bus.
#include "data/Persistence.h"

#include <gtest/gtest.h>

#include <memory>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {
using MiniFramework::MsgHandle;

class PersistenceTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        Persistence::crossState.fill(0);
    }
};

TEST_F(PersistenceTest, OpenScreensMarkTheirSlotUntilTheyClose) {
    auto* holder = engine::GameObject::New("Persistence")->AddComponent<Persistence>();
    EXPECT_EQ(Persistence::Ins.Get(), holder);

    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 3, false);  // screen 3 opens
    EXPECT_EQ(Persistence::crossState[3], 1);
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 3, true);  // and closes
    EXPECT_EQ(Persistence::crossState[3], 0);

    // A slot outside the twelve is refused without touching the others.
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 12, false);
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, -1, false);
    for (int slot : Persistence::crossState) EXPECT_EQ(slot, 0);

    // Gone, it no longer listens.
    engine::Object::DestroyImmediate(holder->gameObject());
    EXPECT_EQ(Persistence::Ins.Get(), nullptr);
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 0, false);
    EXPECT_EQ(Persistence::crossState[0], 0);
}

}  // namespace
