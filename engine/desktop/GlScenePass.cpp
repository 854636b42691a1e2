#include "engine/desktop/GlScenePass.h"

#include <cstddef>

#include "engine/desktop/PrimitiveMesh.h"

namespace engine {
namespace {

static_assert(sizeof(MeshVertex) == 6 * sizeof(float), "MeshVertex is uploaded as six floats");
static_assert(sizeof(SceneFlatVertex) == 7 * sizeof(float), "SceneFlatVertex is uploaded as seven floats");

const char* const kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uNormal;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vLocal;
void main() {
    vNormal = mat3(uNormal) * aNormal;
    vLocal = aPosition;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform float uBand;
uniform vec3 uLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
    float lit = max(dot(normalize(vNormal), -uLight), 0.0);
    float band = abs(vLocal.y) < uBand ? 0.35 : 1.0;
    outColor = vec4(uColor.rgb * band * (uAmbient + uLightColor * lit), uColor.a);
}
)";

const char* const kFlatVertex = R"(
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kFlatFragment = R"(
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

}  // namespace

GlScenePass::~GlScenePass() {
    for (auto& [texture, target] : targets_) {
        gl_.DeleteFramebuffers(1, &target.fbo);
        gl_.DeleteTextures(1, &target.color);
        gl_.DeleteRenderbuffers(1, &target.depth);
    }
    gl_.DeleteBuffers(6, meshVbo_);
    gl_.DeleteVertexArrays(6, meshVao_);
    if (flatVbo_) gl_.DeleteBuffers(1, &flatVbo_);
    if (flatVao_) gl_.DeleteVertexArrays(1, &flatVao_);
    if (meshProgram_) gl_.DeleteProgram(meshProgram_);
    if (flatProgram_) gl_.DeleteProgram(flatProgram_);
}

bool GlScenePass::Init(std::string* error) {
    meshProgram_ = gl_.BuildProgram(kMeshVertex, kMeshFragment, {"aPosition", "aNormal"}, error);
    flatProgram_ =
        meshProgram_ ? gl_.BuildProgram(kFlatVertex, kFlatFragment, {"aPosition", "aColor"}, error) : 0;
    if (!flatProgram_) return false;
    uModel_ = gl_.GetUniformLocation(meshProgram_, "uModel");
    uNormal_ = gl_.GetUniformLocation(meshProgram_, "uNormal");
    uMeshViewProj_ = gl_.GetUniformLocation(meshProgram_, "uViewProj");
    uColor_ = gl_.GetUniformLocation(meshProgram_, "uColor");
    uBand_ = gl_.GetUniformLocation(meshProgram_, "uBand");
    uLight_ = gl_.GetUniformLocation(meshProgram_, "uLight");
    uLightColor_ = gl_.GetUniformLocation(meshProgram_, "uLightColor");
    uAmbient_ = gl_.GetUniformLocation(meshProgram_, "uAmbient");
    uFlatViewProj_ = gl_.GetUniformLocation(flatProgram_, "uViewProj");

    gl_.GenVertexArrays(6, meshVao_);
    gl_.GenBuffers(6, meshVbo_);
    for (int i = 0; i < 6; ++i) {
        const PrimitiveMesh& mesh = PrimitiveMesh::Get(static_cast<PrimitiveType>(i));
        gl_.BindVertexArray(meshVao_[i]);
        gl_.BindBuffer(GL_ARRAY_BUFFER, meshVbo_[i]);
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                       mesh.vertices().data(), GL_STATIC_DRAW);
        gl_.EnableVertexAttribArray(0);
        gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl_.EnableVertexAttribArray(1);
        gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        meshVertices_[i] = static_cast<GLsizei>(mesh.vertices().size());
    }
    gl_.GenVertexArrays(1, &flatVao_);
    gl_.GenBuffers(1, &flatVbo_);
    gl_.BindVertexArray(flatVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneFlatVertex),
                            reinterpret_cast<const void*>(offsetof(SceneFlatVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(SceneFlatVertex),
                            reinterpret_cast<const void*>(offsetof(SceneFlatVertex, color)));
    gl_.BindVertexArray(0);
    return true;
}

