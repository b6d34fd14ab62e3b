#pragma once
// One key of a table lookup. Table keys are texts; a number stands for its decimal text, so 1001 and
// "1001" find the same row.
#include <concepts>
#include <string>
#include <string_view>

class TableKey {
public:
    TableKey(std::string_view text) : text_(text) {}
    TableKey(const std::string& text) : text_(text) {}
    // A null text reads as the empty text, as joining it would.
    TableKey(const char* text) : text_(text ? text : "") {}
    // Characters and bools are not numbers here: 'a' or true as a key is a caller's mistake.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TableKey(T number)
        : text_(std::to_string(number)) {}

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// What Tem and Lis take as keys: texts and whole numbers.
template <class T>
concept TableKeyLike = std::convertible_to<const T&, TableKey>;
