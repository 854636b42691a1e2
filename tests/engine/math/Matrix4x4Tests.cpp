/*
 * Checks Matrix4x4 storage, composition, inversion, decomposition and projections against results
 * worked out by hand or through Vector3 and Quaternion. One table of position, rotation and scale
 * rows feeds the composition, inverse and decomposition tests, so a new row has to satisfy the
 * three together. Invertible matrices must multiply back to the identity, while singular ones must
 * give exact zeros. Random samples use fixed seeds, so a failure repeats with the same matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "MathAsserts.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::MatrixNear;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

// Together these allow a matrix to be copied as raw bytes and read as 16 consecutive floats, as
// the cast in the storage test does.
static_assert(std::is_trivially_copyable_v<Matrix4x4>);
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));

struct TrsCase {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Scales must be non-zero, because the inverse test expects an inverse for each row. The 0.1 scale
// gives a determinant of only 0.001, so a singularity threshold set too high would reject it.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {1, 1, 1}},
    {{-5, 0.5f, 100}, Quaternion::Euler(0, 90, 0), {2, 3, 4}},
    {{100, -50, 20}, Quaternion::Euler(10, 200, -30), {0.1f, 0.1f, 0.1f}},
    {{0, -3, 7}, Quaternion::Euler(-80, 15, 170), {-1, 2, 0.5f}},  // mirrored
};

// Each element is filled with its own flat index, column * 4 + row. Row 1, column 3 is therefore 3
// * 4 + 1 = 13, and row 3, column 1 is 7; a row-major layout would swap the two.
TEST(Matrix4x4Test, StorageIsColumnMajorWithRowColumnNames) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
    EXPECT_EQ(m.m00, 0.0f);
    EXPECT_EQ(m.m10, 1.0f);
    EXPECT_EQ(m.m01, 4.0f);
    EXPECT_EQ(m.m13, 13.0f);
    EXPECT_EQ(m(1, 3), 13.0f);
    EXPECT_EQ(m(3, 1), 7.0f);
    EXPECT_EQ(reinterpret_cast<const float*>(&m)[13], 13.0f);
    EXPECT_TRUE(Near(Vector3(m.GetColumn(3)), {12, 13, 14}));
    EXPECT_EQ(m.GetColumn(3).w, 15.0f);
    EXPECT_EQ(m.GetRow(1).w, 13.0f);
    EXPECT_EQ(m.GetRow(1).y, 5.0f);
    m.SetColumn(2, Vector4(-1, -2, -3, -4));
    EXPECT_EQ(m.m22, -3.0f);
    EXPECT_EQ(m.m32, -4.0f);
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
    EXPECT_THROW(m.GetColumn(-1), std::out_of_range);
    EXPECT_TRUE(MatrixNear(m.transpose().transpose(), m));
    EXPECT_EQ(m.transpose()(3, 1), m(1, 3));
}

TEST(Matrix4x4Test, TrsMatchesTranslateRotateScaleAndTransformsPoints) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 5, 3.5f}};
    for (const TrsCase& c : kTrsCases) {
        Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        // The rightmost factor acts first: scale, then rotate, then translate.
        EXPECT_TRUE(MatrixNear(trs, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) *
                                        Matrix4x4::Scale(c.scale)));
        for (Vector3 p : points) {
            Vector3 expected = c.position + c.rotation * Vector3::Scale(c.scale, p);
            EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-3f));
            EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-3f));
            EXPECT_TRUE(Near(trs.MultiplyVector(p), c.rotation * Vector3::Scale(c.scale, p), 1e-3f));
            Vector4 homogeneous = trs * Vector4(p.x, p.y, p.z, 1);
            EXPECT_TRUE(Near(Vector3(homogeneous), expected, 1e-3f));
            EXPECT_NEAR(homogeneous.w, 1.0f, 1e-6f);
        }
        // A rotation has determinant 1, which leaves the product of the scales: 2 * 3 * 4 = 24 for
        // the third row and -1 for the mirrored one.
        EXPECT_NEAR(trs.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
    for (const TrsCase& c : kTrsCases) {
        Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        Matrix4x4 inverse = trs.inverse();
        // The tolerance is loose because a position near 100 divided by a scale of 0.1 puts
        // entries in the hundreds into the inverse.
        EXPECT_TRUE(MatrixNear(trs * inverse, Matrix4x4::Identity(), 1e-3f));
        EXPECT_TRUE(MatrixNear(inverse * trs, Matrix4x4::Identity(), 1e-3f));
        Vector3 p(3, -1, 2);
        EXPECT_TRUE(Near(inverse.MultiplyPoint(trs.MultiplyPoint(p)), p, 1e-3f));
    }
}

TEST(Matrix4x4Test, GeneralInverseOfRandomMatrices) {
    engine::RandomSource random(99);
    for (int i = 0; i < 200; ++i) {
        Matrix4x4 m;
        // All sixteen entries vary, including the bottom row, so an inverse that assumes an affine
        // matrix would fail.
        for (int k = 0; k < 16; ++k) m[k] = random.Range(-10.0f, 10.0f);
        if (std::fabs(m.determinant()) < 1.0f) continue;  // keep to well-conditioned samples
        ASSERT_TRUE(MatrixNear(m * m.inverse(), Matrix4x4::Identity(), 1e-3f)) << i;
    }
}

// A singular matrix is reported by a result of all zeros, so a zero determinant must be caught
// before it is divided by.
TEST(Matrix4x4Test, SingularInverseIsZeroNotNan) {
    // Row 2 is exactly twice row 0.
    Matrix4x4 dependentRows;
    const float rows[4][4] = {
        {0.1f, 0.7f, 1.3f, 2.9f}, {0.3f, 0.2f, 0.9f, 1.1f}, {0, 0, 0, 0}, {0.6f, 0.25f, 0.35f, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) dependentRows(r, c) = r == 2 ? 2.0f * rows[0][c] : rows[r][c];
    const Matrix4x4 cases[] = {
        Matrix4x4::Zero(),
        Matrix4x4::Scale(Vector3(0, 1, 1)),
        Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(20, 30, 40), Vector3(1, 0, 2)),
        dependentRows,
    };
    for (const Matrix4x4& m : cases) {
        Matrix4x4 inverse = m.inverse();
        for (int k = 0; k < 16; ++k) ASSERT_EQ(inverse[k], 0.0f) << k;
    }
}

TEST(Matrix4x4Test, RankDeficientInverseIsZeroDespiteRoundingResidue) {
    // Row 2 == row 0 + row 1 exactly (s = fl(f + g), z = fl(s - f) is exact for |f| >= |g|), with
    // full-precision values, so the computed determinant is usually a tiny rounding residue rather than 0.
    engine::RandomSource random(3);
    int residues = 0;
    for (int i = 0; i < 200; ++i) {
        Matrix4x4 m;
        for (int c = 0; c < 4; ++c) {
            // A magnitude of at least 1 against an addend of at most 1 gives the |f| >= |g| that
            // the exact subtraction needs.
            float f = random.Range(1.0f, 2.0f) * (random.value() < 0.5f ? -1.0f : 1.0f);
            float s = f + random.Range(-1.0f, 1.0f);
            m(0, c) = f;
            // This is the addend as rounded into s, not the random number itself, so row 0 + row 1
            // gives s without error.
            m(1, c) = s - f;
            m(2, c) = s;
            m(3, c) = random.Range(-3.0f, 3.0f);
        }
        residues += m.determinant() != 0.0f ? 1 : 0;
        Matrix4x4 inverse = m.inverse();
        for (int k = 0; k < 16; ++k) ASSERT_EQ(inverse[k], 0.0f) << i;
    }
    EXPECT_GT(residues, 0);  // the threshold, not luck, did the work
}

TEST(Matrix4x4Test, RotationAndScaleComeBackOutOfTrs) {
    for (const TrsCase& c : kTrsCases) {
        Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        EXPECT_TRUE(Near(trs.GetPosition(), c.position));
        // Comparing rebuilt matrices also works for the mirrored row, whose parts are not unique:
        // flipping x equals flipping y and turning half way round about z.
        Matrix4x4 rebuilt = Matrix4x4::TRS(trs.GetPosition(), trs.rotation(), trs.lossyScale());
        EXPECT_TRUE(MatrixNear(rebuilt, trs, 1e-4f));
        if (c.scale.x > 0 && c.scale.y > 0 && c.scale.z > 0) {
            EXPECT_TRUE(SameRotation(trs.rotation(), c.rotation));
            EXPECT_TRUE(Near(trs.lossyScale(), c.scale, 1e-4f));
        }
    }
}

TEST(Matrix4x4Test, LookAtPlacesAnObjectFacingTheTarget) {
    Matrix4x4 m = Matrix4x4::LookAt(Vector3(1, 2, 3), Vector3(11, 2, 3), Vector3::Up());
    EXPECT_TRUE(Near(m.GetPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), Vector3::Right()));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Up()), Vector3::Up()));
    // The target is 10 units away along +x, so the local point 10 ahead lands on it: the matrix
    // maps object space to world space.
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(0, 0, 10)), {11, 2, 3}));
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToOpenGlClipSpace) {
    const float zNear = 0.5f, zFar = 100.0f;
    Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, zNear, zFar);
    // The camera looks down -z: near and far planes land on z = -1 and z = +1.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -zNear)), {0, 0, -1}, 1e-4f));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -zFar)), {0, 0, 1}, 1e-4f));
    // With a 90 degree vertical field the top edge at distance d is y = d; the side edge is aspect * d.
    EXPECT_TRUE(
        Near(p.MultiplyPoint(Vector3(0, 10, -10)), {0, 1, p.MultiplyPoint(Vector3(0, 0, -10)).z}, 1e-4f));
    EXPECT_NEAR(p.MultiplyPoint(Vector3(20, 0, -10)).x, 1.0f, 1e-5f);
    // Before the divide, w is the distance in front of the camera, -z = 10; MultiplyPoint divides
    // by it.
    Vector4 clip = p * Vector4(0, 0, -10, 1);
    EXPECT_NEAR(clip.w, 10.0f, 1e-5f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheUnitCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 6, 1, 11);
    // Near and far are distances along -z, so z = -1 is the near face and maps to -1, while z =
    // -11 maps to +1.
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -2, -1)), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 6, -11)), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(0, 2, -6)), {0, 0, 0}));
}

}  // namespace