GlScenePass::Target* GlScenePass::TargetFor(const RenderTexture& texture) {
    Target& target = targets_[&texture];
    if (target.fbo && target.width == texture.width() && target.height == texture.height()) return &target;
    if (!target.fbo) {
        gl_.GenFramebuffers(1, &target.fbo);
        target.color = gl_.NewTexture();
        gl_.GenRenderbuffers(1, &target.depth);
    }
    target.width = texture.width();
    target.height = texture.height();
    gl_.BindTexture(GL_TEXTURE_2D, target.color);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
    gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH24_STENCIL8, target.width, target.height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;
    return &target;
}

GLuint GlScenePass::TargetTexture(const std::string& name) const {
    const auto it = targetsByName_.find(name);
    return it == targetsByName_.end() ? 0 : it->second;
}

std::vector<std::string> GlScenePass::targetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : targetsByName_) names.push_back(name);
    return names;
}

void GlScenePass::DrawTargets(const SceneDrawList& list) {
    targetsByName_.clear();
    for (const SceneView& view : list.views) {
        if (!view.target) continue;
        Target* target = TargetFor(*view.target);
        if (!target) continue;
        gl_.BindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        DrawView(list, view, target->width, target->height);
        if (!view.target->name().empty()) targetsByName_[view.target->name()] = target->color;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Disable(GL_DEPTH_TEST);
}

void GlScenePass::DrawScreen(const SceneDrawList& list, int width, int height) {
    for (const SceneView& view : list.views)
        if (!view.target) DrawView(list, view, width, height);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.BindVertexArray(0);
}

void GlScenePass::DrawView(const SceneDrawList& list, const SceneView& view, int width, int height) {
    gl_.Viewport(0, 0, width, height);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
    switch (view.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            gl_.ClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
            gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            gl_.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Matrix4x4 viewProjection = view.projection * view.view;

    gl_.UseProgram(meshProgram_);
    gl_.UniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, &viewProjection.m00);
    const Vector3 light = list.lightDirection.normalized();
    gl_.Uniform3f(uLight_, light.x, light.y, light.z);
    gl_.Uniform3f(uLightColor_, list.lightColor.r, list.lightColor.g, list.lightColor.b);
    gl_.Uniform3f(uAmbient_, list.ambient.r, list.ambient.g, list.ambient.b);
    for (const SceneMesh& mesh : view.meshes) {
        const int type = static_cast<int>(mesh.mesh);
        const Matrix4x4 normal = mesh.model.inverse().transpose();
        gl_.UniformMatrix4fv(uModel_, 1, GL_FALSE, &mesh.model.m00);
        gl_.UniformMatrix4fv(uNormal_, 1, GL_FALSE, &normal.m00);
        gl_.Uniform4f(uColor_, mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a);
        gl_.Uniform1f(uBand_, mesh.band);
        gl_.BindVertexArray(meshVao_[type]);
        gl_.DrawArrays(GL_TRIANGLES, 0, meshVertices_[type]);
        ++drawCalls_;
    }
    // The ground lies under everything: it takes the depth test but writes none, so its layers (grass,
    // stripes, markings) stack in order.
    gl_.DepthMask(GL_FALSE);
    DrawFlats(view.ground, viewProjection);
    DrawFlats(view.flats, viewProjection);
    gl_.DepthMask(GL_TRUE);
}

void GlScenePass::DrawFlats(const std::vector<SceneFlatVertex>& vertices, const Matrix4x4& viewProjection) {
    if (vertices.empty()) return;
    gl_.UseProgram(flatProgram_);
    gl_.UniformMatrix4fv(uFlatViewProj_, 1, GL_FALSE, &viewProjection.m00);
    gl_.BindVertexArray(flatVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneFlatVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls_;
}

}  // namespace engine
