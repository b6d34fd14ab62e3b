/*
 * Hands the component classes of the game's screens to the engine's ComponentRegistry in one call.
 * The list is written out by hand: each line names one class as a template argument, and that
 * class's header is included above so that its definition is known here. No object is created and
 * no state is kept in this code. A new screen component needs both its include and its own line in
 * the list.
 */
#include "screens/ScreensComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "screens/AnimatorImage.h"
#include "screens/BranchItem.h"
#include "screens/BranchTipView.h"
#include "screens/BranchView.h"
#include "screens/ButtonSoundEffect.h"
#include "screens/ChangeFurnitureView.h"
#include "screens/ChangeSkinBranchView.h"
#include "screens/ChangeSkinView.h"
#include "screens/CoinNotEnoughView.h"
#include "screens/DecorationChange.h"
#include "screens/DecorationChangeSkinView.h"
#include "screens/DecorationItem.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/Furniture.h"
#include "screens/GameOverView.h"
#include "screens/GiftTipTestView.h"
#include "screens/GiftTipView.h"
#include "screens/GoldView.h"
#include "screens/GuidView.h"
#include "screens/HomeView.h"
#include "screens/LevelItem.h"
#include "screens/LevelView.h"
#include "screens/NewDressUpItem.h"
#include "screens/NewDressUpView.h"
#include "screens/RelifeView.h"
#include "screens/RemunerationView.h"
#include "screens/ResultBView.h"
#include "screens/ResultBranchView.h"
#include "screens/RigAttachmentChange.h"
#include "screens/RigAttachmentChange2.h"
#include "screens/RoleDressChange.h"
#include "screens/Room.h"
#include "screens/ShopView.h"
#include "screens/SigninView.h"
#include "screens/StaminaTipView.h"
#include "screens/Widget/Effect.h"

void RegisterScreensComponents() {
    using engine::ComponentRegistry;
    // Register is given nothing but the type, with no name string beside it. The classes
    // themselves carry an ENGINE_COMPONENT line with their own name, as ShopView and Room do.
    ComponentRegistry::Register<GoldView>();
    ComponentRegistry::Register<ButtonSoundEffect>();
    ComponentRegistry::Register<GuidView>();
    ComponentRegistry::Register<ShopView>();
    ComponentRegistry::Register<StaminaTipView>();
    ComponentRegistry::Register<CoinNotEnoughView>();
    ComponentRegistry::Register<GiftTipView>();
    ComponentRegistry::Register<GiftTipTestView>();
    // The calendar's day cells have no line of their own: SigninView makes them with
    // Widget::SignItem::Create and owns them through unique_ptr.
    ComponentRegistry::Register<SigninView>();
    ComponentRegistry::Register<GameOverView>();
    ComponentRegistry::Register<RelifeView>();
    ComponentRegistry::Register<RemunerationView>();
    ComponentRegistry::Register<ResultBView>();
    ComponentRegistry::Register<ResultBranchView>();
    // Needs its namespace, unlike the other entries. It counts its lifetime down frame by frame
    // and then destroys its own game object.
    ComponentRegistry::Register<Widget::Effect>();
    ComponentRegistry::Register<HomeView>();
    ComponentRegistry::Register<LevelView>();
    ComponentRegistry::Register<LevelItem>();
    ComponentRegistry::Register<NewDressUpView>();
    ComponentRegistry::Register<NewDressUpItem>();
    ComponentRegistry::Register<BranchView>();
    ComponentRegistry::Register<BranchItem>();
    ComponentRegistry::Register<BranchTipView>();
    ComponentRegistry::Register<DressSceneController>();
    ComponentRegistry::Register<DecorationView>();
    ComponentRegistry::Register<DecorationItem>();
    // Room gathers these pieces by type from its children, so the two classes work as a pair.
    ComponentRegistry::Register<Furniture>();
    ComponentRegistry::Register<Room>();
    ComponentRegistry::Register<DecorationChange>();
    ComponentRegistry::Register<RoleDressChange>();
    ComponentRegistry::Register<ChangeFurnitureView>();
    ComponentRegistry::Register<DecorationChangeSkinView>();
    ComponentRegistry::Register<AnimatorImage>();
    ComponentRegistry::Register<ChangeSkinView>();
    ComponentRegistry::Register<ChangeSkinBranchView>();
    // This and the next entry are two separate classes despite the close names, so each needs its
    // own line.
    ComponentRegistry::Register<RigAttachmentChange2>();
    ComponentRegistry::Register<RigAttachmentChange>();
}
