/*
 * Keeps the product catalogue and carries purchase results from the native side to the waiting
 * callbacks. Init creates one lasting instance and fills the catalogue from the bundled list; a
 * later sync message overlays it with the refreshed list. Purchase messages and receipt
 * verifications both end in OnPurchaseResult, which calls the callback and records owned
 * non-consumables. The product is not passed along but read from curSkuId, so that has to be set
 * before a result is handled.
 */
#include "services/IapManager.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/FileHelper.h"
#include "base/PlistReader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/ZRNative.h"
#include "services/AdjustEventHelper.h"

using engine::Debug;
using Json = nlohmann::ordered_json;

namespace {

// Fields of a native message; empty fields are kept, so "a##@####@##" has three.
std::vector<std::string> SplitFields(const std::string& text, std::string_view separator) {
    // Traced with "##@##" on the example above: "a" is cut at 1 and start becomes 6, an empty
    // field is cut at 6 and start becomes 11, the text's length. The last search fails, and substr
    // at that length gives the third, empty field. Text without a separator comes back as a single
    // field.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// Accepts a number only if it fills the whole text. "12" gives 12, while "12x", " 12", "+12", an
// empty text and a value too large for int give nothing.
std::optional<int> ParseDecimal(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// The text of a property-list value: strings as they are, numbers and booleans as written.
std::optional<std::string> TextOf(const Json& dict, const char* key) {
    // A number 6 becomes "6" and true becomes "true". A missing key gives nothing, and so does a
    // null, an array or a nested object, so callers treat them alike.
    auto found = dict.find(key);
    if (found == dict.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number() || found->is_boolean()) return found->dump();
    return std::nullopt;
}

// An unknown or missing type counts as non-consumable, which means that a successful purchase of
// it is recorded as owned.
IapManager::SkuType TypeOf(const std::string& productType) {
    if (productType == "1") return IapManager::SkuType::Consumable;
    if (productType == "3") return IapManager::SkuType::Subscription;
    return IapManager::SkuType::NonConsumable;
}

std::optional<IapManager::IapResult> ResultOf(int value) {
    using R = IapManager::IapResult;
    // Compares with the known values instead of casting, so that a number the enum does not name
    // is noticed by the caller.
    for (R known : {R::Success, R::RepeatedPurchase, R::IOSSandboxSuccess, R::UserCancelled,
                    R::InvalidReceipt, R::InvalidSku, R::Other})
        if (static_cast<int>(known) == value) return known;
    return std::nullopt;
}

constexpr std::string_view kFullwidthYen = "\xEF\xBF\xA5";  // U+FFE5

}  // namespace

void IapManager::Init(SDKType sdkType) {
    // Only the first call creates the object and takes the SDK type; later calls keep both.
    if (!instance) {
        employedSdkType = sdkType;
        engine::GameObject* go = engine::GameObject::New(ObjectName);
        engine::Object::DontDestroyOnLoad(go);
        instance = go->AddComponent<IapManager>();
        Debug::Log("IapManager Init - Instance Creation Finished.");
    }
    // Runs on each call, so another Init rebuilds the catalogue from the bundled list and drops
    // refreshed prices until the next sync.
    SyncIapInfo();
    Debug::Log("IapManager Init - All Finished.");
}

void IapManager::Awake() {
    // The component may wake before Init has stored it, so it enters itself; an instance already
    // set stays.
    if (!instance) instance = this;
    // The refreshed list has the same file name as the bundled one but lies in the caches folder.
    remoteIapFile = ARDEO::ZRNative::Instance().GetCachesFolderPath("") + localIapFile;
    RegisterMessage(MessageName, [this](const std::string& param) { Iap_Native_Callback(param); });
}

void IapManager::SyncIapInfo() {
    ReadLocalIapInfo();
}

void IapManager::ReadLocalIapInfo() {
    // Cleared before reading, so a failed read leaves an empty catalogue, unlike a failed refresh.
    skuInfoDict.clear();
    std::optional<std::vector<Json>> products = FileHelper::ReadStreamingAssetsPlistArray(localIapFile);
    if (!products) return;  // logged by the reader
    for (const Json& product : *products) {
        std::optional<std::string> id = product.is_object() ? TextOf(product, "productID") : std::nullopt;
        if (!id || id->empty()) {
            Debug::LogError("A product of " + std::string(localIapFile) + " has no productID; it is skipped");
            continue;
        }
        if (skuInfoDict.count(*id)) {
            Debug::LogError("The product " + *id + " is listed twice in " + localIapFile +
                            "; the first entry is kept");
            continue;
        }
        std::optional<std::string> type = TextOf(product, "productType");
        std::optional<std::string> price = TextOf(product, "productPrice");
        // A product with missing details is still listed: an absent type becomes non-consumable
        // and an absent price an empty text.
        if (!type || !price)
            Debug::LogWarning("The product " + *id + " lacks its productType or productPrice");
        SkuInfo info;
        info.identifier = *id;
        info.valid = true;
        info.skuType = TypeOf(type.value_or(""));
        info.fullPrice = price.value_or("");
        // The list has no currency field at this stage, so it is derived from the first character
        // of the price: the fullwidth yen sign gives CNY, and any other start, an empty price
        // included, gives USD.
        info.currency = info.fullPrice.starts_with(kFullwidthYen) ? "CNY" : "USD";
        // Cuts off the currency sign: "$4.99" gives "4.99". The rest is taken from the first digit
        // to the end, and without a digit numericPrice keeps its default.
        size_t digit = info.fullPrice.find_first_of("0123456789");
        if (digit != std::string::npos) info.numericPrice = info.fullPrice.substr(digit);
        skuInfoDict.emplace(*id, std::move(info));
    }
}

void IapManager::ReadRemoteIapInfo() {
    std::error_code ec;
    // The error code form does not throw; a path that cannot be examined is handled like a missing
    // file.
    if (remoteIapFile.empty() || !std::filesystem::is_regular_file(remoteIapFile, ec)) {
        Debug::LogError("Native Side Failed to Sync Iap Info from Server.");
        return;
    }
    Debug::Log("IapManager Read Remote Iap Info");
    // Parsed before anything is cleared: a damaged copy leaves the catalogue as it was.
    // Read as bytes: the native side may write the list in binary form.
    std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadFileAllBytes(remoteIapFile);
    std::optional<Json> root = bytes ? PlistReader::Parse(*bytes, remoteIapFile) : std::nullopt;
    if (!root || !root->is_array()) {
        Debug::LogError("The refreshed product list " + remoteIapFile + " is not an array of products");
        return;
    }
    // Products are marked invalid first and valid again as they appear below. One that the
    // refreshed list lacks stays in the catalogue with valid false, so its details can still be
    // looked up.
    for (auto& [id, info] : skuInfoDict) info.valid = false;
    for (const Json& product : *root) {
        std::optional<std::string> id = product.is_object() ? TextOf(product, "productID") : std::nullopt;
        if (!id || id->empty()) {
            Debug::LogError("A refreshed product has no productID; it is skipped");
            continue;
        }
        auto found = skuInfoDict.find(*id);
        // A product known only from the refreshed list is added with SkuInfo's default type, since
        // the type is not read here.
        if (found == skuInfoDict.end()) {
            Debug::LogError("SKU Found in Server but not in Local productInfo.plist");
            SkuInfo added;
            added.identifier = *id;
            found = skuInfoDict.emplace(*id, std::move(added)).first;
        }
        SkuInfo& info = found->second;
        info.valid = true;
        // Price and currency are replaced even when absent, so no old price stays beside a new
        // currency. Name and description, by contrast, change only when the list has them.
        info.numericPrice = TextOf(product, "productPriceNumber").value_or("");
        info.currency = TextOf(product, "productCurrencyCode").value_or("");
        info.fullPrice = TextOf(product, "productPrice").value_or("");
        Debug::Log("Remote SKU Info : " + *id + ", Price : " + info.numericPrice +
                   ", Currency : " + info.currency);
        if (auto name = TextOf(product, "productName")) info.name = *name;
        if (auto description = TextOf(product, "productDescription")) info.description = *description;
    }
}

// The result points into the catalogue, or is null for an unknown product. Do not keep it across
// Init, which clears the entries.
const IapManager::SkuInfo* IapManager::GetSkuInfo(const std::string& sku) {
    auto found = skuInfoDict.find(sku);
    if (found != skuInfoDict.end()) return &found->second;
    Debug::LogError("Sku " + sku + "is Not Found! Please Check Your productInfo.plist file!");
    return nullptr;
}

void IapManager::InAppPurchase(const std::string& sku) {
    // Tells OnPurchaseResult to answer the purchase callback; InAppRestore switches it to the
    // restore callback.
    restoreAction = false;
}

void IapManager::InAppRestore() {
    restoreAction = true;
}

bool IapManager::IsSkuPuchased(const std::string& sku) const {
    // True only for products that OnPurchaseResult recorded, which are non-consumables; a
    // consumable reads as not purchased.
    return engine::PlayerPrefs::GetInt(iapKeyPrefix + sku, 0) == 1;
}

// Takes a message of action, result and product id, cut by SplitFields. Each part is checked
// before it is used, and a malformed message is logged and dropped before it can change curSkuId
// or call a callback.
void IapManager::Iap_Native_Callback(const std::string& param) {
    std::vector<std::string> fields = SplitFields(param, IAP_ACTION_MESSAGE_SEPARATOR);
    if (fields.size() < 2) {
        Debug::LogWarning("A purchase message needs at least an action and a result; ignored: " + param);
        return;
    }
    Debug::Log("IAP_NATIVE_CALLBACK : PARAM : " + param);
    std::optional<int> action = ParseDecimal(fields[0]);
    if (!action) {
        Debug::LogWarning("The action of a purchase message is not a number; ignored: " + param);
        return;
    }
    // The cast may give a value the enum does not name; the default case drops such a message. A
    // finished sync needs no product, so it is handled before the third field is demanded.
    switch (static_cast<IapCallbackAction>(*action)) {
        case IapCallbackAction::SyncFinished:
            ReadRemoteIapInfo();
            return;
        case IapCallbackAction::RestoreFinished:
        case IapCallbackAction::PurchaseFinished:
            break;
        default:
            return;
    }
    // A catalogue sync may come with action and result alone; a result always names its product.
    if (fields.size() < 3) {
        Debug::LogWarning("A purchase result needs action, result and product id; ignored: " + param);
        return;
    }
    std::optional<int> result = ParseDecimal(fields[1]);
    if (!result) {
        Debug::LogWarning("The result of a purchase message is not a number; ignored: " + param);
        return;
    }
    // Must be set before OnPurchaseResult, which hands this id to the callback and looks up the
    // product by it.
    curSkuId = fields[2];
    if (static_cast<IapCallbackAction>(*action) == IapCallbackAction::RestoreFinished) return;
    // Every result reaches the waiting callback, failures included, so that no purchase hangs.
    std::optional<IapResult> known = ResultOf(*result);
    if (!known)
        Debug::LogWarning("Unknown purchase result " + fields[1] + " for " + curSkuId + "; taken as Other");
    OnPurchaseResult(known.value_or(IapResult::Other));
}

void IapManager::OnPurchaseResult(IapResult result) {
    // Taken out before the call, so that a callback may wait for the next purchase.
    if (!restoreAction) {
        if (purchaseFinishDelegate) {
            PurchaseFinishDelegate callback = std::move(purchaseFinishDelegate);
            // A moved-from delegate is not certain to be empty, so it is cleared explicitly. This
            // must precede the call, or it would wipe out a delegate that the callback has just
            // set.
            purchaseFinishDelegate = nullptr;
            callback(curSkuId, result);
        }
    } else if (restoreFinishDelegate) {
        // Unlike the purchase callback this one stays registered, so it can answer several
        // restored products. The call uses a copy, so the callback may replace the member while it
        // runs.
        PurchaseFinishDelegate callback = restoreFinishDelegate;
        callback(curSkuId, result);
    }
    // Other results end here, after the callback has heard them, and leave no ownership record.
    if (result != IapResult::Success && result != IapResult::RepeatedPurchase) return;
    auto found = skuInfoDict.find(curSkuId);
    // Consumables and subscriptions are not recorded as owned for good, and a product outside the
    // catalogue has no type to judge by.
    if (found == skuInfoDict.end() || found->second.skuType != SkuType::NonConsumable) return;
    Debug::Log("Record Non-Consumable Purchase Status.");
    engine::PlayerPrefs::SetInt(iapKeyPrefix + curSkuId, 1);
}

void IapManager::OnAdjustReceiptVerificationResult(const ReceiptVerificationInfo& verificationInfo) {
    StartCoroutine(HandleVerification(verificationInfo));
}

// Takes the information by value: the coroutine goes on after its caller has returned, when a
// reference could already be dangling.
engine::Routine IapManager::HandleVerification(ReceiptVerificationInfo verificationInfo) {
    // Puts the work off to a later frame, so the purchase callback does not run inside the
    // verification call.
    co_await engine::NextFrame{};
    std::string state =
        verificationInfo.state ? std::to_string(static_cast<int>(*verificationInfo.state)) : "none";
    Debug::Log("Receipt verification: " + verificationInfo.message + ", status code " +
               std::to_string(verificationInfo.statusCode) + ", state " + state);
    if (!verificationInfo.state) co_return;
    switch (*verificationInfo.state) {
        case VerificationState::Passed: {
            Debug::Log("Adjust Receipt Validataion Success.");
            OnPurchaseResult(IapResult::Success);
            double revenue = 0.0;
            if (const SkuInfo* info = GetSkuInfo(curSkuId)) {
                const std::string& price = info->numericPrice;
                auto [ptr, ec] = std::from_chars(price.data(), price.data() + price.size(), revenue);
                // An empty or unreadable price counts as 0, and the event is still sent. "4.99"
                // gives 4.99.
                if (ec != std::errc{}) revenue = 0.0;
                // Sent only for a product in the catalogue, because the currency comes from its
                // entry.
                AdjustEventHelper::TrackPurchaseEvent(revenue, info->currency, curTransactionId);
            }
            break;
        }
        case VerificationState::Failed:
            Debug::Log("Adjust Receipt Validation Failed. Invalid Receipt.");
            OnPurchaseResult(IapResult::InvalidReceipt);
            break;
        // Neither state says that the receipt is bad, so the callback gets Other and not
        // InvalidReceipt.
        case VerificationState::NotEstablished:
        case VerificationState::NotVerified:
            Debug::Log("Adjust Receipt Validation Failed. Unknown or Not Verified");
            OnPurchaseResult(IapResult::Other);
            break;
    }
}

// Returns the shared state to its defaults, so that a new run neither calls an old callback nor
// sees old products. The instance reference is dropped, which lets the next Init create a new
// object.
void IapManager::ResetStatics() {
    purchaseFinishDelegate = nullptr;
    restoreFinishDelegate = nullptr;
    instance.Reset();
    employedSdkType = SDKType::Adjust;
    skuInfoDict.clear();
    curSkuId.clear();
    curTransactionId.clear();
    restoreAction = false;
    remoteIapFile.clear();
}
