/*
 * Offers a piece of furniture for a watched video and prepares the home scene to reveal it. Awake
 * binds the nodes and puts the car at its start; Init looks up the piece, dresses the item and
 * drives the car in, while LateUpdate keeps the item on it. Declining just closes the popup. A
 * rewarded video leads to Grant, which records the state before and after the grant in the static
 * fields of DressSceneController and then loads the next scene.
 */
#include "screens/ChangeFurnitureView.h"

#include <charconv>
#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/UserData.h"
#include "data/tables/FurnitureTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Animator.h"
#include "engine/world/Sprite.h"
#include "screens/DressSceneController.h"
#include "services/AdsManager.h"

namespace {

// Logs a missing node and returns null. The callers test the result, so an incomplete template
// loses only the part that needs the node.
engine::Transform* Child(engine::Transform* root, const char* path) {
    engine::Transform* child = root->Find(path);
    if (!child) engine::Debug::LogError(std::string("ChangeFurnitureView: no child ") + path);
    return child;
}

// Accepts only text that is a number from end to end: "102" gives 102, while "102a" and empty text
// give 0, the same value that FurnitureOf uses for no id.
int ToInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The furniture id given by the opener, as a number or its decimal text; 0 when neither.
int FurnitureOf(const ViewArgs& args) {
    if (args.empty()) return 0;
    const std::any& arg = args[0];
    // The pointer form of any_cast returns null unless the stored type matches exactly, so int,
    // std::string and a plain C string each need their own test.
    if (const int* id = std::any_cast<int>(&arg)) return *id;
    if (const std::string* text = std::any_cast<std::string>(&arg)) return ToInt(*text);
    if (const char* const* text = std::any_cast<const char*>(&arg)) return *text ? ToInt(*text) : 0;
    return 0;
}

}  // namespace

void ChangeFurnitureView::Awake() {
    MiniFramework::API::HideNewCrossHop();
    if (engine::Transform* car = Child(transform(), "jiangpinqiche"))
        CarAni = car->gameObject()->GetComponent<engine::Animator>();
    CarOrigin = Child(transform(), "CarOrigin");
    CarFinal = Child(transform(), "CarFinal");
    ItemNode = Child(transform(), "Item");
    ItemPos = Child(transform(), "jiangpinqiche/ItemPos");
    PriceNode = Child(transform(), "PriceNode");
    if (PriceNode)
        if (engine::Transform* price = Child(PriceNode.Get(), "OldPrice"))
            OldPriceTxt = price->gameObject()->GetComponent<engine::Text>();
    StarEffect = Child(transform(), "start");
    // Must be read before the first Init, which overwrites the node's scale with a multiple of
    // this one.
    if (ItemNode) itemBaseScale = ItemNode->LocalScale();

    // The price starts at zero scale, and so unseen, until the car has arrived and the tween in
    // Init grows it to 1.
    if (PriceNode) PriceNode->SetLocalScale({0, 0, 0});
    if (CarAni && CarOrigin) CarAni->transform()->SetPosition(CarOrigin->Position());

    using Click = EventHandle::Click;
    if (engine::Transform* no = Child(transform(), "btns/NoThanks"))
        EventHandle::RegistEvent<Click>(no, [this](engine::GameObject* go) { OnThanks(go); });
    if (engine::Transform* take = Child(transform(), "btns/Change"))
        EventHandle::RegistEvent<Click>(take, [this](engine::GameObject* go) { OnGet(go); });
}

void ChangeFurnitureView::LateUpdate() {
    // The item rides on the car.
    if (ItemNode && ItemPos) ItemNode->SetPosition(ItemPos->Position());
}

void ChangeFurnitureView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    RewardFurnitureId = FurnitureOf(args);
    const FurnitureTemplate* row = FurnitureTemplate::Tem(RewardFurnitureId);
    if (!row) {
        engine::Debug::LogError("ChangeFurnitureView: there is no furniture " +
                                std::to_string(RewardFurnitureId));
    } else {
        if (ItemNode) {
            const std::string icon = kIconFolder + row->IconResource;
            auto sprite = engine::Resources::Load<engine::Sprite>(icon);
            if (!sprite) engine::Debug::LogError("ChangeFurnitureView: no icon " + icon);
            if (auto* image = ItemNode->gameObject()->GetComponent<engine::Image>()) {
                image->sprite = sprite;
                image->SetNativeSize();
                // Without its picture the image would be a blank white square on the car.
                image->SetEnabled(sprite != nullptr);
            }
            // From the template's own scale, so that a second opening does not scale it twice.
            ItemNode->SetLocalScale(itemBaseScale * row->Scale);
        }
        if (OldPriceTxt) OldPriceTxt->SetText(std::to_string(row->BuyPrice));
    }

    // The icon and price are already set at this point, so without a car or a finish the popup
    // still works and only the drive is left out.
    if (!CarAni || !CarFinal) return;
    CarAni->Play(kRunState);
    // Tweens of an earlier opening are stopped first, so that two of them never pull at the same
    // car or price.
    CarMoveTween.Kill();
    PriceNodeTween.Kill();
    // The drive takes 0.5 seconds and the price another 0.5 after it, so the price stands at full
    // size about one second after opening. The star effect appears on arrival, together with the
    // start of the price's growth.
    CarMoveTween = engine::DOMove(CarAni->transform(), CarFinal->Position(), kDriveSeconds)
                       .SetEase(engine::Ease::OutQuart)
                       .OnComplete([this] {
                           if (PriceNode)
                               PriceNodeTween = engine::DOScale(PriceNode.Get(), 1.0f, kPriceSeconds);
                           if (StarEffect) StarEffect->gameObject()->SetActive(true);
                       });
}

