#pragma once

// Small 3-D maths in the row-vector convention the drawing code uses: a point is a row vector
// multiplied from the left (p' = p x M), so a product A x B applies A first, then B.

struct Vector2 {
    float x = 0, y = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool operator==(const Matrix&) const = default;
};

Matrix MatrixIdentity();
// Left-handed view matrix looking from `eye` to `at`.
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Left-handed orthographic projection of a w x h view, depth zn..zf mapped to 0..1.
Matrix MatrixOrthoLH(float w, float h, float zn, float zf);
// Rotation about z by `angle` radians (from the x axis toward the y axis).
Matrix MatrixRotationZ(float angle);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
// (x, y, 0, 1) x m.
Vector4 Vec2Transform(const Vector2& v, const Matrix& m);
// The unit vector of v; the zero vector stays zero.
Vector2 Vec2Normalize(const Vector2& v);
