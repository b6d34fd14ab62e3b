// Outfits of the character, the wardrobe's badges, and the old per-part dress state with its skin keys.
#include <string>

#include "data/NewPlayerDressInfo.h"
#include "data/PlayerDressInfo.h"
#include "data/UserData.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/ItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// Followed by the outfit number, as in "NewSkin17"; a value of 0 means the outfit still counts as
// new.
constexpr const char* kNewSkin = "NewSkin";
constexpr int kSoldForCoins = 1;
constexpr int kBundleGift = 4;
// Items of the character itself; the other dress types are home objects named by their part.
constexpr int kCharacterItem = 1;

// An outfit the table lacks would leave the character without textures.
bool IsOutfit(int index, const char* what) {
    if (DressUpItemTemplate::Tem(index)) return true;
    Debug::LogError(std::string(what) + ": there is no outfit " + std::to_string(index));
    return false;
}
}  // namespace

// A skin counts as present when its key, such as "skin3", holds any text. ActiveUseSkin passes
// over those numbers.
bool UserData::CheckSkin(int key) const {
    return !PlayerPrefs::GetString("skin" + std::to_string(key)).empty();
}

// Adds, equips and saves in one step. The table check comes first, so an unknown outfit changes
// nothing.
void UserData::NewUnlock(int index) {
    if (!IsOutfit(index, "NewUnlock")) return;
    NewDressInfo->AddBoughtDress(index);
    NewDressInfo->SetEquipDressIndex(index);
    SaveNewDressInfo();
}

// Does not save: the caller follows up with SaveNewDressInfo, as GetGiftPackageItem does once
// after its loop.
void UserData::AddBoughtDress(int index) {
    if (IsOutfit(index, "AddBoughtDress")) NewDressInfo->AddBoughtDress(index);
}

// Checks that the outfit exists, not that the player owns it, and leaves saving to the caller.
void UserData::SetEquipDressIndex(int index) {
    if (IsOutfit(index, "SetEquipDressIndex")) NewDressInfo->SetEquipDressIndex(index);
}

bool UserData::NewCheckIsOwn(int index) const {
    return NewDressInfo->CheckDressIsOwn(index);
}

bool UserData::NewCheckIsEquip(int index) const {
    return NewDressInfo->EquipDressIndex == index;
}

int UserData::GetNewEquipDressIndex() const {
    return NewDressInfo->EquipDressIndex;
}

// Lights the badge when some outfit sold for coins is not owned and affordable now.
bool UserData::CheckDressRedPoint() const {
    int coins = Gold();
    for (const auto& [key, row] : DressUpItemTemplate::Dic()) {
        int index = 0;
        // The table is keyed by text, and a key that is not a number cannot be an outfit index.
        if (!engine::NumberText::TryParseInt(key, index)) continue;
        if (NewCheckIsOwn(index) || row.BuyType != kSoldForCoins) continue;
        // A price equal to the balance counts as affordable.
        if (row.productPrice <= coins) return true;
    }
    return false;
}

// Looks only at owned outfits that came with a bundle; one not yet marked under its kNewSkin key
// is enough.
bool UserData::CheckDressNew() const {
    for (int index : NewDressInfo->BoughtDressList) {
        const DressUpItemTemplate* row = DressUpItemTemplate::Tem(index);
        if (!row) {
            Debug::LogWarning("The player owns outfit " + std::to_string(index) + ", which the table lacks");
            continue;
        }
        if (row->BuyType == kBundleGift && PlayerPrefs::GetInt(kNewSkin + std::to_string(index)) == 0)
            return true;
    }
    return false;
}

// Works on the old per-part state: notes the part to show, then owns, equips and saves the item.
void UserData::UnLock(const ItemTemplate& it) {
    AddChangeDressToShow(it);
    DressInfo->AddBoughtDress(it.key);
    DressInfo->AddEquipDress(it.key);
    SaveDressInfo();
}

// Reduces a character item to one of three names: "hair" stays, the pair "shoel,shoer" becomes
// "shoe", and everything else becomes "role". Home objects keep their part name.
void UserData::AddChangeDressToShow(const ItemTemplate& it) {
    std::string part = it.ContainsParts;
    if (it.DressType == kCharacterItem) {
        if (part == "hair")
            part = "hair";
        else if (part == "shoel,shoer")
            part = "shoe";
        else
            part = "role";
    }
    // A plain mark, so unlocking the same part twice leaves one entry.
    UnlockDress[part] = 1;
}

// Unlike UnLock, this neither equips the item nor calls SaveDressInfo.
void UserData::AddBoughtDress(const std::string& configName) {
    DressInfo->AddBoughtDress(configName);
}

void UserData::AddBoughtDress(DressType type, int index) {
    DressInfo->AddBoughtDress(type, index);
}

void UserData::AddEquipDress(const std::string& configName) {
    DressInfo->AddEquipDress(configName);
}

void UserData::AddEquipDress(DressType type, int index) {
    DressInfo->AddEquipDress(type, index);
}

int UserData::GetEquipDressIndex(DressType type) const {
    return DressInfo->GetEquipIndex(type);
}

int UserData::GetEquipDressIndex(const std::string& typeName) const {
    return DressInfo->GetEquipIndex(typeName);
}

std::string UserData::GetEquipConfigName(DressType type) const {
    return DressInfo->GetEquipConfigName(type);
}

// Hands out a reference, so a caller that needs a fixed snapshot has to copy it.
const engine::OrderedMap<std::string, int>& UserData::GetEquipDressDic() const {
    return DressInfo->GetEquipDressDic();
}

// Asks the old state by item name. Outfits added through NewUnlock are kept by number in
// NewDressInfo and need NewCheckIsOwn.
bool UserData::CheckIsOwn(const std::string& name) const {
    return DressInfo->CheckIsOwn(name);
}
