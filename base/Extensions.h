#pragma once
// Small stateless helpers the rest of the library calls on collections, texts, dates and folders, scene
// objects and textures.
#include <any>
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
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Material;
class RectTransform;
class Texture2D;
}  // namespace engine

namespace engine {
struct PointerEventData;
}  // namespace engine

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
    // The tag of the press-and-release effect's tweens.
    static constexpr const char* kButtonTweenTag = "common_button_rotate";
    // Shrinks the object a little while pressed (when scaleEffect), springs it back on release and calls
    // back with the release's data once that tween ends, unless another button's tween still runs.
    static void OnUpClick(engine::GameObject* go,
                          std::function<void(engine::GameObject*, engine::PointerEventData&)> callback,
                          bool scaleEffect);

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

    // Scene objects (ExtensionsScene.cpp).

    // Names from the root down joined by "/": "A/B/C" for an object, "/A/B/C" for its transform.
    // "" (logged) for null.
    static std::string GetHierarchyPath(const engine::GameObject* go);
    static std::string GetHierarchyPath(const engine::Transform* transform);
    // The transform at "A/B/C" among the active scene's roots; null when any step does not resolve
    // (a leading "/" never does).
    static engine::Transform* FindByHierarchyPath(const std::string& path);
    // The T on the component's object, added when it has none. Null (logged) for a null component.
    template <class T>
    static T* GetOrAddComponent(engine::Component* component) {
        if (!component) {
            engine::Debug::LogError("Extensions.GetOrAddComponent: the component is null");
            return nullptr;
        }
        engine::GameObject* go = component->gameObject();
        if (T* found = go->GetComponent<T>()) return found;
        return go->AddComponent<T>();
    }
    // From the larger lower corner to the smaller upper corner, unclamped: rectangles apart give a
    // negative width or height.
    static engine::Rect IntersectionWith(const engine::Rect& rect, const engine::Rect& other);
    // Whether all four (or at least one) of the rectangle's corners land on the screen, its left and
    // bottom edges included, its right and top edges excluded. False (logged) for a null argument.
    static bool IsFullyVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera);
    static bool IsVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera);

    // Textures (ExtensionsTexture.cpp). A null source, or sizes and margins that leave no pixel, give
    // a logged error and no texture.

    // A factor of 1 or more answers the source itself (above 1 also logs "Error scale"); a smaller one
    // answers Resize to the truncated scaled size.
    static std::shared_ptr<engine::Texture2D> Scale(
        const std::shared_ptr<engine::Texture2D>& texture, float scale,
        const std::shared_ptr<engine::Material>& material = nullptr);
    // The source drawn to fill a render target of the size (through the material's tint when given),
    // read back into a new applied texture named like the source.
    static std::shared_ptr<engine::Texture2D> Resize(
        const std::shared_ptr<engine::Texture2D>& texture, int32_t width, int32_t height,
        const std::shared_ptr<engine::Material>& material = nullptr);
    // The region's pixels (an unapplied, unnamed ARGB32 texture); a region past the right or top edge
    // repeats the last column or row. The full size must fit the atlas's pixels.
    static std::shared_ptr<engine::Texture2D> CreateTextureFromAtlas(
        const std::shared_ptr<engine::Texture2D>& atlas, const engine::Rect& region, int32_t fullWidth,
        int32_t fullHeight);
    static std::vector<uint8_t> SafeEncodePNG(const std::shared_ptr<engine::Texture2D>& texture);
    // The texture's aspect (height over width when rotated) fitted into the box, scaled, centred.
    static engine::Rect BestFit(const std::shared_ptr<engine::Texture2D>& texture, float width, float height,
                                float scale, bool rotated);
    // One slot per asset: the asset when it is exactly a 2D texture (held as a shared_ptr of Texture2D
    // or of Texture), else null.
    static std::vector<std::shared_ptr<engine::Texture2D>> ToTextureArray(
        const std::vector<std::any>& assets);
    // Cuts the margins off (-1 = the measured transparent margin of that side).
    static std::shared_ptr<engine::Texture2D> TrimCustom(const std::shared_ptr<engine::Texture2D>& texture,
                                                         int32_t up, int32_t down, int32_t left,
                                                         int32_t right);
    // Fully transparent rows at the top, rows at the bottom, columns on the left, columns on the right.
    // A texture with no visible pixel measures the largest integer at the bottom and left.
    using TrimMeasure = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    static std::optional<TrimMeasure> GetTrimMaxValue(const std::shared_ptr<engine::Texture2D>& texture);

private:
    static void LogRangeError(const char* operation, int32_t offset, int32_t length, size_t size);
};

}  // namespace ContainerCoreMain
