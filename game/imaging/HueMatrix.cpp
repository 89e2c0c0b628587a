/*
 * Builds hue and axis rotations and combines or scales them, writing each result through the
 * caller's reference.
 */
#include "imaging/HueMatrix.h"

#include <cmath>

namespace imaging {

void hueMatrix(Matrix3& m, float angle) {
    // Evaluated in double: the closed form loses less than the product of
    // elementary rotations it equals.
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    // At angle 0 both k and q are 0, which leaves the identity. At 2 pi / 3, c is -0.5 and k and q
    // are 0.5, so the rows are (0, 1, 0), (0, 0, 1), (1, 0, 0).
    const double k = (1.0 - c) / 3.0;
    const double q = s / std::sqrt(3.0);
    auto f = [](double v) { return static_cast<float>(v); };
    m = {{{f(c + k), f(k + q), f(k - q)}, {f(k - q), f(c + k), f(k + q)}, {f(k + q), f(k - q), f(c + k)}}};
}

void xRotateMat(Matrix3& m, float rs, float rc) { m = {{{1, 0, 0}, {0, rc, rs}, {0, -rs, rc}}}; }

void yRotateMat(Matrix3& m, float rs, float rc) { m = {{{rc, 0, -rs}, {0, 1, 0}, {rs, 0, rc}}}; }

void zRotateMat(Matrix3& m, float rs, float rc) { m = {{{rc, rs, 0}, {-rs, rc, 0}, {0, 0, 1}}}; }

void matrixMult(const Matrix3& a, const Matrix3& b, Matrix3& out) {
    // Built aside because out may be a or b, whose entries are still being read.
    Matrix3 product{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int n = 0; n < 3; ++n) {
                sum += a[i][n] * b[n][j];
            }
            product[i][j] = sum;
        }
    }
    out = product;
}

// Works in place, so repeated calls compound.
void premultiplyAlpha(Matrix3& m, float alpha) {
    for (auto& row : m) {
        for (float& v : row) {
            v *= alpha;
        }
    }
}

}  // namespace imaging
