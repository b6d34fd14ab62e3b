#include "services/IapManager.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

const IapManager::SkuInfo* IapManager::GetSkuInfo(const std::string& sku) {
    auto found = skuInfoDict.find(sku);
    if (found != skuInfoDict.end()) return &found->second;
    engine::Debug::LogError("Sku " + sku + "is Not Found! Please Check Your productInfo.plist file!");
    return nullptr;
}

void IapManager::InAppPurchase(const std::string& sku) {
    restoreAction = false;
}

void IapManager::InAppRestore() {
    restoreAction = true;
}

bool IapManager::IsSkuPuchased(const std::string& sku) const {
    return engine::PlayerPrefs::GetInt(iapKeyPrefix + sku, 0) == 1;
}
