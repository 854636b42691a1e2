#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 float matrix, column-major: members are named mRowCol and laid out column after column, so the
// memory is what a graphics API expects. Points are column vectors: M * v.
struct Matrix4x4 {
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    // The zero matrix.
    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m00(column0.x),
          m10(column0.y),
          m20(column0.z),
          m30(column0.w),
          m01(column1.x),
          m11(column1.y),
          m21(column1.z),
          m31(column1.w),
          m02(column2.x),
          m12(column2.y),
          m22(column2.z),
          m32(column2.w),
          m03(column3.x),
          m13(column3.y),
          m23(column3.z),
          m33(column3.w) {}

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    // Element at (row, column); throws std::out_of_range outside 0..3.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    // Element by column-major index 0..15 (index = row + 4 * column).
    float& operator[](int index);
    float operator[](int index) const;

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, Vector4 column);
    Vector4 GetRow(int index) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, Vector4 v);

    // Translation, then rotation, then scale when applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // The transform of an object at `from` facing `to` (its z axis towards `to`, y as close to `up` as
    // possible): TRS(from, LookRotation(to - from, up), One()). Not a view matrix; invert it for one.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    // Projections into OpenGL clip space: right-handed view (the camera looks down -z), z in -1..1.
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // General inverse. A singular (or numerically singular) matrix gives Zero(), never NaNs.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Full transform with the divide by w (skipped when w is 0).
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform: ignores the bottom row (fast path for TRS matrices).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Directions: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    Vector3 GetPosition() const { return {m03, m13, m23}; }
    // The rotation part of a TRS matrix (scale and shear removed).
    Quaternion rotation() const;
    // Column lengths of the upper 3x3; x turns negative when the matrix mirrors, so that
    // TRS(GetPosition(), rotation(), lossyScale()) rebuilds a TRS matrix.
    Vector3 lossyScale() const;
};

}  // namespace engine
