/*
 * Defines small value types whose operators return new values and whose equality is exact,
 * component by component; use Mathf::Approximately for tolerant float comparison. Mathf supplies
 * the clamping and angle constants the other types build on. Rotations flow from angles through
 * AngleAxis into quaternions, which rotate vectors directly or feed Matrix4x4::TRS. Functions
 * named Lerp clamp t to 0..1, while LerpUnclamped extrapolates.
 */
#pragma once
// Vectors, quaternions, matrices, colours and rectangles in the phone engine's conventions:
// left-handed, Y up, angles in degrees at the API, Euler order Z then X then Y.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive subnormal float, not the spacing of floats near 1.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = HUGE_VALF;

    // NaN fails both comparisons and passes through unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 instead of dividing by zero. Reversed ends work too: InverseLerp(10, 0,
    // 2.5) is -7.5 / -10 = 0.75.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude: around 1000 it is about 0.001. The
        // Epsilon term keeps it above zero, as the strict comparison would otherwise call 0 and 0
        // different.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
    }
    static float Repeat(float t, float length) {
        // Using floor rather than fmod keeps negative input in range: Repeat(-1, 3) is -1 + 3 = 2.
        // The clamp catches rounding just outside the range. The length must be positive.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        // One full cycle is twice the length, up and then back down. PingPong(5, 3) gives 3 - |5 -
        // 3| = 1.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Landing exactly on the target within one step prevents overshoot: steps of 3 from 0 to
        // 10 go 3, 6, 9, 10. A negative maxDelta moves away from the target.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static int RoundToInt(float f) {
        // Follows the current floating-point rounding mode; under the default one 2.5 gives 2 and
        // 3.5 gives 4.
        return static_cast<int>(std::nearbyint(f));
    }  // banker's, like the runtime
    // The floor comes before the cast because a cast alone truncates toward zero: -1.5 must give
    // -2, not -1.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Vectors no longer than 1e-5 have no dependable direction and become zero, so callers
        // must be ready for a result that is not unit length.
        return m > 1e-5f ? *this / m : Zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Widening from Vector2 is implicit because it loses nothing; the reverse conversion is
    // explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    explicit operator Vector2() const { return {x, y}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        // Same short-vector rule as Vector2: the result is either unit length or zero.
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // Right x Up gives Forward; swapping the arguments negates the result.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // The zero test matters when maxDelta is negative: the first test then fails even at the
        // target, and d / m would divide by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vector4&) const = default;
};

struct Quaternion {
    // Defaults to the identity rotation, not to all zeros.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    bool operator==(const Quaternion&) const = default;

    Quaternion operator*(const Quaternion& r) const {
        // Hamilton product: a * b rotates by b first and then by a, so the order of operands
        // matters.
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Vector3 operator*(Vector3 v) const {
        // q * v * q^-1 for a unit quaternion.
        Vector3 u{x, y, z};
        // Two cross products replace the full sandwich product. For 90 degrees about Y acting on
        // Right, t is (0, 0, -1.414), t * w adds (0, 0, -1), and u x t adds (-1, 0, 0), giving (0,
        // 0, -1).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        axis = axis.Normalized();
        // A quaternion stores half the rotation angle, since it is applied on both sides of the
        // vector.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    // Rotates z degrees around z, then x around x, then y around y.
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) *
               AngleAxis(ez, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    Quaternion Inverse() const {
        // Dividing the conjugate by the squared length gives a true inverse even for a non-unit
        // quaternion; all zeros falls back to identity.
        float n = x * x + y * y + z * z + w * w;
        if (n == 0) return Identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0 ? Quaternion{x / n, y / n, z / n, w / n} : Identity();
    }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The absolute value treats q and -q as the same rotation, and the cap keeps rounding from
        // taking acos out of its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // Doubling undoes the half angle: a dot product of 0.7071 is 45 degrees, so the rotations
        // differ by 90. Differences below roughly 0.16 degrees are reported as exactly 0.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
};

// Column-major 4x4 matrix; m[col*4+row].
struct Matrix4x4 {
    // A new matrix is the identity, so code that needs zeros must clear it, as Inverse() does for
    // a singular input.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 Identity() { return {}; }
    // Translation occupies m[12] to m[14]: At(0, 3) is m[3 * 4 + 0].
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

struct Color {
    // Channels are not limited to 0..1 here, so sums and products may leave that range; converting
    // to Color32 clamps them.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    bool operator==(const Color&) const = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour channels.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Conversions run implicitly both ways. Going to bytes loses precision and range, while a byte
    // colour survives the trip to Color and back unchanged.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;

private:
    // Adding 0.5 turns the truncating cast into rounding: 0.5 becomes 127.5 + 0.5 = 128. Clamping
    // first keeps the value within a byte.
    static uint8_t ToByte(float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    bool operator==(const Rect&) const = default;
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    // The minimum edges are inside and the maximum edges outside, so a point on the border shared
    // by two adjacent rectangles belongs to just one. A rectangle with zero or negative size
    // contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        // Strict comparisons mean rectangles that merely touch do not overlap, but a zero-size one
        // strictly inside another does.
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
};

}  // namespace engine
