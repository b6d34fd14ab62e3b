#include "data/NCUtils.h"

#include "data/Common.h"
#include "native/ZRNative.h"

void NCUtils::ShareMore(const std::string& text, const std::string& url, const std::string& imagePath) {
    ARDEO::ZRNative::Instance().SharePhoto(imagePath, text + "\n" + Common::AppStoreLink(), "");
}
