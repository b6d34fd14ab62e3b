/*
 * Implements the longer quaternion and matrix operations. Matrices act on column vectors, so in a
 * product the right-hand factor applies first and translation sits in column 3. TRS builds the
 * rotation matrix that EulerAngles reads its angles back from, so a sign or index changed in one
 * must be matched in the other.
 */
#include "engine/core/Math.h"

namespace engine {

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one when the dot product is negative takes the
    // shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs make sin(theta) approach zero, so a normalised straight blend replaces
    // the division below. It also keeps a dot product rounded just above 1 away from acos.
    if (d > 0.9995f) {
        Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // For unit inputs 90 degrees apart in 4D and t = 0.5, both weights are sin(45)/sin(90) =
    // 0.7071, which keeps the result at unit length.
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz, read off the rotation matrix.
    Matrix4x4 m = Matrix4x4::TRS(Vector3::Zero(), Normalized(), Vector3::One());
    // Rounding can push this entry slightly past 1, where asin would return NaN.
    float sinX = Mathf::Clamp(-m.At(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sinX) * Mathf::Rad2Deg;
    float ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: y and z turn about the same axis; fold it all into y.
        ey = std::atan2(-m.At(2, 0), m.At(0, 0)) * Mathf::Rad2Deg;
        ez = 0;
    } else {
        ey = std::atan2(m.At(0, 2), m.At(2, 2)) * Mathf::Rad2Deg;
        ez = std::atan2(m.At(1, 0), m.At(1, 1)) * Mathf::Rad2Deg;
    }
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, so values this close to the top
        // become 0. For ordinary input, -90 becomes 270.
        if (a >= 360.0f - 1e-4f) a = 0;
        return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, col);
            r.At(row, col) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Affine matrices give w = 1 and skip the division; w = 0 has no finite projection, so the
    // coordinates are returned undivided.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out column 3, so directions are rotated and scaled but not translated.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan on a copy; a singular matrix gives the zero matrix, as the runtime does.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The left half holds the matrix and the right half the identity; row operations that
            // reduce the left to identity turn the right into the inverse.
            a[r][c] = At(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Taking the largest remaining entry as pivot limits rounding error and avoids dividing by
        // a zero on the diagonal.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12f) {
            Matrix4x4 z;
            for (float& v : z.m) v = 0;
            return z;
        }
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        float inv = 1.0f / a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            float f = a[r][c];
            if (f == 0) continue;
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = a[r][c + 4];
    return out;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Expects a unit quaternion. Scale multiplies whole columns, so it applies before rotation.
    // With 90 degrees about Y, y = w = 0.7071, so column 0 becomes (0, 0, -1) * s.x.
    r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.At(1, 0) = (2 * (xy + wz)) * s.x;
    r.At(2, 0) = (2 * (xz - wy)) * s.x;
    r.At(0, 1) = (2 * (xy - wz)) * s.y;
    r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.At(2, 1) = (2 * (yz + wx)) * s.y;
    r.At(0, 2) = (2 * (xz + wy)) * s.z;
    r.At(1, 2) = (2 * (yz - wx)) * s.z;
    r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    r.At(3, 0) = r.At(3, 1) = r.At(3, 2) = 0;
    r.At(3, 3) = 1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 m;
    // Maps l..r and b..t to -1..1, and z = -n to -1 and z = -f to 1, so visible depth lies along
    // negative z. With l = 0 and r = 800, x = 800 gives 2 - 1 = 1. Opposite bounds must differ.
    m.At(0, 0) = 2 / (r - l);
    m.At(1, 1) = 2 / (t - b);
    m.At(2, 2) = -2 / (f - n);
    m.At(0, 3) = -(r + l) / (r - l);
    m.At(1, 3) = -(t + b) / (t - b);
    m.At(2, 3) = -(f + n) / (f - n);
    return m;
}

}  // namespace engine
