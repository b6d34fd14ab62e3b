// The home floors' furniture and residents: a piece's owned and not-owned looks, its one-second reveal
// and end message, the spread of pieces on wide screens, and the resident who walks until the floor's
// key piece is owned and then uses it. A small floor made here, and the shipped floors where the
// purchase sequences depend on them.
#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "data/Define.h"
#include "data/RoomInfo.h"
#include "data/tables/FurnitureTemplate.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/world/Animator.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Texture2D.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/Furniture.h"
#include "screens/Room.h"

namespace screenstest {
namespace {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

// Floor 1's pieces in the furniture table: 4 is the floor's key piece, 1 is not.
constexpr int kKeyPiece = 4;
constexpr int kPlainPiece = 1;

// Makes a one-piece floor and records what it sends: end messages in ends, calls to the resident
// in npcCalls, both in order of arrival. Tests drive a piece through the message bus, as a screen
// would, and then read its transform, material or child nodes.
class FurnitureRoomTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The level-reward hand-off lives in statics, which a piece reads as it starts, so it is
        // cleared before a test can make a floor.
        DressSceneController::ResetStatics();
        UserData::room_upgrade = 1;
        UserData::Single().UnlockedFloor(1);
        ends.clear();
        npcCalls.clear();
        // A bare named object stands for the effect, so a reveal can instantiate it without art.
        // Its name is what makes the copy findable as "FurnitureEffect(Clone)".
        engine::Resources::AddBuiltIn(Furniture::kEffect, R"({"name": "FurnitureEffect"})", ".json");
        auto& bus = MsgHandle::Instance();
        // A reveal ends with one of these two messages, chosen by the bool sent with
        // CHANGE_FURNITURE: false gives "finished", true gives "unlocked".
        bus.Add(Define::Msg::CHANGE_FURNITURE_FINISHED,
                GllobalDelegate<>(this, [this] { ends.push_back("finished"); }));
        bus.Add(Define::Msg::UNLOCKED_NEXT, GllobalDelegate<>(this, [this] { ends.push_back("unlocked"); }));
        bus.Add(Define::Msg::PLAY_NPC_ANIMATION,
                GllobalDelegate<int, engine::Vector3>(this, [this](int floor, engine::Vector3 pos) {
                    npcCalls.push_back({floor, pos});
                }));
    }
    void TearDown() override {
        // Cleared here too, so a reward id set by one test cannot change how pieces look in the
        // next.
        DressSceneController::ResetStatics();
        ScreenFixture::TearDown();
    }

    static void Own(int floor, int id) {
        // Writes straight into the floor's record and sends no message, so a piece already on
        // screen does not change. Callers unlock the floor first and call this before making the
        // floor, because ownership is looked at when the piece starts.
        UserData::Single().GetRoomInfoByFloorNum(floor)->OwnFurnitureIdList.push_back(id);
    }
    // Each call makes a separate texture, so comparing pointers is enough to tell the old picture
    // from the new one.
    static std::shared_ptr<engine::Texture2D> Picture() { return std::make_shared<engine::Texture2D>(4, 4); }

