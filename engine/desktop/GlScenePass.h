#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/GlApi.h"
#include "engine/desktop/SceneDrawList.h"

namespace engine {

class RenderTexture;

// Draws the 3D pass's list with OpenGL: per view, clear as the camera says, the lit meshes (one
// directional light and ambient), then the ground layers and the blended strips and quads. Views with a
// target texture draw into an off-screen buffer of its size (DrawTargets), the rest into the bound
// framebuffer (DrawScreen). Main thread, with the context current.
class GlScenePass {
public:
    explicit GlScenePass(GlApi& gl) : gl_(gl) {}
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    bool Init(std::string* error);
    void DrawTargets(const SceneDrawList& list);
    // Into the framebuffer bound now, width x height pixels; leaves the depth test off for the UI.
    void DrawScreen(const SceneDrawList& list, int width, int height);

    // The colour texture a render texture was drawn into, by the texture's name (0 when none): what a raw
    // image naming it shows.
    GLuint TargetTexture(const std::string& name) const;
    // The names of the render textures drawn in the last DrawTargets.
    std::vector<std::string> targetNames() const;
    // Draw calls issued so far.
    long long drawCalls() const { return drawCalls_; }

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    void DrawView(const SceneDrawList& list, const SceneView& view, int width, int height);
    void DrawFlats(const std::vector<SceneFlatVertex>& vertices, const Matrix4x4& viewProjection);
    Target* TargetFor(const RenderTexture& texture);

    GlApi& gl_;
    GLuint meshProgram_ = 0, flatProgram_ = 0;
    GLint uModel_ = -1, uNormal_ = -1, uMeshViewProj_ = -1, uColor_ = -1, uLight_ = -1, uLightColor_ = -1,
          uAmbient_ = -1, uBand_ = -1, uFlatViewProj_ = -1;
    GLuint meshVao_[6] = {}, meshVbo_[6] = {};
    GLsizei meshVertices_[6] = {};
    GLuint flatVao_ = 0, flatVbo_ = 0;
    std::map<const RenderTexture*, Target> targets_;
    std::map<std::string, GLuint> targetsByName_;
    long long drawCalls_ = 0;
};

}  // namespace engine
