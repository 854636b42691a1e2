/*
 * Converts points between world, viewport and screen space from the object's transform, the lens
 * values and the target's pixel size. Screen points are divided by the pixel size into viewport
 * points, ViewportToLocal scales those by ViewExtent into camera space, and the transform carries
 * them into the world; the opposite direction undoes the same steps. Nothing derived is stored, so
 * a changed transform, lens or target shows in the next call. Enabling and disabling maintain the
 * camera system's list, which allCameras filters and main searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Device.h"
#include "engine/render/CameraSystem.h"

namespace engine {

void Camera::OnEnable() {
    CameraSystem::Current().cameras.Add(this);
}

void Camera::OnDisable() {
    if (CameraSystem* system = CameraSystem::Find()) system->cameras.Remove(this);
}

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->CompareTag(MainCameraTag)) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (CameraSystem* system = CameraSystem::Find())
        for (Camera* camera : system->cameras.Live())
            if (camera->isActiveAndEnabled()) out.push_back(camera);
    return out;
}

void Camera::SetFieldOfView(float degrees) {
    // NaN is dropped first because it fails ordinary comparisons and could slip through a clamp.
    // The 179 limit keeps the tangent of the half angle finite (about 115), and the lower limit
    // keeps ViewExtent above zero, since WorldToViewportPoint divides by it.
    if (std::isnan(degrees)) return;
    fieldOfView_ = Mathf::Clamp(degrees, 1e-5f, 179.0f);
}

void Camera::SetOrthographicSize(float metres) {
    if (std::isnan(metres)) return;
    orthographicSize_ = Mathf::Max(metres, 1e-5f);
}

void Camera::SetNearClipPlane(float metres) {
    // Written as a negated test so that NaN takes the 0.01 fallback along with zero and negatives.
    if (!(metres > 0.0f)) metres = 0.01f;
    nearClipPlane_ = metres;
    // The near plane wins: with far at 1000, setting near to 1500 moves far to about 1500.01.
    // SetFarClipPlane never moves near, so callers setting both should set near first.
    if (farClipPlane_ <= nearClipPlane_) farClipPlane_ = nearClipPlane_ + 0.01f;
}

void Camera::SetFarClipPlane(float metres) {
    if (std::isnan(metres)) return;
    farClipPlane_ = Mathf::Max(metres, nearClipPlane_ + 0.01f);
}

int Camera::pixelWidth() const {
    return targetTexture_ ? targetTexture_->width() : Mathf::Max(1, Device::ScreenWidth());
}

int Camera::pixelHeight() const {
    return targetTexture_ ? targetTexture_->height() : Mathf::Max(1, Device::ScreenHeight());
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetAspect(float aspect) {
    // Zero, negative, NaN and infinite values all store 0, which aspect() reads as following the
    // target.
    aspectOverride_ = aspect > 0.0f && std::isfinite(aspect) ? aspect : 0.0f;
}

bool Camera::Sees(const GameObject& object) const {
    return SeesLayer(object.layer());
}

void Camera::Render() {
    ++renderCount_;
    lastRenderFrame_ = Runtime::Current() ? Runtime::Current()->frameCount() : -1;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::One());
    // The pose uses unit scale so the object's own scale cannot stretch the view. Negating z turns
    // forward into -z: a point 5 metres ahead ends up at z = -5.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float halfWidth = orthographicSize_ * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, nearClipPlane_,
                                farClipPlane_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Vector2 Camera::ViewExtent(float distance) const {
    if (orthographic_) return {orthographicSize_ * aspect(), orthographicSize_};
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    return {tanHalf * aspect() * distance, tanHalf * distance};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    // A point in the camera's own plane has no perspective projection; keep the division finite.
    const float z = orthographic_                ? 1.0f
                    : std::fabs(local.z) < 1e-7f ? (local.z < 0.0f ? -1e-7f : 1e-7f)
                                                 : local.z;
    // With a 90 degree field of view, aspect 1 and local (1, 0, 2), the extent is (2, 2) and
    // viewport x is 0.75. Behind a perspective camera the extent is negative and mirrors x and y;
    // the returned z stays negative, so callers can tell.
    const Vector2 extent = ViewExtent(z);
    return {local.x / extent.x * 0.5f + 0.5f, local.y / extent.y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector2 Camera::ScreenToViewport(Vector2 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())};
}

Vector3 Camera::ViewportToLocal(Vector2 viewport, float distance) const {
    const Vector2 extent = ViewExtent(distance);
    return {(viewport.x * 2.0f - 1.0f) * extent.x, (viewport.y * 2.0f - 1.0f) * extent.y, distance};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return transform()->position() +
           transform()->rotation() * ViewportToLocal({viewport.x, viewport.y}, viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 v = ScreenToViewport({screen.x, screen.y});
    return ViewportToWorldPoint({v.x, v.y, screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector3 onNear = ViewportToLocal(viewport, nearClipPlane_);
    const Quaternion rotation = transform()->rotation();
    // In perspective the near-plane point, measured from the camera, is also the direction through
    // it; orthographic rays are all parallel to forward.
    return Ray(transform()->position() + rotation * onNear,
               rotation * (orthographic_ ? Vector3::Forward() : onNear));
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(ScreenToViewport(screen));
}

}  // namespace engine