    // A floor of one piece of the given kind, with a resident walking from x -3 to 3.
    engine::GameObject* MakeFloor(FurnitureChangeType kind, int id = kPlainPiece,
                                  engine::Vector3 at = {2, -2.5f, 0}) {
        floor = engine::GameObject::New("Floor");
        engine::Transform* root = floor->transform();
        auto child = [](engine::Transform* parent, const char* name, engine::Vector3 pos) {
            engine::GameObject* go = engine::GameObject::New(name);
            go->transform()->SetParent(parent, false);
            go->transform()->SetLocalPosition(pos);
            return go;
        };
        // The nesting gives the path Npc/Body/zhentan that Resident() looks up. The outer node is
        // the one that walks; the inner one carries the animator and is mirrored to face the way
        // it goes.
        engine::GameObject* npc = child(root, Room::kNpc, {-3, -3.4f, 0});
        engine::GameObject* body = child(npc->transform(), "Body", {});
        engine::GameObject* resident = child(body->transform(), Room::kResident, {});
        auto* animator = resident->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController =
            engine::Resources::Load<engine::AnimatorController>("Dress/ResidentLayers");
        animator->Rebind();
        child(root, Room::kDoor, {})->SetActive(false);
        startNode = child(root, "StartPosNode", {-3, -3.4f, 0})->transform();
        endNode = child(root, "EndPosNode", {3, -3.4f, 0})->transform();

        engine::GameObject* go = child(root, "Piece", at);
        // From a piece at (2, -2.5) this offset puts the resident's spot at (1, -3.4), level with
        // the start and end nodes. That holds only at full size: while the piece is at zero scale
        // the child falls on to the piece's own position.
        child(go->transform(), Furniture::kNpcAniPos, {-1, -0.9f, 0});
        // The fields are filled after the component is added, which works because the piece picks
        // its look later, as it starts. That is why tests run a frame after MakeFloor before they
        // check anything.
        piece = go->AddComponent<Furniture>();
        piece->FurnitureId = id;
        piece->ChangeType = kind;
        // Each kind needs its own parts: two nodes to swap here, a renderer with two pictures for
        // a fade. ScaleTo needs nothing more, since it only changes the piece's own scale.
        if (kind == FurnitureChangeType::ImmediatelyTo) {
            piece->OldFurnitureNode = child(go->transform(), "Old", {});
            piece->NewFurnitureNode = child(go->transform(), "New", {});
        }
        if (kind == FurnitureChangeType::FadeTo) {
            auto* renderer = go->AddComponent<engine::SpriteRenderer>();
            // A new material for each floor, so textures and a fade value left by an earlier case
            // cannot be mistaken for this one's.
            renderer->sharedMaterial = std::make_shared<engine::Material>();
            piece->SpRender = renderer;
            piece->OldSprite = oldPicture;
            piece->NewSprite = newPicture;
        }
        room = floor->AddComponent<Room>();
        room->FloorNum = 1;
        room->StartPosNode = startNode;
        room->EndPosNode = endNode;
        return floor;
    }
    engine::Transform* Npc() const { return floor->transform()->Find(Room::kNpc); }
    engine::Animator* Resident() const {
        return floor->transform()->Find("Npc/Body/zhentan")->GetComponent<engine::Animator>();
    }
    // Usable only on a FadeTo floor, since MakeFloor gives SpRender a value for that kind alone.
    engine::Material* Fade() const { return piece->SpRender->sharedMaterial.get(); }
    // Reads the child's own active flag, not that of its parents. The child must exist, so the
    // names "Old" and "New" are for ImmediatelyTo floors.
    bool Shown(const char* child) const {
        return piece->transform()->Find(child)->gameObject()->ActiveSelf();
    }

    std::shared_ptr<engine::Texture2D> oldPicture = Picture();
    std::shared_ptr<engine::Texture2D> newPicture = Picture();
    // These point into the floor made last. Each MakeFloor call replaces them, so a pointer copied
    // out before a restart must not be used after it.
    engine::GameObject* floor = nullptr;
    engine::Transform* startNode = nullptr;
    engine::Transform* endNode = nullptr;
    Furniture* piece = nullptr;
    Room* room = nullptr;
    std::vector<std::string> ends;
    std::vector<std::pair<int, engine::Vector3>> npcCalls;
};

