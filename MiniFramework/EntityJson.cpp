/*
 * Stores a vector as an x, y, z object by passing it through a local record that the JSON codec
 * can handle.
 */
#include "MiniFramework/EntityJson.h"

namespace MiniFramework {
namespace {

// A marker position on the editor canvas: {"x":..,"y":..,"z":..}.
struct Point {
    float x = 0, y = 0, z = 0;
};
ENGINE_JSON_RECORD(Point, x, y, z)

}  // namespace

void EntityJson::Writer::operator()(const char* key, const engine::Vector3& value) {
    engine::JsonCodec<Point>::Write(json_[key], Point{value.x, value.y, value.z});
}

void EntityJson::Reader::operator()(const char* key, engine::Vector3& value) {
    if (!ok_) return;
    // Seeded with the current value, so a missing key puts the same numbers back.
    Point point{value.x, value.y, value.z};
    ok_ = engine::detail::JsonReadMember(json_, key, point, error_);
    if (ok_) value = {point.x, point.y, point.z};
}

}  // namespace MiniFramework
