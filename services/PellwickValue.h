#pragma once
// One value of a tracking event, kept as the text the event body carries: integers and enum values in
// decimal, fractional numbers in their shortest exact form, texts as given, none as empty text.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/data/NumberText.h"

class PellwickValue {
public:
    PellwickValue() = default;
    PellwickValue(std::nullptr_t) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) PellwickValue(T value) : text_(engine::NumberText::ToString(value)) {}
    template <class E>
    requires std::is_enum_v<E> PellwickValue(E value) : PellwickValue(static_cast<int>(value)) {}
    PellwickValue(double value) : text_(engine::NumberText::ToString(value)) {}
    PellwickValue(float value) : text_(engine::NumberText::ToString(value)) {}
    PellwickValue(bool value) : text_(value ? "True" : "False") {}
    PellwickValue(std::string text) : text_(std::move(text)) {}
    PellwickValue(const char* text) : text_(text ? text : "") {}
    PellwickValue(std::string_view text) : text_(text) {}

    const std::string& Text() const { return text_; }
    friend bool operator==(const PellwickValue& a, const PellwickValue& b) { return a.text_ == b.text_; }

private:
    std::string text_;
};
