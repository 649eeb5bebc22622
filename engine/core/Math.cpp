/*
 * Vector, noise and matrix functions too long for the headers. Matrices act on column vectors with
 * the translation in the fourth column, so in A * B the right-hand matrix is applied first.
 * MultiplyPoint includes translation and the divide by w, MultiplyVector neither.
 */
#include <stb/stb_perlin.h>

#include "engine/core/Mathf.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector.h"

namespace engine {

float Vec2::Angle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A vector of almost no length has no direction, so the angle is given as 0 instead of
    // dividing by nearly nothing.
    if (denom < 1e-15f) return 0;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN. The result is unsigned, 0 to 180.
    return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vec2::SignedAngle(Vec2 a, Vec2 b) {
    // Both arguments carry the same factor, the product of the lengths, so atan2 needs no
    // normalised input. The result lies between -180 and 180.
    return std::atan2(Cross(a, b), Dot(a, b)) * Mathf::Rad2Deg;
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.magnitude();
    // Going from (0,0,0) to (10,0,0) with maxDelta 3 gives (3,0,0); with 10 or more it lands
    // exactly on the target. The test for 0 matters when maxDelta is negative, where the division
    // below would otherwise be by zero.
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

// The result is not clamped, so it may stray slightly outside the range. At whole-number x and y
// the raw noise is 0, which gives 0.5.
float Mathf::PerlinNoise(float x, float y) {
    // stb_perlin gives about -1..1; the game expects about 0..1.
    return stb_perlin_noise3(x, y, 0, 0, 0, 0) * 0.5f + 0.5f;
}

// This is translation * rotation * scale multiplied out: a point is scaled, then turned about Z,
// then moved. With t (5,0,0), 90 degrees and scale (2,2,1), the point (1,0,0) becomes (2,0,0),
// then (0,2,0), then (5,2,0).
Matrix4 Matrix4::TRS(Vec3 t, float rotationZDegrees, Vec3 s) {
    float r = rotationZDegrees * Mathf::Deg2Rad;
    float c = std::cos(r), sn = std::sin(r);
    Matrix4 out;
    out(0, 0) = c * s.x;  out(0, 1) = -sn * s.y; out(0, 2) = 0;   out(0, 3) = t.x;
    out(1, 0) = sn * s.x; out(1, 1) = c * s.y;   out(1, 2) = 0;   out(1, 3) = t.y;
    out(2, 0) = 0;        out(2, 1) = 0;         out(2, 2) = s.z; out(2, 3) = t.z;
    return out;
}

// Maps the box to -1..1 on each axis. With l = 0 and r = 10, x = 0 gives -1 and x = 10 gives 1.
// The view looks along negative z: z = -n gives -1 and z = -f gives 1. The two bounds of each pair
// must differ, or the division is by zero.
Matrix4 Matrix4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4 out;
    out(0, 0) = 2 / (r - l);
    out(1, 1) = 2 / (t - b);
    out(2, 2) = -2 / (f - n);
    out(0, 3) = -(r + l) / (r - l);
    out(1, 3) = -(t + b) / (t - b);
    out(2, 3) = -(f + n) / (f - n);
    return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
            out(row, col) = sum;
        }
    return out;
}

Vec3 Matrix4::MultiplyPoint(Vec3 p) const {
    const Matrix4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // Affine matrices give w = 1 and skip the divide. With w = 0 there is no finite point, so the
    // undivided values are returned.
    if (w != 1 && w != 0) return {x / w, y / w, z / w};
    return {x, y, z};
}

// For directions and offsets: moving the matrix does not change them, but its rotation and scale
// do.
Vec3 Matrix4::MultiplyVector(Vec3 v) const {
    const Matrix4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4 Matrix4::Inverse() const {
    // Cofactor expansion; the matrices here are small affine ones, so precision is ample.
    const auto& a = m;
    // Holds the transposed cofactors, not yet divided by the determinant. The formulas work for
    // row-major and column-major storage alike, since transposing and inverting can be swapped.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four of the cofactors for the determinant, so it has to follow the block above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 out;
    // A scale of 0 on one axis ends here, as such a matrix cannot be undone. The all-zero result
    // sends every point to the origin. Only an exact 0 is caught; a tiny determinant is still
    // divided by and gives very large entries.
    if (det == 0) {
        out.m.fill(0);
        return out;
    }
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
    return out;
}

}  // namespace engine
