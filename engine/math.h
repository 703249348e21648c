/*
 * Supplies the arithmetic behind transforms: Euler degrees become a quaternion, the quaternion
 * rotates scaled axes into the columns of an affine matrix, and matrices then compose, apply to
 * points and invert. Everything is a plain value with no shared state. Products read right to
 * left, for quaternions and affine transforms alike: the right operand acts first.
 */
#pragma once
// Small value types for positions, rotations and colours. Rotations are kept as
// quaternions; Euler angles are degrees applied in Z, X, Y order, and are read
// back normalised to [0, 360).
#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit in effect: a Vec2 can be passed wherever a Vec3 is expected and
    // lands on the z = 0 plane.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

constexpr Vec3 scaleComponents(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// t is not clamped, so values outside 0 to 1 extrapolate: lerp(2, 4, 1.5) gives 5.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// Each axis is compared on its own, so differences of 0.00009 on all three axes still pass
// although the distance is about 0.00016. A NaN component makes the result false.
inline bool nearlyEqual(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    constexpr Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Equals the inverse rotation only for a unit quaternion.
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // Expects a unit quaternion. Nothing divides by the norm, so {0, 0, 0, 2} would return v
    // scaled by 4.
    Vec3 rotate(Vec3 v) const {
        // v' = q v q*, expanded.
        const Vec3 u{x, y, z};
        const float s = w;
        const float dotUV = u.x * v.x + u.y * v.y + u.z * v.z;
        const float dotUU = u.x * u.x + u.y * u.y + u.z * u.z;
        const Vec3 cross{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        return u * (2.0f * dotUV) + v * (s * s - dotUU) + cross * (2.0f * s);
    }
    Quat normalized() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        // A zero quaternion has no direction to keep, and dividing by its length would give NaN.
        if (n <= 0) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    // The axis must have unit length for the result to be a unit quaternion. The half angle is
    // used because rotate applies the quaternion twice: 90 degrees about Z gives z = w = about
    // 0.707.
    static Quat axisAngle(Vec3 axis, float degrees) {
        const float h = degrees * kDegToRad * 0.5f;
        const float s = std::sin(h);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    // Rotation by Z, then X, then Y (degrees).
    static Quat euler(Vec3 degrees) {
        return (axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) * axisAngle({0, 0, 1}, degrees.z))
            .normalized();
    }
    // Inverse of euler(), each angle in [0, 360).
    Vec3 toEuler() const;
};

inline float normalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270, while 725 has
    // already become 5.
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0; // keep tiny negative rotations from reading as 360
    return a;
}

inline Vec3 Quat::toEuler() const {
    // Matrix terms of the rotation, for R = Ry * Rx * Rz.
    const float m12 = 2 * (y * z - w * x); // -sin(X)
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    // asin yields only -90 to 90 degrees, so the angles read back may differ from those given to
    // euler() while describing the same rotation: (120, 0, 0) comes back as (60, 180, 180).
    float ex = std::asin(sx);
    float ey, ez;
    // The limit is reached at about 89.2 degrees of X. Beyond it both atan2 calls would work on
    // values near zero and give unstable angles.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        // Gimbal lock: fold everything into Y.
        ey = std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    return {normalizeAngle(ex * kRadToDeg), normalizeAngle(ey * kRadToDeg), normalizeAngle(ez * kRadToDeg)};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color rgb(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so two rectangles that share an edge both contain the points
    // on it.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr bool operator==(const Rect&) const = default;
};

// Affine transform: rotation-scale block plus translation.
struct Affine {
    // Columns of the 3x3 block.
    Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};
    Vec3 t{0, 0, 0};

    // Scales first, then rotates, then translates. With position (10, 0, 0), 90 degrees about Z
    // and scale 2, the point (1, 0, 0) goes to (10, 2, 0).
    static Affine trs(Vec3 pos, Quat rot, Vec3 scale) {
        Affine a;
        a.c0 = rot.rotate({scale.x, 0, 0});
        a.c1 = rot.rotate({0, scale.y, 0});
        a.c2 = rot.rotate({0, 0, scale.z});
        a.t = pos;
        return a;
    }
    Vec3 applyPoint(Vec3 p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    // Leaves out the translation, as suits directions and offsets; applyPoint is the one for
    // positions.
    Vec3 applyVector(Vec3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    // The result applies b first and then this transform, so a parent goes on the left and its
    // child on the right.
    Affine operator*(const Affine& b) const {
        Affine r;
        r.c0 = applyVector(b.c0);
        r.c1 = applyVector(b.c1);
        r.c2 = applyVector(b.c2);
        r.t = applyPoint(b.t);
        return r;
    }
    float determinant() const {
        return c0.x * (c1.y * c2.z - c2.y * c1.z) - c1.x * (c0.y * c2.z - c2.y * c0.z) +
               c2.x * (c0.y * c1.z - c1.y * c0.z);
    }
    // Inverse; a degenerate transform (zero scale) maps everything to the origin.
    Affine inverse() const {
        const float det = determinant();
        Affine r;
        // The limit is absolute, so very small scales count as degenerate too: a uniform scale of
        // 0.00005 has a determinant of about 1.25e-13.
        if (std::fabs(det) < 1e-12f) {
            r.c0 = r.c1 = r.c2 = Vec3{};
            r.t = Vec3{};
            return r;
        }
        const float id = 1.0f / det;
        // Rows of the inverse block are cross products of the columns.
        auto cross = [](Vec3 a, Vec3 b) {
            return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        const Vec3 r0 = cross(c1, c2) * id, r1 = cross(c2, c0) * id, r2 = cross(c0, c1) * id;
        // r0 to r2 are rows but Affine stores columns, so they are transposed here.
        r.c0 = {r0.x, r1.x, r2.x};
        r.c1 = {r0.y, r1.y, r2.y};
        r.c2 = {r0.z, r1.z, r2.z};
        // Undoing q = B p + t gives p = inverse(B) q - inverse(B) t. The three columns must be set
        // before this line, because applyVector reads them.
        r.t = -(r.applyVector(t));
        return r;
    }
};

} // namespace engine
