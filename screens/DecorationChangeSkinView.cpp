/*
 * Presents an outfit row that arrives in the arguments and passes control back to the home scene
 * when its button is tapped. Awake finds the picture, binds the button and starts the sound, the
 * report and the turning glow. Init then puts the row's icon into the picture. OnChange closes
 * this window and the furnishing screen before it asks DressSceneController for the next floor.
 */
#include "screens/DecorationChangeSkinView.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/world/Sprite.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/OutfitReward.h"


void DecorationChangeSkinView::Awake() {
    MiniFramework::API::HideNewCrossHop();
    // A missing child is logged and skipped, so the rest of the screen still comes up; Init checks
    // itemImg again for that reason.
    if (engine::Transform* item = transform()->Find("item"))
        itemImg = item->gameObject()->GetComponent<engine::Image>();
    else
        engine::Debug::LogError("DecorationChangeSkinView: no child item");
    if (engine::Transform* change = transform()->Find("btns/Change"))
        EventHandle::RegistEvent<EventHandle::Click>(change,
                                                     [this](engine::GameObject* go) { OnChange(go); });
    else
        engine::Debug::LogError("DecorationChangeSkinView: no child btns/Change");
    Common::PlaySoundEffect(kShowSound);
    UserData::Single().SendNewOutfifYK(UserData::NewOutfif::Show);
    outfitreward::SpinGlow(transform()->Find("goldBg"), kGoldTurnSeconds);
}

void DecorationChangeSkinView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    // Without a row there is no icon to show. Init stops here, but the button bound in Awake still
    // works, so the player can move on.
    it = outfitreward::RowOf(args);
    if (!it) {
        engine::Debug::LogError("DecorationChangeSkinView: opened without an outfit row");
        return;
    }
    auto sprite = Utils::GetSprite(it->Icon);
    if (!sprite) engine::Debug::LogError("DecorationChangeSkinView: no icon UI/Texture/" + it->Icon);
    if (!itemImg) return;
    itemImg->sprite = sprite;
    // Without its picture the image would be a blank white square.
    itemImg->SetEnabled(sprite != nullptr);
}

void DecorationChangeSkinView::OnChange(engine::GameObject*) {
    // Both windows go before the house moves on. The steps after this use only statics and the
    // scene controller, no member of this view.
    UIManager::CloseWindow<DecorationChangeSkinView>(true);
    UIManager::CloseWindow<DecorationView>(true);
    // Set before NextLocked so that taps guarded by this flag, such as those on sale buttons, are
    // refused while the next floor opens.
    DressSceneController::IsShowingEffect = true;
    if (DressSceneController* home = DressSceneController::Instanse())
        home->NextLocked();
    else
        engine::Debug::LogError("DecorationChangeSkinView: no home scene to open the next floor");
}
