/*
 * Fills a table of OpenGL function pointers and builds the basic GL objects with it. Load has to
 * succeed with a context current before the other helpers are used, and the gles flag it sets
 * later picks the shader header in BuildProgram. The creating helpers return plain ids that the
 * caller has to delete, and the texture and framebuffer helpers leave what they made bound.
 */
#include "engine/desktop/GlApi.h"

#include <SDL.h>

namespace engine {

bool GlApi::Load(bool isGles, std::string* missing) {
    gles = isGles;
// Expanded once for each entry of GAME_GL_FUNCTIONS: the member called name receives the address
// of the function with gl put in front. The first one not found ends Load with false and its full
// name in *missing, leaving later pointers as they were.
#define GAME_GL_LOAD(type, name)                                      \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        if (missing) *missing = "gl" #name;                           \
        return false;                                                 \
    }
    GAME_GL_FUNCTIONS(GAME_GL_LOAD)
#undef GAME_GL_LOAD
    return true;
}

std::string GlApi::String(GLenum name) const {
    // The pointer is tested so that asking before Load gives an empty string, as does a null
    // answer from the driver.
    const GLubyte* text = GetString ? GetString(name) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

namespace {

GLuint Compile(GlApi& gl, GLenum type, const std::string& source, std::string* error) {
    const GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the message is still a proper string if the driver writes no log. Longer
        // logs are cut to fit.
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint GlApi::BuildProgram(const char* vertexBody, const char* fragmentBody,
                           std::initializer_list<const char*> attributes, std::string* error) {
    // The version directive has to come before any other code, so the bodies must not carry their
    // own. ES fragment shaders have no default float precision, which is why that header sets one.
    const std::string header = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    const GLuint vs = Compile(*this, GL_VERTEX_SHADER, header + vertexBody, error);
    if (!vs) return 0;
    const GLuint fs = Compile(*this, GL_FRAGMENT_SHADER, header + fragmentBody, error);
    if (!fs) {
        DeleteShader(vs);
        return 0;
    }
    const GLuint program = CreateProgram();
    AttachShader(program, vs);
    AttachShader(program, fs);
    GLuint location = 0;
    // Attributes get locations 0, 1, 2 and so on in list order, so vertex setup must use the same
    // order. Bindings only take effect at the next link, so they have to precede it.
    for (const char* attribute : attributes) BindAttribLocation(program, location++, attribute);
    LinkProgram(program);
    // Shaders still attached are only marked here; GL frees them when the program is deleted.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not link: ") + log;
        DeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint GlApi::NewTexture() {
    GLuint id = 0;
    GenTextures(1, &id);
    BindTexture(GL_TEXTURE_2D, id);
    // The default minifying filter expects mipmaps, and a texture with only its base level would
    // be incomplete under it.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

bool GlApi::NewRenderbufferTarget(int width, int height, int samples, GLuint& framebuffer, GLuint& color,
                                  GLuint* depth) {
    // A count of 0 asks for ordinary single-sample storage, so samples of 0 or 1 both give that
    // and 4 stays 4. Color and depth use the same count because a framebuffer with differing ones
    // is incomplete.
    const GLsizei count = samples > 1 ? samples : 0;
    GenFramebuffers(1, &framebuffer);
    BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GenRenderbuffers(1, &color);
    BindRenderbuffer(GL_RENDERBUFFER, color);
    RenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (depth) {
        GenRenderbuffers(1, depth);
        BindRenderbuffer(GL_RENDERBUFFER, *depth);
        RenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH24_STENCIL8, width, height);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depth);
    }
    // On false the ids have already been written to the caller's variables, so deleting them is
    // still the caller's job.
    return CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace engine
