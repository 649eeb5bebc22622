// A 4x4 matrix in column-major order (as GL expects): element (row, col) is m[col * 4 + row].
#pragma once
#include <array>
#include "engine/core/Vector.h"

namespace engine {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // Translation, then rotation about z (degrees), then scale: the local-to-parent matrix.
    static Matrix4 TRS(Vec3 translation, float rotationZDegrees, Vec3 scale);
    static Matrix4 Ortho(float left, float right, float bottom, float top, float near, float far);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Matrix4 operator*(const Matrix4& o) const;
    bool operator==(const Matrix4&) const = default;

    Vec3 MultiplyPoint(Vec3 p) const;   // includes translation (and the projective divide)
    Vec3 MultiplyVector(Vec3 v) const;  // ignores translation
    // The inverse; a singular matrix gives the zero matrix.
    Matrix4 Inverse() const;
};

}  // namespace engine