TEST_F(FurnitureRoomTest, WideScreensSpreadPiecesMarkedLeftOrRight) {
    struct Case {
        int width, height;
        FurnitureAdjustType adjust;
        float x, expectX;
    };
    // The move is |x| times (a - 1), where a is the screen's width over height divided by
    // 1125/2436. For 1080x1920 that is 0.5625 / 0.4618 = 1.218, so a piece at 2 moves by 0.436, to
    // 2.436 or 1.564. For 1080x2340 a is 0.9994 and the piece must stay: scaling it would give
    // 1.9988, which the 0.001 tolerance rejects.
    const Case cases[] = {
        {1125, 2436, FurnitureAdjustType::Right, 2, 2},       // the reference screen
        {1080, 2340, FurnitureAdjustType::Right, 2, 2},       // narrower than the reference
        {1080, 1920, FurnitureAdjustType::Right, 2, 2.436f},  // 9:16, a = 1.218
        {1080, 1920, FurnitureAdjustType::Left, -2, -2.436f},
        {1080, 1920, FurnitureAdjustType::Maintain, 2, 2},
        {1080, 1920, FurnitureAdjustType::Left, 2, 1.564f},     // Left always moves left
        {1080, 1920, FurnitureAdjustType::Right, -2, -1.564f},  // and Right always right
        {1536, 2048, FurnitureAdjustType::Right, 1, 1.0f + (0.75f / (1125.0f / 2436.0f) - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " x " + std::to_string(c.x));
        engine::Screen::SetResolution(c.width, c.height);
        engine::GameObject* go = engine::GameObject::New("Piece");
        go->transform()->SetPosition({c.x, -2.5f, 0});
        auto* f = go->AddComponent<Furniture>();
        f->AdjustType = c.adjust;
        // Called by hand because no frame runs here to start the piece. The resolution, position
        // and side are all set beforehand, as the new place is worked out from them.
        f->ResetScale();
        EXPECT_NEAR(go->transform()->Position().x, c.expectX, 1e-3f);
        EXPECT_EQ(go->transform()->Position().y, -2.5f);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(FurnitureRoomTest, StartShowsOwnedLookExceptThePieceALevelRewardJustGranted) {
    struct Case {
        FurnitureChangeType kind;
        bool owned, fromLevel, rewardIsThisPiece;
        bool expectOwnedLook;
    };
    // An owned piece is held back only when both hand-off values point at it. With owned true,
    // (level, this piece) of (true, true) starts in the old look, while (true, false) and (false,
    // true) both show the owned one.
    const Case cases[] = {
        {FurnitureChangeType::ScaleTo, false, false, false, false},
        {FurnitureChangeType::ScaleTo, true, false, false, true},
        {FurnitureChangeType::ScaleTo, true, true, true, false},  // revealed later by the decoration screen
        {FurnitureChangeType::ScaleTo, true, true, false, true},  // another piece was the reward
        {FurnitureChangeType::ScaleTo, true, false, true, true},  // the reward id alone is an old hand-off
        {FurnitureChangeType::FadeTo, false, false, false, false},
        {FurnitureChangeType::FadeTo, true, false, false, true},
        {FurnitureChangeType::FadeTo, true, true, true, false},
        {FurnitureChangeType::ImmediatelyTo, false, false, false, false},
        {FurnitureChangeType::ImmediatelyTo, true, false, false, true},
        {FurnitureChangeType::ImmediatelyTo, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " owned " + std::to_string(c.owned) +
                     " level " + std::to_string(c.fromLevel) + " this " +
                     std::to_string(c.rewardIsThisPiece));
        Restart(2340);
        UserData::Single().UnlockedFloor(1);
        if (c.owned) Own(1, kPlainPiece);
        DressSceneController::IsFromGameScene = c.fromLevel;
        // The other id is 2, which no piece on this one-piece floor has, so the reward then names
        // something else.
        DressSceneController::FurnitureId = c.rewardIsThisPiece ? kPlainPiece : kPlainPiece + 1;
        MakeFloor(c.kind);
        Frames(1);
        switch (c.kind) {
            // This kind has no separate old look: not owned means a scale of zero, so the piece is
            // there but cannot be seen.
            case FurnitureChangeType::ScaleTo:
                EXPECT_EQ(piece->transform()->LocalScale(),
                          c.expectOwnedLook ? engine::Vector3::One() : engine::Vector3::Zero());
                break;
            case FurnitureChangeType::FadeTo:
                EXPECT_EQ(piece->transform()->LocalScale(), engine::Vector3::One());
                // With _Value at 0 the source picture is the one on show, so it alone tells the
                // look. The target matters only while a fade is still to come, hence the check on
                // it for the not-owned look alone.
                EXPECT_EQ(Fade()->GetTexture("_SourceTex"), c.expectOwnedLook ? newPicture : oldPicture);
                if (!c.expectOwnedLook) {
                    EXPECT_EQ(Fade()->GetTexture("_TargetTex"), newPicture);
                }
                EXPECT_EQ(Fade()->GetFloat("_Value"), 0.0f);
                break;
            case FurnitureChangeType::ImmediatelyTo:
                EXPECT_EQ(piece->transform()->LocalScale(), engine::Vector3::One());
                EXPECT_EQ(Shown("Old"), !c.expectOwnedLook);
                EXPECT_EQ(Shown("New"), c.expectOwnedLook);
                break;
        }
    }
}

TEST_F(FurnitureRoomTest, EachKindRevealsOverOneSecondAndEndsWithItsMessage) {
    struct Case {
        FurnitureChangeType kind;
        bool completesFloor;
        const char* expectEnd;
    };
    const Case cases[] = {
        {FurnitureChangeType::ScaleTo, false, "finished"},
        {FurnitureChangeType::ScaleTo, true, "unlocked"},
        {FurnitureChangeType::FadeTo, false, "finished"},
        {FurnitureChangeType::FadeTo, true, "unlocked"},
        {FurnitureChangeType::ImmediatelyTo, false, "finished"},
        {FurnitureChangeType::ImmediatelyTo, true, "unlocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " completes " +
                     std::to_string(c.completesFloor));
        Restart(2340);
        UserData::Single().UnlockedFloor(1);
        MakeFloor(c.kind);
        Frames(1);
        ends.clear();
        // Another piece's message leaves this one alone.
        MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, kPlainPiece + 1, c.completesFloor);
        // Longer than a whole reveal, so a piece that wrongly answered to id 2 would have sent its
        // end message by now.
        Seconds(1.5f);
        EXPECT_TRUE(ends.empty());
        MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, kPlainPiece, c.completesFloor);
        switch (c.kind) {
            case FurnitureChangeType::ScaleTo:
                Seconds(0.5f);
                // The bounds are wide on purpose: they ask only that the piece is partly grown at
                // half time, not that it grows at an even rate.
                EXPECT_GT(piece->transform()->LocalScale().x, 0.2f);
                EXPECT_LT(piece->transform()->LocalScale().x, 0.8f);
                break;
            case FurnitureChangeType::FadeTo:
                Seconds(0.5f);
                // The fade does run evenly, so half a second gives about half the value.
                EXPECT_NEAR(Fade()->GetFloat("_Value"), 0.5f, 0.05f);
                break;
            case FurnitureChangeType::ImmediatelyTo:
                // The swap is at once; the second is a wait.
                EXPECT_FALSE(Shown("Old"));
                EXPECT_TRUE(Shown("New"));
                Seconds(0.5f);
                break;
        }
        // Together with the half second above this makes 0.9 s, just short of the end; the next
        // wait brings it to 1.1 s. The two checks pin the message to the one-second mark for all
        // three kinds, including the swap that is already done.
        Seconds(0.4f);
        EXPECT_TRUE(ends.empty()) << "ended before its second";
        Seconds(0.2f);
        // Comparing the whole list checks both that the right message came and that the other one
        // did not.
        ASSERT_EQ(ends, std::vector<std::string>{c.expectEnd});
        EXPECT_EQ(piece->transform()->LocalScale(), engine::Vector3::One());
        if (c.kind == FurnitureChangeType::FadeTo) {
            EXPECT_EQ(Fade()->GetFloat("_Value"), 1.0f);
        }
        // A plain piece calls no resident.
        EXPECT_TRUE(npcCalls.empty());
        // Two more seconds show that the message is sent once and not again while the piece stands
        // finished.
        Seconds(2);
        EXPECT_EQ(ends.size(), 1u);
    }
}

TEST_F(FurnitureRoomTest, RevealPlaysTheFurnitureEffectBesideTheFloor) {
    MakeFloor(FurnitureChangeType::ScaleTo);
    engine::GameObject* house = engine::GameObject::New("House");
    // The floor gets a parent before the reveal because the effect is hung beside the floor, not
    // inside it, where the floor's own nodes are looked up.
    floor->transform()->SetParent(house->transform());
    Frames(1);
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, kPlainPiece, false);
    // The effect plays under the floor's parent, at the piece, five times its size.
    engine::Transform* effect = house->transform()->Find("FurnitureEffect(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Position(), piece->transform()->Position());
    EXPECT_EQ(effect->LocalScale(), engine::Vector3(5, 5, 5));
    // The copy has to remove itself, or each reveal would leave one more object under the house.
    Seconds(3.2f);
    EXPECT_EQ(house->transform()->Find("FurnitureEffect(Clone)"), nullptr);
}

TEST_F(FurnitureRoomTest, KeyPieceRevealPlaysTheDecorationScreensConfettiInstead) {
    MakeFloor(FurnitureChangeType::ScaleTo, kKeyPiece);
    engine::GameObject* house = engine::GameObject::New("House");
    floor->transform()->SetParent(house->transform());
    // Set by hand on this small floor; on the shipped floors the key pieces carry the flag
    // already. It is what turns the furniture effect into confetti.
    piece->IsEffectPlus = true;
    Frames(1);
    // Without the screen there is no confetti to play, and still no furniture effect.
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, kKeyPiece, false);
    EXPECT_EQ(house->transform()->Find("FurnitureEffect(Clone)"), nullptr);
    Seconds(1.2f);
    // The end message comes on time even with no decoration screen open, so the purchase sequence
    // does not depend on the confetti being there.
    EXPECT_EQ(ends.size(), 1u);

    DecorationView* view = UIManager::OpenWindow<DecorationView>();
    ASSERT_NE(view, nullptr);
    Frames(1);
    ASSERT_TRUE(view->EffectObj);
    // Stopped first, so that playing again can only come from the reveal and not from the screen's
    // opening.
    view->EffectObj->Stop();
    ASSERT_FALSE(view->EffectObj->IsPlaying());
    // The first reveal left the piece fully grown, so it is put back to its not-owned look before
    // it is revealed a second time.
    MsgHandle::Instance().Dispatcher(Define::Msg::HIDE_FURNITURE, kKeyPiece);
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, kKeyPiece, true);
    EXPECT_TRUE(view->EffectObj->IsPlaying());
    EXPECT_EQ(house->transform()->Find("FurnitureEffect(Clone)"), nullptr);
    Seconds(1.2f);
    // The list was not cleared between the reveals: the first sent false and gave "finished", the
    // second sent true and gave "unlocked".
    EXPECT_EQ(ends, (std::vector<std::string>{"finished", "unlocked"}));
}

