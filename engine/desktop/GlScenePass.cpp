/*
 * Turns a scene draw list into OpenGL calls, view by view, with one program for lit instanced
 * meshes and one for flat coloured triangles. Init builds the programs and uploads the six shapes,
 * and has to succeed before drawing. DrawTargets renders the views that own a texture and records
 * their colour textures by name; DrawScreen renders the others into whatever framebuffer is bound.
 * Both go through DrawView, which sets the state and hands over to the mesh, arena and flat steps
 * in that order. Those steps share a remembered blend state, so blending must be switched through
 * SetBlending or the memory goes stale.
 */
#include "engine/desktop/GlScenePass.h"

#include <cstddef>
#include <cstdint>

#include "engine/desktop/PrimitiveMesh.h"

namespace engine {
namespace {

// The stride and offsets given to OpenGL come from this struct and its bytes are copied as they
// are. Padding or an added field would stop the build here instead of changing what is uploaded
// unnoticed.
static_assert(sizeof(MeshVertex) == 6 * sizeof(float), "MeshVertex is uploaded as six floats");
// Three position floats and four colour floats, 28 bytes in all; the arena and the per-frame flats
// share this layout.
static_assert(sizeof(SceneFlatVertex) == 7 * sizeof(float), "SceneFlatVertex is uploaded as seven floats");

// One instance per mesh: its model matrix and normal matrix by columns, its colour and band.
const char* const kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec3 iNormal0;
in vec3 iNormal1;
in vec3 iNormal2;
in vec4 iColor;
in float iBand;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vLocal;
flat out vec4 vColor;
flat out float vBand;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vLocal = aPosition;
    vColor = iColor;
    vBand = iBand;
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The light direction points away from the light, hence the minus: a normal of (0, 1, 0) under
// light (0, -1, 0) gives lit = 1, and a face turned away gets 0 and keeps just the ambient part.
// Fragments whose model-space height is within vBand of the middle are darkened to 0.35. With a
// band of 0 the test is never true, so the mesh has no stripe.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
flat in float vBand;
uniform vec3 uLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
    float lit = max(dot(normalize(vNormal), -uLight), 0.0);
    float band = abs(vLocal.y) < vBand ? 0.35 : 1.0;
    outColor = vec4(vColor.rgb * band * (uAmbient + uLightColor * lit), vColor.a);
}
)";

// The instance attributes follow the two vertex attributes: 4 columns, 3 columns, colour, band.
constexpr GLuint kInstanceAttributes = 9;
// Float counts in the order of the i... attributes of the mesh shader. They add up to 16 + 9 + 4 +
// 1 = 30, which must equal kInstanceFloats and match the order in which DrawMeshes appends values.
// The colour therefore starts at float 25 and the band at float 29.
constexpr GLint kInstanceSizes[kInstanceAttributes] = {4, 4, 4, 4, 3, 3, 3, 4, 1};
constexpr int kInstanceFloats = 30;

// Positions arrive in world space, so there is no model matrix, and the colour passes through
// unlit.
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

// Needs the context to be current. The mesh arrays are deleted without a check because OpenGL
// ignores the name 0 in these calls, so a pass whose Init failed early can be destroyed too.
GlScenePass::~GlScenePass() {
    for (auto& [texture, target] : targets_) {
        gl_.DeleteFramebuffers(1, &target.fbo);
        gl_.DeleteTextures(1, &target.color);
        gl_.DeleteRenderbuffers(1, &target.depth);
    }
    for (auto& [key, buffer] : arenas_) {
        gl_.DeleteBuffers(1, &buffer.vbo);
        gl_.DeleteVertexArrays(1, &buffer.vao);
    }
    gl_.DeleteBuffers(6, meshVbo_);
    gl_.DeleteBuffers(6, meshIbo_);
    gl_.DeleteVertexArrays(6, meshVao_);
    if (instanceVbo_) gl_.DeleteBuffers(1, &instanceVbo_);
    if (flatVbo_) gl_.DeleteBuffers(1, &flatVbo_);
    if (flatVao_) gl_.DeleteVertexArrays(1, &flatVao_);
    if (meshProgram_) gl_.DeleteProgram(meshProgram_);
    if (flatProgram_) gl_.DeleteProgram(flatProgram_);
}

