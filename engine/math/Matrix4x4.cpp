/*
 * Implements element access, products, transform and projection builders, inversion and
 * decomposition for a column-major float matrix. Indexed access is range-checked and goes through
 * one table of member pointers, while the vector transforms name the members directly. TRS builds
 * on Rotate, and LookAt on TRS; rotation() and lossyScale() take such a matrix apart again.
 * inverse() and determinant() copy the elements to double and work from the same set of 2x2
 * minors.
 */
#include "engine/math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Member for each column-major index, so indexing needs no layout assumptions.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

// Row and column are checked separately because a bad pair can still give a valid index: (5, 0)
// would land on 5, which is m11. A good pair such as (1, 3) gives 1 + 4 * 3 = 13, the table slot
// of m13.
int CheckedIndex(int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3)
        throw std::out_of_range("Matrix4x4 row and column must be 0..3");
    return row + 4 * column;
}

int CheckedIndex(int index) {
    if (index < 0 || index > 15) throw std::out_of_range("Matrix4x4 index must be 0..15");
    return index;
}

// Element access would reject a bad index too; checking first gives a message that fits a single
// row or column argument.
void CheckVectorIndex(int index) {
    if (index < 0 || index > 3) throw std::out_of_range("Matrix4x4 row or column must be 0..3");
}

// Row-major double copy: the inverse and determinant lose less to cancellation in double.
struct Rows {
    double a[4][4];
    explicit Rows(const Matrix4x4& m) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) a[r][c] = m(r, c);
    }
};

// 2x2 minors of the top two and bottom two rows; the determinant and the adjugate are built from them.
struct Minors {
    // s0 to s5 take the column pairs 01, 02, 03, 12, 13, 23 from rows 0 and 1; c0 to c5 take the
    // same pairs from rows 2 and 3. The formulas in inverse() depend on this numbering.
    double s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    explicit Minors(const double (&a)[4][4]) {
        s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    }
    // Laplace expansion along the top two rows: each s minor meets the c minor of the two
    // remaining columns, so the indices in a term add up to 5. For the identity only s0 * c5 is
    // nonzero, giving 1.
    double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float& Matrix4x4::operator()(int row, int column) {
    return this->*kElements[CheckedIndex(row, column)];
}
float Matrix4x4::operator()(int row, int column) const {
    return this->*kElements[CheckedIndex(row, column)];
}
float& Matrix4x4::operator[](int index) {
    return this->*kElements[CheckedIndex(index)];
}
float Matrix4x4::operator[](int index) const {
    return this->*kElements[CheckedIndex(index)];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckVectorIndex(index);
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    CheckVectorIndex(index);
    for (int r = 0; r < 4; ++r) (*this)(r, index) = column[r];
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckVectorIndex(index);
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

// In a * b applied to a column vector, b acts first. The sums go into a separate matrix, so m = m
// * n reads unmodified operands throughout.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
            result(r, c) = sum;
        }
    }
    return result;
}

// v.w decides how much of the fourth column is added: 1 moves a point by the translation, 0 leaves
// a direction unmoved.
Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Multiplying each rotation column by one scale component gives R * S without a full matrix
// product. The translation goes in afterwards and stays unscaled, and the bottom row remains 0, 0,
// 0, 1 from Rotate. A zero scale component makes the result singular, so its inverse() is Zero().
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 m = Rotate(rotation);
    m.m00 *= scale.x;
    m.m10 *= scale.x;
    m.m20 *= scale.x;
    m.m01 *= scale.y;
    m.m11 *= scale.y;
    m.m21 *= scale.y;
    m.m02 *= scale.z;
    m.m12 *= scale.z;
    m.m22 *= scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 m = Identity();
    m.m03 = offset.x;
    m.m13 = offset.y;
    m.m23 = offset.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz);
    m.m01 = xy - wz;
    m.m02 = xz + wy;
    m.m10 = xy + wz;
    m.m11 = 1.0f - (xx + zz);
    m.m12 = yz - wx;
    m.m20 = xz - wy;
    m.m21 = yz + wx;
    m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 m;
    m.m00 = scale.x;
    m.m11 = scale.y;
    m.m22 = scale.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

// The field of view is vertical: f, the cotangent of its half, scales y directly and x after
// division by aspect. Aspect must be nonzero and zNear must differ from zFar, as both end up in
// divisors. With zNear 1 and zFar 3, m22 is -2 and m23 is -3, so z = -1 gives -1 / 1 = -1 and z =
// -3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    double f = 1.0 / std::tan(fieldOfViewDegrees * (3.14159265358979323846 / 180.0) * 0.5);
    double depth = static_cast<double>(zNear) - zFar;
    Matrix4x4 m;
    m.m00 = static_cast<float>(f / aspect);
    m.m11 = static_cast<float>(f);
    m.m22 = static_cast<float>((static_cast<double>(zFar) + zNear) / depth);
    m.m23 = static_cast<float>(2.0 * zFar * zNear / depth);
    // Puts -z into w, so the later divide shrinks things in proportion to their distance.
    m.m32 = -1.0f;
    return m;
}

