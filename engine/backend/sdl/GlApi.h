// GlApi: the OpenGL 3.3 core functions this backend calls, loaded through SDL after a context
// exists. Private to engine/backend/sdl (it pulls in the GL headers); the pointers live in
// engine::gl so they never collide with a system GL library's own symbols.
#pragma once

#ifdef __EMSCRIPTEN__
// Must stand before the include: gl3.h sets this to 1 when it is undefined and then declares every
// function at global scope. Those names would sit beside the pointers of engine::gl, and an
// unqualified call in code with a using-directive for that namespace would be ambiguous. The
// pointer types used by the list below are declared either way. The desktop branch needs no
// counterpart, because glcorearb.h declares prototypes only when GL_GLEXT_PROTOTYPES is defined.
#define GL_GLES_PROTOTYPES 0  // the calls go through the pointers below, as on the desktop
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

// The single list of functions, as pairs of pointer type and name; a user passes a macro as X,
// which is applied to each pair. Nothing separates the entries, so X must supply its own semicolon
// or comma. Each line but the last needs its backslash, and a line comment inside would swallow
// the rest of the list, since lines are joined before comments are removed. A new entry must exist
// in both headers: glPolygonMode, for example, is in desktop OpenGL but not in OpenGL ES 3.0, so
// its type would fail to compile under Emscripten.
#define STAMPSHOP_GL_FUNCTIONS(X)                                              \
    X(PFNGLGETSTRINGPROC, glGetString)                                         \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                     \
    X(PFNGLGETERRORPROC, glGetError)                                           \
    X(PFNGLVIEWPORTPROC, glViewport)                                           \
    X(PFNGLSCISSORPROC, glScissor)                                             \
    X(PFNGLENABLEPROC, glEnable)                                               \
    X(PFNGLDISABLEPROC, glDisable)                                             \
    X(PFNGLCULLFACEPROC, glCullFace)                                           \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                         \
    X(PFNGLCLEARPROC, glClear)                                                 \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                       \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                         \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                         \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                         \
    X(PFNGLCOLORMASKPROC, glColorMask)                                         \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                     \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                       \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                     \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                               \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                     \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                       \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                 \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                 \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                               \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                       \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                 \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                       \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                       \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                       \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)             \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                   \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                 \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                     \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                       \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                           \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                     \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                           \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)             \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)               \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv) \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                             \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                   \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                   \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                 \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                           \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                   \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                 \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                   \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                     \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                         \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                 \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                       \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                         \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                         \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                         \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                         \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                       \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                       \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                         \
    X(PFNGLFLUSHPROC, glFlush)                                                 \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                         \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                               \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                       \
    X(PFNGLGENQUERIESPROC, glGenQueries)                                       \
    X(PFNGLDELETEQUERIESPROC, glDeleteQueries)                                 \
    X(PFNGLBEGINQUERYPROC, glBeginQuery)                                       \
    X(PFNGLENDQUERYPROC, glEndQuery)                                           \
    X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv)

namespace engine::gl {

// Turns one pair into a declaration: X(PFNGLCLEARPROC, glClear) becomes "extern PFNGLCLEARPROC
// glClear;". The extern matters because this header can be included by several source files:
// without it each would define its own pointers and the link would fail on duplicates. Exactly one
// source file has to hold the definitions, and applying the same list there keeps types and names
// in step. The macro is undefined again right after use, so it does not leak into files that
// include this header.
#define STAMPSHOP_GL_DECLARE(type, name) extern type name;
// Declares the whole set inside engine::gl. A call through such a pointer is written like a plain
// function call, so drawing code reads as ordinary OpenGL, but it is valid only once LoadFunctions
// has succeeded; calling through a null pointer is undefined behaviour. There is one set for the
// program, not one per context, so a loaded address serves whichever context is current. On some
// platforms, Windows among them, addresses may differ between contexts, which matters if a context
// is ever replaced.
STAMPSHOP_GL_FUNCTIONS(STAMPSHOP_GL_DECLARE)
#undef STAMPSHOP_GL_DECLARE

// Loads every function above from the current context; false (and a log line naming the
// first missing one) if any is absent.
bool LoadFunctions();

}  // namespace engine::gl
