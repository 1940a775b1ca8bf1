/*
 * Small value types and inline functions do the 2D arithmetic that shapes, joints and the world
 * share. Vectors carry points and directions, a matrix turns them, and a transform turns first and
 * then shifts, so b2Mul takes body coordinates to world coordinates and b2MulT brings them back.
 * The transposing forms count on the matrix being a pure rotation. Nothing here reports an error:
 * a non-finite input flows through the arithmetic, so doubtful values need an IsValid test first.
 */
#pragma once

// Vectors, rotations and transforms of the physics adapter, in the shapes the game code uses:
// a transform is a position and a 2x2 rotation matrix whose columns are the rotated axes.

#include <cmath>
#include <cstdint>

namespace phys {

using int8 = int8_t;
using int16 = int16_t;
using int32 = int32_t;
using uint8 = uint8_t;
using uint16 = uint16_t;
using uint32 = uint32_t;
using float32 = float;

constexpr float b2_pi = 3.14159265359f;
constexpr float B2_FLT_EPSILON = 1.1920929e-7f;
// Sizes the fixed arrays in b2PolygonDef and b2PolygonShape. ResetVertices also copies up to this
// many points into the library's own polygon, so the value must not grow past that array.
constexpr int b2_maxPolygonVertices = 8;

inline bool b2IsValid(float x) { return std::isfinite(x); }

struct b2Vec2 {
    b2Vec2() = default;
    b2Vec2(float x_, float y_) : x(x_), y(y_) {}

    void SetZero() { x = 0.0f; y = 0.0f; }
    void Set(float x_, float y_) { x = x_; y = y_; }
    b2Vec2 operator-() const { return b2Vec2(-x, -y); }
    void operator+=(const b2Vec2& v) { x += v.x; y += v.y; }
    void operator-=(const b2Vec2& v) { x -= v.x; y -= v.y; }
    void operator*=(float a) { x *= a; y *= a; }
    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSquared() const { return x * x + y * y; }
    // Scales to length 1 and returns the old length; a vector shorter than epsilon is left alone.
    float Normalize() {
        const float length = Length();
        if (length < B2_FLT_EPSILON) return 0.0f;
        const float inv = 1.0f / length;
        x *= inv;
        y *= inv;
        return length;
    }
    bool IsValid() const { return b2IsValid(x) && b2IsValid(y); }

    float x = 0.0f;
    float y = 0.0f;
};

inline b2Vec2 operator+(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x + b.x, a.y + b.y); }
inline b2Vec2 operator-(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x - b.x, a.y - b.y); }
inline b2Vec2 operator*(float s, const b2Vec2& a) { return b2Vec2(s * a.x, s * a.y); }
inline bool operator==(const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; }

