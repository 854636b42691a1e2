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
// directional light and ambient), then the arena's ground layers and net and the blended strips and quads.
// Meshes are drawn by material: the opaque ones one instanced call per shape, then the translucent ones in
// their order; the shapes' vertices are uploaded once, as is the arena (until the list brings another one).
// Views with a target texture draw into an off-screen buffer of its size (DrawTargets), the rest into the
// bound framebuffer (DrawScreen). Main thread, with the context current.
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
    // Static vertex data uploaded so far (the arena's), in vertices.
    long long staticVerticesUploaded() const { return staticUploaded_; }

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // The GPU copy of an arena, kept while the list's builder keeps the arena.
    struct StaticBuffer {
        std::weak_ptr<const SceneStaticFlats> source;
        GLuint vao = 0, vbo = 0;
    };
    void DrawView(const SceneDrawList& list, const SceneView& view, int width, int height);
    void DrawMeshes(const std::vector<SceneMesh>& meshes);
    void DrawArena(const std::shared_ptr<const SceneStaticFlats>& arena);
    void DrawFlats(const std::vector<SceneFlatVertex>& vertices);
    void SetBlending(bool on);
    void ForgetStaleArenas();
    Target* TargetFor(const RenderTexture& texture);

    GlApi& gl_;
    GLuint meshProgram_ = 0, flatProgram_ = 0;
    GLint uMeshViewProj_ = -1, uLight_ = -1, uLightColor_ = -1, uAmbient_ = -1, uFlatViewProj_ = -1;
    GLuint meshVao_[6] = {}, meshVbo_[6] = {}, meshIbo_[6] = {};
    GLsizei meshIndices_[6] = {};
    GLuint instanceVbo_ = 0;
    GLuint flatVao_ = 0, flatVbo_ = 0;
    bool blending_ = true;
    std::vector<float> instances_;  // per frame, reused
    std::map<const SceneStaticFlats*, StaticBuffer> arenas_;
    std::map<const RenderTexture*, Target> targets_;
    std::map<std::string, GLuint> targetsByName_;
    long long drawCalls_ = 0;
    long long staticUploaded_ = 0;
};

}  // namespace engine