namespace {

// The flat vertex layout (position, colour) of the buffer bound now, into the VAO bound now.
void FlatLayout(GlApi& gl) {
    // Locations 0 and 1 are those BuildProgram assigns to aPosition and aColor, by their order in
    // the name list. The pointer calls store the buffer bound at that moment in the VAO, so both
    // must be bound beforehand.
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneFlatVertex),
                           reinterpret_cast<const void*>(offsetof(SceneFlatVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(SceneFlatVertex),
                           reinterpret_cast<const void*>(offsetof(SceneFlatVertex, color)));
}

// The instance attributes from `first` instance on, of the instance buffer bound now.
void InstanceLayout(GlApi& gl, std::size_t first) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // Byte offset of the first instance: with a stride of 120 bytes, first = 2 starts at 240. The
    // loop then steps through the attributes, so the colour (i = 7, location 9) lands at 240 + 100
    // = 340.
    std::size_t offset = first * stride;
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        gl.VertexAttribPointer(2 + i, kInstanceSizes[i], GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(kInstanceSizes[i]) * sizeof(float);
    }
}

}  // namespace

// Returns false, with the reason in *error, when either program fails to build; uniforms and
// buffers are set up only after both exist.
bool GlScenePass::Init(std::string* error) {
    meshProgram_ = gl_.BuildProgram(kMeshVertex, kMeshFragment,
                                    {"aPosition", "aNormal", "iModel0", "iModel1", "iModel2", "iModel3",
                                     "iNormal0", "iNormal1", "iNormal2", "iColor", "iBand"},
                                    error);
    // The second program is not attempted when the first failed. That keeps the first error text
    // intact and lets the single test below cover both failures.
    flatProgram_ =
        meshProgram_ ? gl_.BuildProgram(kFlatVertex, kFlatFragment, {"aPosition", "aColor"}, error) : 0;
    if (!flatProgram_) return false;
    uMeshViewProj_ = gl_.GetUniformLocation(meshProgram_, "uViewProj");
    uLight_ = gl_.GetUniformLocation(meshProgram_, "uLight");
    uLightColor_ = gl_.GetUniformLocation(meshProgram_, "uLightColor");
    uAmbient_ = gl_.GetUniformLocation(meshProgram_, "uAmbient");
    uFlatViewProj_ = gl_.GetUniformLocation(flatProgram_, "uViewProj");

    gl_.GenBuffers(1, &instanceVbo_);
    gl_.GenVertexArrays(6, meshVao_);
    gl_.GenBuffers(6, meshVbo_);
    gl_.GenBuffers(6, meshIbo_);
    // The loop index is cast straight to PrimitiveType and later used to index the VAO, buffer and
    // count arrays, so the shapes must have the values 0 to 5. A seventh shape would need larger
    // arrays and new bounds in the loops here and in DrawMeshes.
    for (int i = 0; i < 6; ++i) {
        const PrimitiveMesh& mesh = PrimitiveMesh::Get(static_cast<PrimitiveType>(i));
        gl_.BindVertexArray(meshVao_[i]);
        gl_.BindBuffer(GL_ARRAY_BUFFER, meshVbo_[i]);
        gl_.BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(mesh.uniqueVertices().size() * sizeof(MeshVertex)),
                       mesh.uniqueVertices().data(), GL_STATIC_DRAW);
        gl_.EnableVertexAttribArray(0);
        gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl_.EnableVertexAttribArray(1);
        gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        // The index buffer binding is part of the VAO, so it is recorded by binding it while this
        // shape's VAO is bound. Drawing later needs no index buffer bind.
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_[i]);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint16_t)),
                       mesh.indices().data(), GL_STATIC_DRAW);
        meshIndices_[i] = static_cast<GLsizei>(mesh.indices().size());
        // Switches the array buffer so that the instance attributes read from the shared instance
        // buffer, while locations 0 and 1 keep pointing at this shape's vertices. A divisor of 1
        // advances these attributes once per instance instead of once per vertex.
        gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint a = 0; a < kInstanceAttributes; ++a) {
            gl_.EnableVertexAttribArray(2 + a);
            gl_.VertexAttribDivisor(2 + a, 1);
        }
        InstanceLayout(gl_, 0);
    }
    gl_.GenVertexArrays(1, &flatVao_);
    gl_.GenBuffers(1, &flatVbo_);
    gl_.BindVertexArray(flatVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    FlatLayout(gl_);
    gl_.BindVertexArray(0);
    return true;
}

