#pragma once
// The program's side of store purchases: the product catalogue, the callback waiting for the result of
// a purchase or a restore, and the purchase marks of non-consumable products ("iap_" + product id). The
// store dialogue is the native side's; InAppPurchase and InAppRestore only choose how the next results
// are handed on. One manager lives on the persistent object "__IAP_MANAGER__", where the native side
// sends its results as the message "Iap_Native_Callback".
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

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
    enum class IapCallbackAction { SyncFinished = 12100, PurchaseFinished = 12110, RestoreFinished = 12900 };
    enum class SDKType { Adjust = 1 };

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

    // What the attribution SDK answers about a receipt; no state means it has not decided.
    enum class VerificationState { Passed = 0, Failed = 1, NotEstablished = 2, NotVerified = 3 };
    struct ReceiptVerificationInfo {
        std::string message;
        int statusCode = 0;
        std::optional<VerificationState> state;
    };

    using PurchaseFinishDelegate = std::function<void(const std::string& sku, IapResult result)>;

    static constexpr const char* ObjectName = "__IAP_MANAGER__";
    static constexpr const char* MessageName = "Iap_Native_Callback";
    static constexpr const char* IAP_ACTION_MESSAGE_SEPARATOR = "##@##";
    static constexpr const char* iapKeyPrefix = "iap_";
    static constexpr const char* localIapFile = "store/productInfo.plist";

    // Waits for the next purchase result; cleared once called.
    static inline PurchaseFinishDelegate purchaseFinishDelegate;
    // Answers every result reported while restoring, until replaced.
    static inline PurchaseFinishDelegate restoreFinishDelegate;
    static inline engine::Ref<IapManager> instance;
    static inline SDKType employedSdkType = SDKType::Adjust;
    // Product id to its entry.
    static inline std::map<std::string, SkuInfo> skuInfoDict;
    // Product id of the latest purchase or restore message.
    static inline std::string curSkuId;
    static inline std::string curTransactionId;
    static inline bool restoreAction = false;
    // The copy the native side refreshes from the store, in the persistent data folder; set on Awake.
    static inline std::string remoteIapFile;

    // Creates the persistent manager once and reads the shipped catalogue; later calls only re-read it.
    static void Init(SDKType sdkType);
    static void SyncIapInfo();
    // Replaces the catalogue with the shipped one.
    static void ReadLocalIapInfo();
    // Updates the catalogue from the refreshed copy; a missing copy changes nothing (logged).
    static void ReadRemoteIapInfo();
    // Null (logged) for a product the catalogue lacks.
    static const SkuInfo* GetSkuInfo(const std::string& sku);

    void InAppPurchase(const std::string& sku);
    void InAppRestore();
    bool IsSkuPuchased(const std::string& sku) const;

    // The native side's result: action, result and product id joined by "##@##".
    void Iap_Native_Callback(const std::string& param);
    // Hands the result for curSkuId to the waiting callback and marks a bought non-consumable.
    static void OnPurchaseResult(IapResult result);
    void FinishTransaction() {}
    void OnAdjustReceiptVerificationResult(const ReceiptVerificationInfo& verificationInfo);

    void Awake() override;

    // Tests: back to the state before Init.
    static void ResetStatics();

private:
    engine::Routine HandleVerification(ReceiptVerificationInfo verificationInfo);
};