TEST_F(FurnitureRoomTest, HideFurnitureReturnsOnlyThatPieceToItsNotOwnedLook) {
    Own(1, kPlainPiece);
    MakeFloor(FurnitureChangeType::ImmediatelyTo);
    Frames(1);
    // The wrong id goes first, while the owned look is still on. Sent second, a piece that ignored
    // the id would already be hidden and the mistake would not show.
    MsgHandle::Instance().Dispatcher(Define::Msg::HIDE_FURNITURE, kPlainPiece + 1);
    EXPECT_TRUE(Shown("New"));
    MsgHandle::Instance().Dispatcher(Define::Msg::HIDE_FURNITURE, kPlainPiece);
    EXPECT_TRUE(Shown("Old"));
    EXPECT_FALSE(Shown("New"));
}

TEST_F(FurnitureRoomTest, ResidentWalksUntilTheKeyPieceGrowsInThenUsesIt) {
    MakeFloor(FurnitureChangeType::ScaleTo, kKeyPiece);
    Frames(1);
    // Out towards the end node, facing its way, and back facing the other.
    Seconds(2.5f);
    // From -3 to 3 is 6 units, walked at about 1.2 a second: 2.5 s reaches the middle and 5 s the
    // end node. At 7.5 s the resident is on the way back, which the x scale of -1 shows.
    EXPECT_NEAR(Npc()->Position().x, 0.0f, 0.2f);
    EXPECT_EQ(Resident()->transform()->LocalScale().x, 1.0f);
    Seconds(5.0f);
    EXPECT_LT(Npc()->Position().x, 3.0f);
    EXPECT_EQ(Resident()->transform()->LocalScale().x, -1.0f);
    EXPECT_EQ(Resident()->GetLayerWeight(1), 0.0f);

    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, kKeyPiece, false);
    // The call to the resident belongs to the end of the reveal. At 0.9 s there must be none, and
    // at 1.1 s exactly one, so the resident does not use a piece that is still growing.
    Seconds(0.9f);
    EXPECT_TRUE(npcCalls.empty());
    Seconds(0.2f);
    // Read only now that the piece has grown. At zero scale this node would give the piece's own
    // (2, -2.5) instead of (1, -3.4).
    const engine::Vector3 spot = piece->transform()->Find(Furniture::kNpcAniPos)->Position();
    ASSERT_EQ(npcCalls.size(), 1u);
    // The first value is the floor number, 1, and not the piece's id, which is 4 here. Rooms use
    // it to tell whether the call is for them.
    EXPECT_EQ(npcCalls[0].first, 1);
    EXPECT_EQ(npcCalls[0].second, spot);
    EXPECT_EQ(ends, std::vector<std::string>{"finished"});
    // The resident stands there for good, facing forward, with the floor's layer on.
    Seconds(6);
    // Compared exactly, since a walk still running underneath would have moved the node during the
    // six seconds.
    EXPECT_EQ(Npc()->Position(), spot);
    EXPECT_EQ(Resident()->transform()->LocalScale(), engine::Vector3::One());
    EXPECT_EQ(Resident()->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(Resident()->GetLayerWeight(2), 0.0f);
}