// Finds or makes the off-screen buffer for a render texture, keyed by its address. An unchanged
// size returns the stored one at once; a changed size gives the existing texture and renderbuffer
// new storage under the same names, so a colour texture id survives a resize. Null means the
// framebuffer is not complete, and DrawTargets then skips the view.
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
    // NewTexture leaves a fresh texture bound, but on a resize the old one is not, so it is bound
    // here for both cases. The null pixels below reserve storage without uploading anything.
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

// An arena's GPU copy holds a weak reference, so it does not keep the arena alive; once the last
// owner lets go, its buffers are freed here. Erasing returns the next iterator, which is why the
// loop advances it only in the other branch.
void GlScenePass::ForgetStaleArenas() {
    for (auto it = arenas_.begin(); it != arenas_.end();) {
        if (it->second.source.expired()) {
            gl_.DeleteBuffers(1, &it->second.vbo);
            gl_.DeleteVertexArrays(1, &it->second.vao);
            it = arenas_.erase(it);
        } else {
            ++it;
        }
    }
}

// Run this before DrawScreen when the screen shows the results: it leaves framebuffer 0 bound, and
// the name table it rebuilds is what TargetTexture answers from. If two targets share a name, the
// later view wins; a target without a name is drawn but cannot be looked up.
void GlScenePass::DrawTargets(const SceneDrawList& list) {
    ForgetStaleArenas();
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
    SetBlending(true);
    gl_.BindVertexArray(0);
}

// Skips the GL call when the wanted state is already set. DrawView enables blending directly and
// sets the flag with it, since other code, such as the UI renderer, may have changed the real
// state in between.
void GlScenePass::SetBlending(bool on) {
    if (on == blending_) return;
    if (on)
        gl_.Enable(GL_BLEND);
    else
        gl_.Disable(GL_BLEND);
    blending_ = on;
}

void GlScenePass::DrawView(const SceneDrawList& list, const SceneView& view, int width, int height) {
    // Clearing obeys the scissor box and the depth mask, so both are reset before the switch. With
    // depth writes still off, the depth clear would have no effect.
    gl_.Viewport(0, 0, width, height);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.DepthMask(GL_TRUE);
    switch (view.clearFlags) {
        // A skybox view is cleared to its background colour just like a solid one; no sky is drawn
        // here.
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
    blending_ = true;
    // Colour mixes by source alpha, while alpha itself accumulates: 0.5 drawn over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75. Using source alpha for both would give 0.5 and make the target more
    // transparent than what was drawn into it.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Matrix4x4 viewProjection = view.projection * view.view;

    if (!view.meshes.empty()) {
        gl_.UseProgram(meshProgram_);
        gl_.UniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, &viewProjection.m00);
        // The shader normalises the surface normal but not the light, so the light must have unit
        // length here or the brightness would scale with it.
        const Vector3 light = list.lightDirection.normalized();
        gl_.Uniform3f(uLight_, light.x, light.y, light.z);
        gl_.Uniform3f(uLightColor_, list.lightColor.r, list.lightColor.g, list.lightColor.b);
        gl_.Uniform3f(uAmbient_, list.ambient.r, list.ambient.g, list.ambient.b);
        DrawMeshes(view.meshes);
    }
    // The ground lies under everything: it takes the depth test but writes none, so its layers (grass,
    // stripes, markings) stack in order.
    gl_.DepthMask(GL_FALSE);
    if (view.arena || !view.flats.empty()) {
        gl_.UseProgram(flatProgram_);
        gl_.UniformMatrix4fv(uFlatViewProj_, 1, GL_FALSE, &viewProjection.m00);
    }
    if (view.arena) DrawArena(view.arena);
    DrawFlats(view.flats);
    gl_.DepthMask(GL_TRUE);
    SetBlending(true);
}

