/*
 * Splits a loaded file into raw bytes and text once, so later reads only hand out references.
 */
#include "engine/resources/TextAsset.h"

namespace engine {

TextAsset::TextAsset(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {
    bool bom = bytes_.size() >= 3 && bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0;
    text_ = bom ? bytes_.substr(3) : bytes_;
}

}  // namespace engine