TEST_F(FurnitureRoomTest, ResidentStartsAtAnOwnedKeyPieceUnlessALevelRewardJustGrantedIt) {
    struct Case {
        const char* name;
        FurnitureChangeType kind;
        bool owned, justGranted, expectAtPiece;
    };
    // The cross-faded row matters because that kind's reveal never calls the resident. Ownership
    // at the start is enough to place the resident there, whatever way the piece changes.
    const Case cases[] = {
        {"not owned", FurnitureChangeType::ScaleTo, false, false, false},
        {"owned", FurnitureChangeType::ScaleTo, true, false, true},
        {"just granted", FurnitureChangeType::ScaleTo, true, true, false},
        {"owned, cross-faded", FurnitureChangeType::FadeTo, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(2340);
        UserData::Single().UnlockedFloor(1);
        if (c.owned) Own(1, kKeyPiece);
        DressSceneController::IsFromGameScene = c.justGranted;
        // 0 matches no piece made here, so in the other rows the hand-off names nothing.
        DressSceneController::FurnitureId = c.justGranted ? kKeyPiece : 0;
        MakeFloor(c.kind, kKeyPiece);
        Frames(1);
        Seconds(1);
        // In the rows that expect a walking resident the piece is still at zero scale, so this
        // gives (2, -2.5). The walk keeps to y -3.4 and cannot cross it by chance.
        const engine::Vector3 spot = piece->transform()->Find(Furniture::kNpcAniPos)->Position();
        EXPECT_EQ(Npc()->Position() == spot, c.expectAtPiece);
        EXPECT_EQ(Resident()->GetLayerWeight(1), c.expectAtPiece ? 1.0f : 0.0f);
    }
}

// Placing the resident is part of the growing reveal alone. The other two kinds end with their
// message and leave the walk as it was, even for the key piece.
TEST_F(FurnitureRoomTest, KeyPieceRevealedWithoutGrowingLeavesTheResidentWalking) {
    for (FurnitureChangeType kind : {FurnitureChangeType::FadeTo, FurnitureChangeType::ImmediatelyTo}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Restart(2340);
        UserData::Single().UnlockedFloor(1);
        MakeFloor(kind, kKeyPiece);
        Frames(1);
        MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, kKeyPiece, false);
        Seconds(1.2f);
        // The end message proves that the reveal is over, so the empty call list below is not just
        // a check made too early.
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_TRUE(npcCalls.empty());
        // At about 1.2 units a second x goes from near -1.5 to near -0.9 in the next half second.
        // The turn at 3 is far off, so two equal readings would mean the resident stopped.
        const float x = Npc()->Position().x;
        Seconds(0.5f);
        EXPECT_NE(Npc()->Position().x, x);
    }
}

