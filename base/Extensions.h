#pragma once
// Small stateless helpers the rest of the library calls on collections, texts, dates and folders.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ContainerCoreMain {

// The lazy sequence of DistinctBy: each pass has its own set of keys seen and reads the source only as
// far as the caller goes.
template <std::ranges::input_range V, class KeySelector>
class DistinctBySequence {
    using Element = std::ranges::range_reference_t<V>;
    using Key = std::decay_t<std::invoke_result_t<KeySelector&, Element>>;

public:
    DistinctBySequence(V source, KeySelector keySelector)
        : source_(std::move(source)), keySelector_(std::move(keySelector)) {}

    class Iterator {
    public:
        using value_type = std::ranges::range_value_t<V>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Element operator*() const { return *current_; }
        Iterator& operator++() {
            ++current_;
            SkipSeen();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.current_ == it.end_; }

    private:
        friend class DistinctBySequence;
        Iterator(DistinctBySequence* owner)
            : owner_(owner),
              current_(std::ranges::begin(owner->source_)),
              end_(std::ranges::end(owner->source_)),
              seen_(std::make_shared<std::unordered_set<Key>>()) {
            SkipSeen();
        }
        void SkipSeen() {
            while (current_ != end_ && !seen_->insert(std::invoke(owner_->keySelector_, *current_)).second)
                ++current_;
        }

        DistinctBySequence* owner_ = nullptr;
        std::ranges::iterator_t<V> current_{};
        std::ranges::sentinel_t<V> end_{};
        std::shared_ptr<std::unordered_set<Key>> seen_;
    };

    // A new pass from the start of the source.
    Iterator begin() { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }

private:
    V source_;
    KeySelector keySelector_;
};

class Extensions {
public:
    // True for an absent collection or one with no element.
    template <class C>
    requires requires(const C& c) { std::ranges::empty(c); }
    static bool IsEmpty(const C* collection) {
        return collection == nullptr || std::ranges::empty(*collection);
    }
    template <class C>
    requires requires(const C& c) { std::ranges::empty(c); }
    static bool IsEmpty(const C& collection) { return std::ranges::empty(collection); }
    template <class C>
    static bool IsEmpty(const std::optional<C>& collection) {
        return !collection || IsEmpty(*collection);
    }
    static bool IsEmpty(std::nullptr_t) { return true; }

    template <class C>
    static bool IsNotEmpty(const C& collection) {
        return !IsEmpty(collection);
    }
    template <class C>
    static bool IsNotEmpty(const C* collection) {
        return !IsEmpty(collection);
    }
    static bool IsNotEmpty(std::nullptr_t) { return false; }

    // Exactly `length` elements from `offset`; nullopt (logged) when that reaches outside the array.
    template <class T>
    static std::optional<std::vector<T>> SubArray(std::span<const T> array, int32_t offset, int32_t length) {
        if (offset < 0 || length < 0 || static_cast<size_t>(offset) > array.size() ||
            static_cast<size_t>(length) > array.size() - static_cast<size_t>(offset)) {
            LogRangeError("SubArray", offset, length, array.size());
            return std::nullopt;
        }
        return std::vector<T>(array.begin() + offset, array.begin() + offset + length);
    }
    template <class T>
    static std::optional<std::vector<T>> SubArray(const std::vector<T>& array, int32_t offset,
                                                  int32_t length) {
        return SubArray(std::span<const T>(array), offset, length);
    }

    // The source's elements whose key was not met earlier in the same pass, in source order. An lvalue
    // source is referred to, not copied: it must outlive the sequence.
    template <std::ranges::viewable_range R, class KeySelector>
    static auto DistinctBy(R&& source, KeySelector keySelector) {
        return DistinctBySequence<std::views::all_t<R>, KeySelector>(std::views::all(std::forward<R>(source)),
                                                                     std::move(keySelector));
    }

    // One number per piece of the text split at every delimiter (empty pieces included). Nullopt (logged)
    // when any piece is not a number or the delimiter text is empty. ToIntArray logs each piece.
    static std::optional<std::vector<int32_t>> ToIntArray(std::string_view text, char delimiter);
    static std::optional<std::vector<int32_t>> ToIntArray(std::string_view text, std::string_view delimiter);
    static std::optional<std::vector<float>> ToFloatArray(std::string_view text, char delimiter);
    static std::optional<std::vector<float>> ToFloatArray(std::string_view text, std::string_view delimiter);

    // yyyyMMddHHmmss with the year unpadded (20240305070809); the date-time is taken as it is.
    static std::string GetArdeoDateString(std::chrono::local_seconds dateTime);

    // Deletes the folder and everything in it; links inside are removed, never followed. False (logged)
    // on the first failure; what was deleted stays deleted.
    static bool DeleteDirectory(const std::string& path);
    // Moves every file of the source tree to the same place under the target (replacing files of the same
    // name, keeping the target's others), then deletes the source. Either slash may separate steps.
    // Refused (false, logged, nothing touched) when the target is the source or lies inside it.
    static bool MoveDirectory(const std::string& source, const std::string& target);

    // True when the value is positive and a multiple of 4: despite the name, 8 and 12 pass too.
    static bool IsPowerOfFour(int32_t value) { return value > 0 && value % 4 == 0; }

private:
    static void LogRangeError(const char* operation, int32_t offset, int32_t length, size_t size);
};

}  // namespace ContainerCoreMain
