#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class GameObject;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A camera in the world, looking along its object's forward axis (scale is ignored): perspective, or
// orthographic (a view orthographicSize metres high each side of its axis, the same at every distance). State
// only: the projections below are exact, nothing is drawn here; the desktop backend draws what enabled
// cameras see, tests read it back.
//
// It draws into its target texture when it has one, else onto the screen; its pixel size and default
// aspect follow that target (the device's screen size for the screen). Screen points are in pixels from
// the bottom-left corner, with z the distance in front of the camera in metres; viewport points are the
// same in 0..1.
class Camera : public Behaviour {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    Camera() = default;

    // The first enabled camera, in the order they were enabled, on an object tagged "MainCamera"; null if
    // none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Vertical, in degrees; kept within 1e-5..179.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in metres when orthographic; kept above 1e-5.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float metres);
    // The near plane stays positive and in front of the far one.
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float metres);
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float metres);
    // Width over height: the target's unless set; ResetAspect goes back to following the target.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspectOverride_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    // Cameras with a higher depth draw later (on top).
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }

    // Which layers it draws (LayerMask bits); everything by default.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return LayerMask::Contains(cullingMask_, layer); }
    bool Sees(const GameObject& object) const;

    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    // Draws one frame now, enabled or not (an off-screen portrait, say). Counted for tests.
    void Render();
    int renderCount() const { return renderCount_; }
    int lastRenderFrame() const { return lastRenderFrame_; }

    // World to view space (right-handed, looking down -z) and view to clip space, for drawing.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Rays start on the near plane and run through the point (along the view axis when orthographic).
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 ScreenToViewport(Vector2 screen) const;
    // The camera-space point (x right, y up, z forward) at a viewport point and a distance ahead.
    Vector3 ViewportToLocal(Vector2 viewport, float distance) const;

    // Metres per unit of viewport offset from the centre, at a distance ahead (x and y).
    Vector2 ViewExtent(float distance) const;

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float aspectOverride_ = 0.0f;  // 0: follow the target
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
    int cullingMask_ = LayerMask::Everything;
    std::shared_ptr<RenderTexture> targetTexture_;
    int renderCount_ = 0;
    int lastRenderFrame_ = -1;
};

}  // namespace engine
