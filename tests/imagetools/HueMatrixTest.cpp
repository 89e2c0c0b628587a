// The hue matrix: identity at 0, red to green at a third of a turn, grey
// kept, orthonormal, equal to an independent rotation about (1, 1, 1) (once
// transposed, as GL reads it) and to the product of elementary rotations.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "imaging/HueMatrix.h"

namespace {

using namespace imaging;

constexpr float kEpsilon = 1e-5f;
constexpr double kPi = std::numbers::pi;

Matrix3 transposed(const Matrix3& m) {
    Matrix3 t{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            t[i][j] = m[j][i];
        }
    }
    return t;
}

// What the shader applies: GL takes each stored row as a column.
std::array<float, 3> shaderApplies(const Matrix3& stored, std::array<float, 3> rgb) {
    const Matrix3 gl = transposed(stored);
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = gl[i][0] * rgb[0] + gl[i][1] * rgb[1] + gl[i][2] * rgb[2];
    }
    return out;
}

// Rodrigues' rotation by `angle` about the unit vector along (1, 1, 1).
Matrix3 rotationAboutGrey(double angle) {
    const double u = 1.0 / std::sqrt(3.0);
    const double c = std::cos(angle), s = std::sin(angle);
    const double axis[3] = {u, u, u};
    Matrix3 r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double v = (1.0 - c) * axis[i] * axis[j] + (i == j ? c : 0.0);
            // The cross-product part: s [u]x.
            const int k = 3 - i - j;
            if (i != j) {
                const double sign = ((j - i + 3) % 3 == 1) ? -1.0 : 1.0;
                v += sign * s * axis[k];
            }
            r[i][j] = static_cast<float>(v);
        }
    }
    return r;
}

void expectNear(const Matrix3& a, const Matrix3& b, float epsilon = kEpsilon) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(a[i][j], b[i][j], epsilon) << "entry " << i << ", " << j;
        }
    }
}

TEST(HueMatrixTest, AngleZeroIsTheIdentity) {
    Matrix3 m{};
    hueMatrix(m, 0.0f);
    expectNear(m, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
}

TEST(HueMatrixTest, AThirdOfATurnTurnsRedGreenGreenBlueAndBlueRed) {
    Matrix3 m{};
    hueMatrix(m, static_cast<float>(2 * kPi / 3));
    expectNear(m, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}});
    const auto red = shaderApplies(m, {1, 0, 0});
    EXPECT_NEAR(red[0], 0, kEpsilon);
    EXPECT_NEAR(red[1], 1, kEpsilon);
    EXPECT_NEAR(red[2], 0, kEpsilon);
    const auto blue = shaderApplies(m, {0, 0, 1});
    EXPECT_NEAR(blue[0], 1, kEpsilon);
}

TEST(HueMatrixTest, EveryAngleKeepsGreyIsOrthonormalAndIsTheRotationAboutGrey) {
    for (double angle = -7.0; angle <= 7.0; angle += 0.37) {
        SCOPED_TRACE(angle);
        Matrix3 m{};
        hueMatrix(m, static_cast<float>(angle));
        const auto grey = shaderApplies(m, {0.4f, 0.4f, 0.4f});
        for (float v : grey) {
            EXPECT_NEAR(v, 0.4f, kEpsilon);
        }
        Matrix3 product{};
        matrixMult(m, transposed(m), product);
        expectNear(product, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
        expectNear(transposed(m), rotationAboutGrey(angle));
    }
}

TEST(HueMatrixTest, TheElementaryRotationsComposeToTheSameMatrix) {
    // Tilt the grey axis onto z (about x by 45 degrees, then about y by
    // atan(1 / sqrt 2)), turn about z, and tilt back.
    const float xs = static_cast<float>(1 / std::sqrt(2.0)), xc = xs;
    const float ys = static_cast<float>(-1 / std::sqrt(3.0)), yc = static_cast<float>(std::sqrt(2.0 / 3.0));
    for (double angle : {0.3, 1.0, 2.5, -1.2}) {
        SCOPED_TRACE(angle);
        Matrix3 tiltX{}, tiltY{}, turn{}, untiltY{}, untiltX{}, m{};
        xRotateMat(tiltX, xs, xc);
        yRotateMat(tiltY, ys, yc);
        zRotateMat(turn, static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle)));
        yRotateMat(untiltY, -ys, yc);
        xRotateMat(untiltX, -xs, xc);
        matrixMult(tiltX, tiltY, m);
        matrixMult(m, turn, m);
        matrixMult(m, untiltY, m);
        matrixMult(m, untiltX, m);
        Matrix3 closed{};
        hueMatrix(closed, static_cast<float>(angle));
        expectNear(m, closed);
    }
}

TEST(HueMatrixTest, PremultiplyingScalesEveryEntry) {
    Matrix3 m{};
    hueMatrix(m, 1.0f);
    Matrix3 half = m;
    premultiplyAlpha(half, 128.0f / 255.0f);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(half[i][j], m[i][j] * (128.0f / 255.0f));
        }
    }
}

}  // namespace
