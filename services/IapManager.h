#pragma once
// The program's side of store purchases: the product catalogue, the callback waiting for the result of
// a purchase or a restore, and the purchase marks of non-consumable products ("iap_" + product id). The
// store dialogue is the native side's; InAppPurchase and InAppRestore only choose how the next results
// are handed on. One manager lives on the persistent object "__IAP_MANAGER__".
#include <functional>
#include <map>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class IapManager : public engine::MonoBehaviour {
public:
    enum class SkuType { Consumable = 100, NonConsumable = 200, Subscription = 300 };
    enum class IapResult {
        Success = 0,
        RepeatedPurchase = 1,
        IOSSandboxSuccess = 2,
        UserCancelled = 100,
        InvalidReceipt = 200,
        InvalidSku = 300,
        Other = 400,
    };

    // One catalogue entry.
    struct SkuInfo {
        std::string identifier;
        bool valid = false;
        SkuType skuType = SkuType{0};
        std::string numericPrice;  // such as "6.00"
        std::string currency;
        std::string fullPrice;  // the display price
        std::string name;
        std::string description;
    };

    using PurchaseFinishDelegate = std::function<void(const std::string& sku, IapResult result)>;

    // Waits for the next purchase result; cleared once called.
    static inline PurchaseFinishDelegate purchaseFinishDelegate;
    // Answers every result reported while restoring, until replaced.
    static inline PurchaseFinishDelegate restoreFinishDelegate;
    static inline engine::Ref<IapManager> instance;
    // Product id to its entry.
    static inline std::map<std::string, SkuInfo> skuInfoDict;
    static inline bool restoreAction = false;
    static constexpr const char* iapKeyPrefix = "iap_";

    // Null (logged) for a product the catalogue lacks.
    static const SkuInfo* GetSkuInfo(const std::string& sku);

    void InAppPurchase(const std::string& sku);
    void InAppRestore();
    bool IsSkuPuchased(const std::string& sku) const;
};