TEST_F(FurnitureRoomTest, ResidentHearsOnlyItsOwnFloor) {
    MakeFloor(FurnitureChangeType::ScaleTo);
    Frames(1);
    // Both messages carry the same position, so only the floor number can make the difference
    // between being ignored and being obeyed.
    MsgHandle::Instance().Dispatcher(Define::Msg::PLAY_NPC_ANIMATION, 2, engine::Vector3(1, -3.4f, 0));
    EXPECT_EQ(Resident()->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(Resident()->GetLayerWeight(2), 0.0f);
    MsgHandle::Instance().Dispatcher(Define::Msg::PLAY_NPC_ANIMATION, 1, engine::Vector3(1, -3.4f, 0));
    // No frame has run since the message: the resident is placed within the dispatch itself and
    // does not walk to the spot.
    EXPECT_EQ(Npc()->Position(), engine::Vector3(1, -3.4f, 0));
    EXPECT_EQ(Resident()->GetLayerWeight(1), 1.0f);
}

// ---- the shipped floors ----

class ShippedFloorsTest : public FurnitureRoomTest {
protected:
    // Makes the floor a table row names and runs one frame, so its room and pieces have started on
    // return. Ownership therefore has to be set before the call. The caller destroys the floor.
    engine::GameObject* LoadFloor(const RoomTemplate& row) {
        engine::GameObject* go =
            engine::InstantiatePath(DressSceneController::kFloorPrefix + row.ResourceIndex);
        Frames(1);
        return go;
    }
};

TEST_F(ShippedFloorsTest, EveryPieceOfTheTableStandsOnItsFloorAndEndsItsReveal) {
    for (const RoomTemplate* row : RoomTemplate::Lis()) {
        SCOPED_TRACE(row->ResourceIndex);
        // Table keys are text, and this one's number is the floor number that the room and the
        // furniture rows are matched against.
        const int floorNum = std::atoi(row->key.c_str());
        engine::GameObject* go = LoadFloor(*row);
        ASSERT_NE(go, nullptr);
        Room* r = go->GetComponent<Room>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->FloorNum, floorNum);
        ASSERT_TRUE(r->NpcAnimator);
        // The resident is the skeletal detective; the layer the table names plays her use move.
        const int layer = std::atoi(row->Layer.c_str());
        ASSERT_LT(layer, r->NpcAnimator->LayerCount());
        // The layer is turned on and advanced a little by hand, so that its track holds an
        // animation whose name can be read. Layer 1, for example, must play "home_use01".
        r->NpcAnimator->SetLayerWeight(layer, 1);
        r->NpcAnimator->Advance(0.1f);
        auto* figure = r->NpcAnimator->GetComponent<engine::SkeletonAnimator>();
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->GetState(), nullptr);
        const engine::AnimationState::Track* use = figure->GetState()->GetTrack(layer);
        ASSERT_TRUE(use && use->animation);
        EXPECT_EQ(use->animation->name, "home_use0" + std::to_string(layer));

        // Counts the table's rows for this floor. Each must match exactly one piece, and the total
        // must equal the list's size, so a missing, doubled or extra piece fails, and so does an
        // empty slot in the list.
        int pieces = 0;
        for (const FurnitureTemplate* f : FurnitureTemplate::Lis()) {
            if (f->IsWhichFloor != floorNum) continue;
            const int id = std::atoi(f->key.c_str());
            SCOPED_TRACE(id);
            ++pieces;
            std::vector<Furniture*> found;
            for (const auto& p : r->FurnitureList)
                if (p && p->FurnitureId == id) found.push_back(p.Get());
            ASSERT_EQ(found.size(), 1u);
            Furniture* p = found[0];
            if (f->IsKeyFurniture == 1) {
                EXPECT_NE(p->transform()->Find(Furniture::kNpcAniPos), nullptr);
                EXPECT_TRUE(p->IsEffectPlus);
            }
            if (p->ChangeType == FurnitureChangeType::FadeTo) {
                ASSERT_TRUE(p->SpRender);
                EXPECT_TRUE(p->SpRender->sharedMaterial);
            }
            if (p->ChangeType == FurnitureChangeType::ImmediatelyTo) {
                ASSERT_TRUE(p->OldFurnitureNode);
                ASSERT_TRUE(p->NewFurnitureNode);
                EXPECT_TRUE(p->OldFurnitureNode->ActiveSelf());
                EXPECT_FALSE(p->NewFurnitureNode->ActiveSelf());
            }
            // Cleared for each piece, so the single "finished" below can only answer this id. A
            // second one would mean that another piece had listened too.
            ends.clear();
            MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, id, false);
            Seconds(1.1f);
            EXPECT_EQ(ends, std::vector<std::string>{"finished"});
            EXPECT_EQ(p->transform()->LocalScale(), engine::Vector3::One());
        }
        EXPECT_EQ(pieces, static_cast<int>(r->FurnitureList.size())) << "a piece the table does not list";
        // Destroyed before the next floor is made, so its pieces are no longer there to answer the
        // messages sent to that one.
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(ShippedFloorsTest, ResidentOfEachFloorUsesItsOwnedKeyPiece) {
    for (const RoomTemplate* row : RoomTemplate::Lis()) {
        SCOPED_TRACE(row->ResourceIndex);
        const int floorNum = std::atoi(row->key.c_str());
        UserData::Single().UnlockedFloor(floorNum);
        // 0 means that no key piece was found, which the check below turns into a failure. If a
        // floor had several, the last one in the table would be used.
        int key = 0;
        for (const FurnitureTemplate* f : FurnitureTemplate::Lis())
            if (f->IsWhichFloor == floorNum && f->IsKeyFurniture == 1) key = std::atoi(f->key.c_str());
        ASSERT_NE(key, 0);
        // Owned before the floor is made, because the room decides where its resident stands as it
        // starts.
        Own(floorNum, key);
        engine::GameObject* go = LoadFloor(*row);
        Room* r = go->GetComponent<Room>();
        engine::Vector3 pos;
        int keyId = 0;
        // Fills in the spot and the id of the owned key piece. The checks then compare that answer
        // with where the started room has already put its resident.
        ASSERT_TRUE(r->CheckHaveKeyFurniture(pos, keyId));
        EXPECT_EQ(keyId, key);
        EXPECT_EQ(r->NpcNode->Position(), pos);
        EXPECT_EQ(r->NpcAnimator->GetLayerWeight(std::atoi(row->Layer.c_str())), 1.0f);
        // It stands on the floor, in the room.
        EXPECT_LT(pos.y, -2.5f);
        EXPECT_GT(pos.x, -4.5f);
        EXPECT_LT(pos.x, 4.5f);
        engine::Object::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace screenstest
