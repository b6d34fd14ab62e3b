// The offline tracking log's stored form: bodies joined by "+++" under one preference key, taken in
// at start and capped at SaveMaxNum.
#include <string>

#include "FuzzSupport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/YKBrokenNetworkLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::PlayerPrefs::UseMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string stored(fuzz::Text(data, size));
    for (const std::string& body : YKBrokenNetworkLog::Split(stored))
        if (body.empty()) __builtin_trap();
    YKBrokenNetworkLog::ResetStatics();
    engine::PlayerPrefs::SetString(YKBrokenNetworkLog::YKKeyName, stored);
    YKBrokenNetworkLog::AddNewLog("{\"event\":\"fuzz\"}");
    YKBrokenNetworkLog::Load();
    if (YKBrokenNetworkLog::jsonList.size() > YKBrokenNetworkLog::SaveMaxNum) __builtin_trap();
    YKBrokenNetworkLog::Save();
    YKBrokenNetworkLog::ResetStatics();
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