// Each axis is scaled and shifted so its two bounds land on -1 and 1; paired bounds must differ.
// With left 0 and right 800, m00 is 0.0025 and m03 is -1, so x = 800 maps to 1. w stays 1, hence
// no perspective.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::inverse() const {
    Rows rows(*this);
    const auto& a = rows.a;
    Minors k(a);
    double det = k.Determinant();
    // NaN or infinite elements surface here as a non-finite determinant.
    if (!std::isfinite(det) || det == 0.0) return Zero();

    // Rank-deficient float input rarely gives an exact zero, only a determinant that is tiny next to the
    // Hadamard bound (product of row or column lengths). Treat that as singular rather than returning
    // huge garbage.
    double rowBound = 1.0, columnBound = 1.0;
    for (int i = 0; i < 4; ++i) {
        double rowSq = 0.0, columnSq = 0.0;
        for (int j = 0; j < 4; ++j) {
            rowSq += a[i][j] * a[i][j];
            columnSq += a[j][i] * a[j][i];
        }
        rowBound *= std::sqrt(rowSq);
        columnBound *= std::sqrt(columnSq);
    }
    // The test is relative, so small but well-formed matrices still invert: Scale with 0.001 on
    // each axis has determinant 1e-9, and both bounds are 1e-9 too.
    if (std::fabs(det) <= 1e-12 * std::min(rowBound, columnBound)) return Zero();

    double inv = 1.0 / det;
    double b[4][4];
    // Adjugate divided by the determinant. The first two columns combine elements of rows 0 and 1
    // with the c minors, the last two combine rows 2 and 3 with the s minors. For a uniform scale
    // of 2, c5 is 2 and the determinant 8, so this entry is 2 * 2 / 8 = 0.5.
    b[0][0] = (a[1][1] * k.c5 - a[1][2] * k.c4 + a[1][3] * k.c3) * inv;
    b[0][1] = (-a[0][1] * k.c5 + a[0][2] * k.c4 - a[0][3] * k.c3) * inv;
    b[0][2] = (a[3][1] * k.s5 - a[3][2] * k.s4 + a[3][3] * k.s3) * inv;
    b[0][3] = (-a[2][1] * k.s5 + a[2][2] * k.s4 - a[2][3] * k.s3) * inv;
    b[1][0] = (-a[1][0] * k.c5 + a[1][2] * k.c2 - a[1][3] * k.c1) * inv;
    b[1][1] = (a[0][0] * k.c5 - a[0][2] * k.c2 + a[0][3] * k.c1) * inv;
    b[1][2] = (-a[3][0] * k.s5 + a[3][2] * k.s2 - a[3][3] * k.s1) * inv;
    b[1][3] = (a[2][0] * k.s5 - a[2][2] * k.s2 + a[2][3] * k.s1) * inv;
    b[2][0] = (a[1][0] * k.c4 - a[1][1] * k.c2 + a[1][3] * k.c0) * inv;
    b[2][1] = (-a[0][0] * k.c4 + a[0][1] * k.c2 - a[0][3] * k.c0) * inv;
    b[2][2] = (a[3][0] * k.s4 - a[3][1] * k.s2 + a[3][3] * k.s0) * inv;
    b[2][3] = (-a[2][0] * k.s4 + a[2][1] * k.s2 - a[2][3] * k.s0) * inv;
    b[3][0] = (-a[1][0] * k.c3 + a[1][1] * k.c1 - a[1][2] * k.c0) * inv;
    b[3][1] = (a[0][0] * k.c3 - a[0][1] * k.c1 + a[0][2] * k.c0) * inv;
    b[3][2] = (-a[3][0] * k.s3 + a[3][1] * k.s1 - a[3][2] * k.s0) * inv;
    b[3][3] = (a[2][0] * k.s3 - a[2][1] * k.s1 + a[2][2] * k.s0) * inv;

    Matrix4x4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float value = static_cast<float>(b[r][c]);
            // An entry can fit a double yet overflow a float, as the inverse of a 1e-40 scale
            // does. One such entry discards the whole result, so callers get no partly infinite
            // matrix.
            if (!std::isfinite(value)) return Zero();
            result(r, c) = value;
        }
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) result(r, c) = (*this)(c, r);
    return result;
}

// Applies no near-singular threshold, so this can be tiny but nonzero for a matrix whose inverse()
// is Zero().
float Matrix4x4::determinant() const {
    Rows rows(*this);
    return static_cast<float>(Minors(rows.a).Determinant());
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 result{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                   m20 * p.x + m21 * p.y + m22 * p.z + m23};
    // For a TRS matrix w is exactly 1 with finite input; for a Perspective matrix it is -p.z, so a
    // point at z = 0 comes back undivided.
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    return w != 0.0f ? result / w : result;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Scale still applies, so a unit vector may come back with another length. Surface normals under
// non-uniform scale need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

Quaternion Matrix4x4::rotation() const {
    // The z and y columns fix the orientation; a mirrored x column is then accounted to the scale.
    return Quaternion::LookRotation(Vector3(m02, m12, m22), Vector3(m01, m11, m21));
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 x{m00, m10, m20}, y{m01, m11, m21}, z{m02, m12, m22};
    // The triple product is the determinant of the upper 3x3, negative when an odd number of axes
    // is mirrored. Which axis was flipped is not recoverable, so x takes the sign: an unrotated
    // scale of (1, -1, 1) reads back as (-1, 1, 1), with rotation() supplying a half turn about z.
    float mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f ? -1.0f : 1.0f;
    return {mirrored * x.magnitude(), y.magnitude(), z.magnitude()};
}

}  // namespace engine