// Sorts pointers to the meshes, writes one 30-float record per mesh in that order, uploads them
// all once and then draws each run of equal shape and opacity with one instanced call. Position n
// in the order and record n in the buffer belong together, so the two must not be reordered
// separately.
void GlScenePass::DrawMeshes(const std::vector<SceneMesh>& meshes) {
    // By material: the opaque meshes shape by shape (the depth test makes their order moot), then the
    // translucent ones in their own order, runs of one shape together.
    const auto opaque = [](const SceneMesh& m) { return m.color.a >= 1.0f; };
    std::vector<const SceneMesh*> order;
    order.reserve(meshes.size());
    for (int shape = 0; shape < 6; ++shape)
        for (const SceneMesh& mesh : meshes)
            if (opaque(mesh) && static_cast<int>(mesh.mesh) == shape) order.push_back(&mesh);
    for (const SceneMesh& mesh : meshes)
        if (!opaque(mesh)) order.push_back(&mesh);

    instances_.clear();
    for (const SceneMesh* mesh : order) {
        // The inverse transpose keeps normals perpendicular under uneven scaling: a model
        // stretched by 2 along x scales the normal's x by 0.5. Only the first three values of each
        // of its first three columns are sent, as the shader wants a mat3.
        const Matrix4x4 normal = mesh->model.inverse().transpose();
        instances_.insert(instances_.end(), &mesh->model.m00, &mesh->model.m00 + 16);
        for (int column = 0; column < 3; ++column)
            instances_.insert(instances_.end(), &normal.m00 + 4 * column, &normal.m00 + 4 * column + 3);
        instances_.insert(instances_.end(),
                          {mesh->color.r, mesh->color.g, mesh->color.b, mesh->color.a, mesh->band});
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                   instances_.data(), GL_STREAM_DRAW);
    // For the order cube, cube, sphere, translucent cube the runs are [0, 2), [2, 3) and [3, 4),
    // so three calls. Opacity is compared as well as shape because blending differs between an
    // opaque and a translucent run of the same shape.
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && order[end]->mesh == order[first]->mesh &&
               opaque(*order[end]) == opaque(*order[first]))
            ++end;
        const int type = static_cast<int>(order[first]->mesh);
        // An opaque surface replaces what is behind it: blending would only cost.
        SetBlending(!opaque(*order[first]));
        gl_.BindVertexArray(meshVao_[type]);
        // The draw call has no way to start at a later instance, so the attribute pointers of this
        // VAO are moved to the run's first record instead. The instance buffer has to be the bound
        // array buffer here.
        InstanceLayout(gl_, first);
        gl_.DrawElementsInstanced(GL_TRIANGLES, meshIndices_[type], GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(end - first));
        ++drawCalls_;
        first = end;
    }
    SetBlending(true);
}

// Uploads an arena on first sight and afterwards only binds and draws it. The pointer must not be
// null: an empty weak reference also locks to null, so a new entry would pass for an uploaded one.
void GlScenePass::DrawArena(const std::shared_ptr<const SceneStaticFlats>& arena) {
    StaticBuffer& buffer = arenas_[arena.get()];
    if (buffer.source.lock() != arena) {
        // New, or an old arena's address used again.
        if (!buffer.vao) {
            gl_.GenVertexArrays(1, &buffer.vao);
            gl_.GenBuffers(1, &buffer.vbo);
        }
        buffer.source = arena;
        gl_.BindVertexArray(buffer.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
        gl_.BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(arena->vertices.size() * sizeof(SceneFlatVertex)),
                       arena->vertices.data(), GL_STATIC_DRAW);
        FlatLayout(gl_);
        staticUploaded_ += static_cast<long long>(arena->vertices.size());
    }
    gl_.BindVertexArray(buffer.vao);
    // The ground occupies the front of the vertex array and the net the rest. With groundCount 12
    // of 30 vertices, the calls cover vertices 0 to 11 and then 18 more from 12; a part with no
    // vertices issues no call.
    const GLsizei ground = static_cast<GLsizei>(arena->groundCount);
    const GLsizei total = static_cast<GLsizei>(arena->vertices.size());
    if (ground > 0) {
        SetBlending(!arena->groundOpaque);
        gl_.DrawArrays(GL_TRIANGLES, 0, ground);
        ++drawCalls_;
    }
    // The net, all its panels in one go.
    if (total > ground) {
        SetBlending(true);
        gl_.DrawArrays(GL_TRIANGLES, ground, total - ground);
        ++drawCalls_;
    }
}

// Replaces the buffer's contents on each call. The VAO refers to the buffer by name, so the layout
// set in Init stays valid even though the storage is new.
void GlScenePass::DrawFlats(const std::vector<SceneFlatVertex>& vertices) {
    if (vertices.empty()) return;
    SetBlending(true);
    gl_.BindVertexArray(flatVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneFlatVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls_;
}

}  // namespace engine