void ChangeFurnitureView::OnThanks(engine::GameObject*) {
    UIManager::CloseWindow<ChangeFurnitureView>(true);
}

void ChangeFurnitureView::OnGet(engine::GameObject*) {
    // The flag is held from the tap until the video has an outcome, so a second tap meanwhile
    // shows a message and starts no second video. It is released by an unrewarded video, by the
    // second callback, or in Grant.
    if (isClick) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    isClick = true;
    // The popup can be gone by the time the video reports back, so the callbacks hold a Ref and do
    // nothing once it is empty.
    engine::Ref<ChangeFurnitureView> self(this);
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::GetFurniture_levelEnd,
        [self](bool rewarded) {
            if (!self) return;
            if (!rewarded) {
                MessageBox::Create(Common::GetString("10026"));
                self->isClick = false;
                return;
            }
            self->Grant();
        },
        [self] {
            if (self) self->isClick = false;
        },
        nullptr, true);
}

// The order of the steps matters: the progress counts and the sale slot are read before
// AddDecoration, the new slot contents after it.
void ChangeFurnitureView::Grant() {
    UserData& user = UserData::Single();
    const int id = RewardFurnitureId;
    if (!FurnitureTemplate::Tem(id)) {
        // Nothing to own, and the home scene would wait for a reveal that never comes.
        engine::Debug::LogError("ChangeFurnitureView: cannot grant unknown furniture " + std::to_string(id));
        isClick = false;
        return;
    }
    user.SendGetFurniture(std::to_string(id), 2, UserData::Furniture::RESULT);

    // Kept in a local because AddDecoration can change the current floor; the lookup of the
    // refilled slots below needs the floor the piece belongs to.
    const int floorNum = user.GetCurrentFloorNum();
    DressSceneController::CurrentIntoFloorNum = floorNum;
    const RoomInfo* room = user.GetCurrentRoomInfo();
    // Counted before the grant, so that the reveal can start from the old progress: with 4 of 10
    // pieces owned this stores 4 and 10, although the player owns 5 afterwards.
    DressSceneController::LastProgressCount = room ? static_cast<int>(room->OwnFurnitureIdList.size()) : 0;
    DressSceneController::MaxProgressCount = room ? static_cast<int>(room->AllFurnitureIdList.size()) : 0;

    PlayerDecorationInfo& home = user.GetDecorationInfo();
    // With room_upgrade at 2 the sale slots belong to the decoration info as a whole, otherwise to
    // each room. The index here and the list below must come from the same source, or the index
    // would point into the wrong list.
    const bool sharedSlots = UserData::room_upgrade == 2;
    if (sharedSlots)
        DressSceneController::SaleIndex = home.GetChangeShowFurnitureIndex_AB(id);
    else
        DressSceneController::SaleIndex = room ? room->GetChangeShowFurnitureIndex(id) : -1;

    // Stays 0 when the piece brings no outfit with it; the outfit report below is sent only for
    // another value.
    int skinId = 0;
    DressSceneController::UnlockNext = user.AddDecoration(id, skinId);
    // The slots as the grant refilled them; the floor is looked up again, as a completed floor moves the
    // current floor on.
    DressSceneController::BuyList.clear();
    if (sharedSlots) {
        DressSceneController::BuyList.assign(home.CurrentSaleFurnitureInfoList.begin(),
                                             home.CurrentSaleFurnitureInfoList.end());
    } else if (const RoomInfo* granted = home.RoomInfoList.Find(std::to_string(floorNum))) {
        DressSceneController::BuyList.assign(granted->CurrentSaleFurnitureInfoList.begin(),
                                             granted->CurrentSaleFurnitureInfoList.end());
    }
    if (skinId != 0) user.SendGetSkin(std::to_string(skinId), 3, UserData::SkinSource::FURNITURE);

    // The hand-off is kept in static fields because it has to outlive this popup and its scene.
    DressSceneController::FurnitureId = id;
    DressSceneController::SkinId = skinId;
    isClick = false;
    MiniFramework::API::LoadScene(MiniFramework::API::Scene::DRESSSCENE);
    DressSceneController::IsFromGameScene = true;
}
