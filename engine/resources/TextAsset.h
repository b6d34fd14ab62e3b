#pragma once
// A text or binary file among the built-in resources (.txt .json .bytes .csv .xml .plist .md).
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class TextAsset {
public:
    TextAsset(std::string name, std::string bytes);

    const std::string& Name() const { return name_; }
    // The content as text, without a leading UTF-8 byte order mark.
    const std::string& Text() const { return text_; }
    // The content as it is in the file.
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()};
    }

private:
    std::string name_;
    std::string bytes_;
    std::string text_;
};

}  // namespace engine
