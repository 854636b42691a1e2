/*
 * Keeps one table of OpenGL function pointers that the renderers share, plus a few helpers built
 * on top of it. A single macro list names each entry point once and is expanded into the struct's
 * members, so the set of functions is maintained in one place. The pointers start out null and
 * Load fills them from the current context, so Load has to succeed before a helper or a renderer
 * calls through the table. The helpers then cover the repeated chores: building a program, making
 * a texture and making an off-screen target.
 */
#pragma once

#include <GL/glcorearb.h>

#include <initializer_list>
#include <string>

namespace engine {

// The OpenGL entry points the desktop renderer uses, loaded through SDL from whichever context was made
// (OpenGL 3.3 core, or OpenGL ES 3.0 over EGL): the set below is common to both.
#define GAME_GL_FUNCTIONS(X)                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
    X(PFNGLGETERRORPROC, GetError)                                             \
    X(PFNGLVIEWPORTPROC, Viewport)                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                         \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                     \
    X(PFNGLCLEARPROC, Clear)                                                   \
    X(PFNGLENABLEPROC, Enable)                                                 \
    X(PFNGLDISABLEPROC, Disable)                                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
    X(PFNGLSCISSORPROC, Scissor)                                               \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                       \
    X(PFNGLSTENCILOPPROC, StencilOp)                                           \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                       \
    X(PFNGLCOLORMASKPROC, ColorMask)                                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                         \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                   \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                             \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                       \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                             \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
    X(PFNGLFINISHPROC, Finish)

// The scene pass and the UI renderer keep a reference to one of these rather than a copy, and both
// call through it in their destructors. The object must therefore outlive them, and the context
// has to be current when they are destroyed as well as when they draw. Members are named without
// the gl prefix, so gl_.Clear(mask) looks like a method call but is a call through a pointer;
// before Load that pointer is null and calling it is undefined behaviour.
struct GlApi {
// Turns one list entry into one data member: X(PFNGLCLEARPROC, Clear) becomes "PFNGLCLEARPROC
// Clear = nullptr;". The pointer types come from glcorearb.h and carry the calling convention as
// well as the parameters, so a wrong type in the list would still compile here but make the call
// through it undefined. The semicolon belongs to this macro, which is why the list itself has none
// between its entries.
#define GAME_GL_MEMBER(type, name) type name = nullptr;
    // To use another GL function, add a line to the list with its pointer type and its name
    // without the prefix; the member then appears here. Each line of the list except the last ends
    // in a backslash, and a missing one would cut the macro short. A new entry must exist in both
    // OpenGL 3.3 core and OpenGL ES 3.0, because Load reports failure when even one name is
    // absent.
    GAME_GL_FUNCTIONS(GAME_GL_MEMBER)
#undef GAME_GL_MEMBER

    bool gles = false;

    // Loads every entry point from the current context; false, with the missing name in *missing, when one
    // is absent.
    bool Load(bool isGles, std::string* missing);
    // The result is a std::string returned by value, so the caller holds its own characters and
    // has nothing to free. Like the other helpers it needs a loaded table and a current context.
    std::string String(GLenum name) const;
    // Compiles and links a program from the two shader bodies (the version header is added here), with the
    // attributes bound to locations 0, 1, ... in order; 0 with the driver's reason in *error.
    GLuint BuildProgram(const char* vertexBody, const char* fragmentBody,
                        std::initializer_list<const char*> attributes, std::string* error);
    // A new 2D texture, bound, filtered linearly and clamped at its edges (the UI's sampling).
    GLuint NewTexture();
    // A new framebuffer, left bound, with a colour renderbuffer (RGBA8) and, when `depth` is given, a
    // depth-stencil one, width x height with `samples` samples (1 for none); false when it is not complete.
    bool NewRenderbufferTarget(int width, int height, int samples, GLuint& framebuffer, GLuint& color,
                               GLuint* depth);
};

}  // namespace engine
