// The numeric members of EngineHelper.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/EngineHelper.h"
#include "base/Vector2Node.h"
#include "engine/core/Debug.h"

namespace ARDEO {
namespace {

using engine::Vector2;

// sin of each whole degree, rounded to five places.
const std::array<float, 360>& SineTable() {
    static const std::array<float, 360> table = [] {
        std::array<float, 360> t{};
        for (int i = 0; i < 360; ++i)
            t[i] = static_cast<float>(std::round(std::sin(i * 3.14159265358979323846 / 180.0) * 1e5) / 1e5);
        return t;
    }();
    return table;
}

float UnsignedAngle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = engine::Mathf::Clamp(Vector2::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

float EngineHelper::CalcIncludedAngle(Vector2 from, Vector2 to) {
    const float angle = UnsignedAngle(from, to);
    return Cross(from, to) > 0 ? angle : -angle;
}

float EngineHelper::CalcIncludedAngle(engine::Vector3 from, engine::Vector3 to) {
    return CalcIncludedAngle(Vector2(from.x, from.z), Vector2(to.x, to.z));
}

bool EngineHelper::ClosestPointOnLine(Vector2 end1, Vector2 end2, Vector2 point, Vector2& closestPoint,
                                      float& distance) {
    // Work in a frame with its origin at end1 and its x axis along the segment: there the foot of the
    // perpendicular is (u, 0) and end2 is (length, 0). A zero-length segment keeps the plain axes.
    const Vector2 along = end2 - end1;
    const float length = along.Magnitude();
    const Vector2 axis = length > 0 ? along / length : Vector2(1, 0);
    const Vector2 relative = point - end1;
    const float u = Vector2::Dot(relative, axis);
    const float v = Cross(axis, relative);
    if ((u > 0) == (u > length)) {
        const float toEnd1 = std::hypot(u, v);
        const float toEnd2 = std::hypot(u - length, v);
        if (toEnd1 < toEnd2) {
            closestPoint = end1;
            distance = toEnd1;
        } else {
            closestPoint = end2;
            distance = toEnd2;
        }
        return false;
    }
    closestPoint = end1 + axis * u;
    distance = std::fabs(v);
    return true;
}

bool EngineHelper::IsPointInPoly(Vector2 point, std::span<const Vector2> polygon) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i], b = polygon[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x > a.x + (a.y - point.y) * (b.x - a.x) / (a.y - b.y))
            inside = !inside;
    }
    return inside;
}

float EngineHelper::IsPointOnLine(Vector2 point, Vector2 start, Vector2 end) {
    return (start.x - point.x) * (end.y - point.y) - (start.y - point.y) * (end.x - point.x);
}

std::optional<Vector2> EngineHelper::CalcLineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
    const Vector2 d1 = p2 - p1, d2 = p4 - p3;
    const float a = d1.y * d2.x, b = d1.x * d2.y;
    // Parallel (or coincident) lines have no single meeting point.
    if (a == b) return std::nullopt;
    return Vector2((d1.x * (p3.y - p1.y) * d2.x + p1.x * a - p3.x * b) / (a - b),
                   (d1.y * (p3.x - p1.x) * d2.y + p1.y * d1.x * d2.y - d1.y * p3.y * d2.x) / (b - a));
}

std::vector<Vector2> EngineHelper::OptimizePolygon(std::span<const Vector2> input, float tolerance) {
    if (input.empty()) {
        engine::Debug::LogError("EngineHelper.OptimizePolygon: the polygon has no point");
        return {};
    }
    std::vector<Vector2Node> ring(input.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i].point = input[i];
        ring[i].next = &ring[(i + 1) % ring.size()];
    }
    Vector2Node* const first = &ring[0];
    Vector2Node* current = first;
    // The walk tests "back at the first node" after every step, so a corner dropped while standing on
    // the first node ends the pass: only one point goes then.
    do {
        Vector2Node* b = current->next;
        Vector2Node* c = b->next;
        const float cross = (current->point.x - b->point.x) * (c->point.y - b->point.y) -
                            (current->point.y - b->point.y) * (c->point.x - b->point.x);
        if (std::fabs(cross) < tolerance) {
            current->next = c;
            if (b == first) break;
        } else {
            current = b;
        }
    } while (current != first);
    std::vector<Vector2> output;
    const Vector2Node* node = current;
    do {
        output.push_back(node->point);
        node = node->next;
    } while (node != current);
    return output;
}

float EngineHelper::Clamp(float value, float min, float max, float bufferFactor, float damping) {
    const float clamped = value < min ? min : (value > max ? max : value);
    const float over = std::fabs(value - clamped);
    if (over <= 0.001f) return clamped;
    const float range = std::fabs(max - min);
    const float k = std::min(1.0f, over / range / damping);
    const float sign = value - clamped > 0 ? 1.0f : -1.0f;
    return clamped + sign * std::fabs(bufferFactor) * range * std::sin(k * engine::Mathf::PI / 2);
}

float EngineHelper::HighPerformanceSin(float angle) {
    if (!std::isfinite(angle)) return std::nanf("");
    // fmod of a whole number is exact, and stays clear of converting angles beyond the integer range.
    const int r = static_cast<int>(std::fmod(std::trunc(angle), 360.0f));
    return r >= 0 ? SineTable()[r] : -SineTable()[-r];
}

float EngineHelper::HighPerformanceCos(float angle) {
    return HighPerformanceSin(angle + 90);
}

float EngineHelper::Sqrt(float x) {
    if (x == 0) return 0;
    // Unsigned arithmetic: the constant minus a negative input's bits would overflow a signed integer.
    const int32_t bits = std::bit_cast<int32_t>(x);
    const float y = std::bit_cast<float>(0x5F375A86u - static_cast<uint32_t>(bits >> 1));
    return ((x * -0.5f) * y * y + 1.5f) * y * x;
}

engine::Color EngineHelper::Hue2RGB(int32_t hue, float alpha) {
    // |hue % 360| equals |hue| mod 360 and has no overflow for the smallest integer.
    const int h = std::abs(hue % 360);
    const int sector = h / 60;
    const float f = static_cast<float>(h - 60 * sector) / 60.0f;
    switch (sector) {
        case 0:
            return {1, f, 0, alpha};
        case 1:
            return {1 - f, 1, 0, alpha};
        case 2:
            return {0, 1, f, alpha};
        case 3:
            return {0, 1 - f, 1, alpha};
        case 4:
            return {f, 0, 1, alpha};
        default:
            return {1, 0, 1 - f, alpha};
    }
}

float EngineHelper::RGB2Hue(engine::Color color) {
    const float r = color.r, g = color.g, b = color.b;
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float d = max - min;
    if (max == r && g >= b) return d == 0 ? 0.0f : 60 * (g - b) / d;
    if (max == r) return 60 * (g - b) / d + 360;
    if (max == g) return 60 * (b - r) / d + 120;
    if (max == b) return 60 * (r - g) / d + 240;
    return 0;
}

}  // namespace ARDEO