inline float b2Dot(const b2Vec2& a, const b2Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float b2Cross(const b2Vec2& a, const b2Vec2& b) { return a.x * b.y - a.y * b.x; }
inline b2Vec2 b2Cross(const b2Vec2& a, float s) { return b2Vec2(s * a.y, -s * a.x); }
// With s = 1 this makes a quarter turn the way angles grow, (1, 0) to (0, 1); the overload with
// the scalar second turns the other way, to (0, -1).
inline b2Vec2 b2Cross(float s, const b2Vec2& a) { return b2Vec2(-s * a.y, s * a.x); }
inline float b2Distance(const b2Vec2& a, const b2Vec2& b) { return (a - b).Length(); }
inline float b2DistanceSquared(const b2Vec2& a, const b2Vec2& b) { return (a - b).LengthSquared(); }
inline b2Vec2 b2Abs(const b2Vec2& a) { return b2Vec2(std::fabs(a.x), std::fabs(a.y)); }
inline b2Vec2 b2Min(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(std::fmin(a.x, b.x), std::fmin(a.y, b.y)); }
inline b2Vec2 b2Max(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(std::fmax(a.x, b.x), std::fmax(a.y, b.y)); }
template <typename T>
inline T b2Clamp(T a, T low, T high) { return a < low ? low : (a > high ? high : a); }

struct b2Mat22 {
    b2Mat22() = default;
    b2Mat22(const b2Vec2& c1, const b2Vec2& c2) : col1(c1), col2(c2) {}
    explicit b2Mat22(float angle) { Set(angle); }

    void Set(float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        col1.Set(c, s);
        col2.Set(-s, c);
    }
    void SetIdentity() {
        col1.Set(1.0f, 0.0f);
        col2.Set(0.0f, 1.0f);
    }
    // Reads only col1 and answers within -pi to pi, so a matrix set from 3 pi / 2 gives back -pi /
    // 2.
    float GetAngle() const { return std::atan2(col1.y, col1.x); }
    // Solves A x = b; a singular matrix gives (0, 0).
    b2Vec2 Solve(const b2Vec2& b) const {
        float det = col1.x * col2.y - col2.x * col1.y;
        // Only an exact zero counts as singular. With columns (2, 0) and (0, 4) and b = (2, 4),
        // det goes from 8 to 0.125 and the result is (1, 1).
        if (det != 0.0f) det = 1.0f / det;
        return b2Vec2(det * (col2.y * b.x - col2.x * b.y), det * (col1.x * b.y - col1.y * b.x));
    }

    b2Vec2 col1{1.0f, 0.0f};
    b2Vec2 col2{0.0f, 1.0f};
};

inline b2Vec2 b2Mul(const b2Mat22& A, const b2Vec2& v) {
    return b2Vec2(A.col1.x * v.x + A.col2.x * v.y, A.col1.y * v.x + A.col2.y * v.y);
}
// Dotting with the columns multiplies by the transpose, which equals the inverse only while the
// columns are perpendicular unit vectors.
inline b2Vec2 b2MulT(const b2Mat22& A, const b2Vec2& v) { return b2Vec2(b2Dot(v, A.col1), b2Dot(v, A.col2)); }

struct b2XForm {
    b2XForm() = default;
    b2XForm(const b2Vec2& p, const b2Mat22& r) : position(p), R(r) {}
    void SetIdentity() {
        position.SetZero();
        R.SetIdentity();
    }

    b2Vec2 position;
    b2Mat22 R;
};

inline b2Vec2 b2Mul(const b2XForm& T, const b2Vec2& v) { return T.position + b2Mul(T.R, v); }
// The shift comes off before the turn is undone, the reverse of b2Mul. With position (5, 0) and a
// quarter turn, (1, 0) goes to (5, 1) and comes back here as (1, 0).
inline b2Vec2 b2MulT(const b2XForm& T, const b2Vec2& v) { return b2MulT(T.R, v - T.position); }

struct b2AABB {
    bool IsValid() const {
        const b2Vec2 d = upperBound - lowerBound;
        return d.x >= 0.0f && d.y >= 0.0f && lowerBound.IsValid() && upperBound.IsValid();
    }

    b2Vec2 lowerBound;
    b2Vec2 upperBound;
};

// Boxes are apart when a gap above zero shows on either axis, so boxes that merely touch, such as
// 0..1 and 1..2, overlap. A NaN bound can never show a gap.
inline bool b2TestOverlap(const b2AABB& a, const b2AABB& b) {
    const b2Vec2 d1 = b.lowerBound - a.upperBound;
    const b2Vec2 d2 = a.lowerBound - b.upperBound;
    if (d1.x > 0.0f || d1.y > 0.0f) return false;
    if (d2.x > 0.0f || d2.y > 0.0f) return false;
    return true;
}

// A line segment from p1 to p2, metres.
// An oriented box: its axes (col1 along the box's length, col2 across it), centre and half
// extents along those axes.
struct b2OBB {
    b2Mat22 R;
    b2Vec2 center;
    b2Vec2 extents;
};

struct b2Segment {
    b2Vec2 p1;
    b2Vec2 p2;
};

}  // namespace phys
