#pragma once
// Small helpers the game's screens share: time stamps and countdown text, sprites and effects, greying
// and layering of UI trees, and a few geometry and list operations.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class Sprite;
}

class Utils {
public:
    Utils() = delete;

    static inline int32_t insId = 0;
    static constexpr engine::Color UIGrayColor{127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 1.0f};

    // One more than the last one handed out (1, 2, 3, ...).
    static int32_t InsId() { return ++insId; }
    // "hh:mm:ss" of a duration; whole days are dropped and a negative duration reads 00:00:00.
    static std::string TimeFormat(int64_t seconds);
    // Seconds, with fraction, since 1970-01-01 00:00:00 on the device's local clock (not UTC).
    static double GetCurrTimeStamp();

    // A screen point as the main camera sees it, in parent's local space; zero (logged) without a main
    // camera or a parent.
    static engine::Vector3 ScreenToLocalPos(engine::Vector3 screenPos, engine::Transform* parent);
    // The T of the descendant at namePath ("a/b"); null when there is none.
    template <class T>
    static T* Find(engine::Transform* parent, const std::string& namePath) {
        if (!parent) return nullptr;
        engine::Transform* found = parent->Find(namePath);
        return found ? found->gameObject()->GetComponent<T>() : nullptr;
    }
    // Destroys every child object, the last one first.
    static void RemoveAllChildren(engine::Transform* trs);
    // The built-in sprite "UI/Texture/" + path.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& path);
    static engine::Vector3 GetIntersectWithLineAndPlane(engine::Vector3 point, engine::Vector3 direct,
                                                        engine::Vector3 planeNormal,
                                                        engine::Vector3 planePoint);
    // Greys an image (grey material, no taps) or restores it; with isChild the whole tree below too.
    static void SetUIGrey(engine::Transform* trs, bool isGrey, bool isChild);
    // The render layer of the object and all its descendants.
    static void SetLayer(engine::Transform* trs, int layer);
    // Degrees from `from` to `to` counter-clockwise about z, in (0, 360]: the same direction gives 360.
    static float GetVectorAngle360(engine::Vector3 from, engine::Vector3 to);

    // Consecutive blocks of blockSize items, the last one shorter. Empty (logged) for a size below 1.
    template <class T>
    static std::vector<std::vector<T>> GetBlockList(const std::vector<T>& list, int blockSize) {
        std::vector<std::vector<T>> blocks;
        if (blockSize < 1) {
            engine::Debug::LogError("Utils.GetBlockList: the block size must be positive, not " +
                                    std::to_string(blockSize));
            return blocks;
        }
        for (size_t start = 0; start < list.size(); start += static_cast<size_t>(blockSize)) {
            size_t end = std::min(list.size(), start + static_cast<size_t>(blockSize));
            blocks.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(start),
                                list.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return blocks;
    }
    template <class T>
    static bool CheckInArr(const std::vector<T>& arr, const T& value) {
        return std::find(arr.begin(), arr.end(), value) != arr.end();
    }

    // An effect from the resource at path, under parent (or at the root), placed at worldPos with the
    // local scale given; with a duration above 0 it removes itself after that many seconds of game time.
    // Null (logged) when the resource cannot be made.
    static engine::GameObject* PlayEffect(const std::string& path, engine::Vector3 worldPos,
                                          engine::Vector3 scale, float duration, engine::Transform* parent);
};
