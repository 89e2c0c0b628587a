#pragma once
// The colour matrix of the hue sprite: a rotation of every colour about the
// grey axis (1, 1, 1). Matrices are stored row by row, m[row][column]; the
// shader receives the rows as columns (glUniformMatrix3fv without
// transposing), so the rotation the shader applies is the transpose of the
// stored matrix: with `hueMatrix` at 2 pi / 3 red turns green.

#include <array>

namespace imaging {

using Matrix3 = std::array<std::array<float, 3>, 3>;

// m := the stored hue matrix for `angle` radians: with c = cos, s = sin,
// k = (1 - c) / 3 and q = s / sqrt(3), the rows (c + k, k + q, k - q),
// (k - q, c + k, k + q), (k + q, k - q, c + k).
void hueMatrix(Matrix3& m, float angle);

// Rotations from a sine rs and a cosine rc, rows as stored: about x
// (1, 0, 0), (0, rc, rs), (0, -rs, rc); about y (rc, 0, -rs), (0, 1, 0),
// (rs, 0, rc); about z (rc, rs, 0), (-rs, rc, 0), (0, 0, 1).
void xRotateMat(Matrix3& m, float rs, float rc);
void yRotateMat(Matrix3& m, float rs, float rc);
void zRotateMat(Matrix3& m, float rs, float rc);
// out := a x b (out may be a or b).
void matrixMult(const Matrix3& a, const Matrix3& b, Matrix3& out);
// Every entry times alpha.
void premultiplyAlpha(Matrix3& m, float alpha);

}  // namespace imaging
