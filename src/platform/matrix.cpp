/*
 * Builds the 4 x 4 matrices that place, turn and project what is drawn, and applies them to 2-D
 * points. Most builders start from a default Matrix, the identity, and overwrite just the cells
 * that differ; the look-at matrix sets all sixteen. Translation sits in row 3, and Vec2Transform
 * returns w undivided.
 */
#include "platform/matrix.h"

#include <cmath>

namespace {

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Normalize(const Vector3& v) {
    const float length = std::sqrt(Dot(v, v));
    // A zero vector comes back unchanged instead of being divided by zero.
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

Matrix MatrixIdentity() { return Matrix{}; }

Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 z = Normalize(Sub(at, eye));
    // up must not be parallel to the view direction: the cross product would vanish and leave no
    // usable x or y axis.
    const Vector3 x = Normalize(Cross(up, z));
    // Already of unit length, since z and x are perpendicular unit vectors.
    const Vector3 y = Cross(z, x);
    Matrix r;
    r.m[0][0] = x.x; r.m[0][1] = y.x; r.m[0][2] = z.x; r.m[0][3] = 0;
    r.m[1][0] = x.y; r.m[1][1] = y.y; r.m[1][2] = z.y; r.m[1][3] = 0;
    r.m[2][0] = x.z; r.m[2][1] = y.z; r.m[2][2] = z.z; r.m[2][3] = 0;
    // Moves the eye to the origin, measured along the new axes.
    r.m[3][0] = -Dot(x, eye); r.m[3][1] = -Dot(y, eye); r.m[3][2] = -Dot(z, eye); r.m[3][3] = 1;
    return r;
}

Matrix MatrixOrthoLH(float w, float h, float zn, float zf) {
    Matrix r;
    r.m[0][0] = 2 / w;
    r.m[1][1] = 2 / h;
    r.m[2][2] = 1 / (zf - zn);
    // With zn = 1 and zf = 3 the scale is 0.5 and this offset -0.5, so depth 1 gives 0 and depth 3
    // gives 1. zn and zf must differ.
    r.m[3][2] = zn / (zn - zf);
    return r;
}

Matrix MatrixRotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix r;
    r.m[0][0] = c; r.m[0][1] = s;
    r.m[1][0] = -s; r.m[1][1] = c;
    return r;
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r;
    r.m[3][0] = x; r.m[3][1] = y; r.m[3][2] = z;
    return r;
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Vector4 Vec2Transform(const Vector2& v, const Matrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + m.m[3][0], v.x * m.m[0][1] + v.y * m.m[1][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + m.m[3][2], v.x * m.m[0][3] + v.y * m.m[1][3] + m.m[3][3]};
}

Vector2 Vec2Normalize(const Vector2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0) return {0, 0};
    return {v.x / length, v.y / length};
}
