// The OpenGL the rasteriser is written against: the desktop's 3.3 core through epoxy, or WebGL2
// (OpenGL ES 3.0) in the browser. ES names its double-precision depth calls with an f, and lacks
// a few calls and names altogether; GlFeatures keeps those from being used there, and the
// stand-ins below only let the code that chooses between the two ways compile.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#define GL_BGRA 0x80E1
#define GL_CLIP_DISTANCE0 0x3000
#define GL_CLIP_DISTANCE1 0x3001
#define GL_FIRST_VERTEX_CONVENTION 0x8E4D

inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
inline void glDepthRange(double near, double far) {
  glDepthRangef(static_cast<GLfloat>(near), static_cast<GLfloat>(far));
}
inline void glProvokingVertex(GLenum) {}
inline void glDrawElementsBaseVertex(GLenum, GLsizei, GLenum, const void*, GLint) {}
inline void glGetTexImage(GLenum, GLint, GLenum, GLenum, void*) {}

// The shading language of the context.
inline constexpr const char* kGlslVersion = "#version 300 es\nprecision highp float;\n";
// WebGL never blocks on the GPU: a client wait may only poll.
inline constexpr bool kGlClientWaits = false;
// WebGL2 maps no buffers (ES 3.0 would).
inline constexpr bool kGlBufferMapping = false;
#else
#include <epoxy/gl.h>

inline constexpr const char* kGlslVersion = "#version 330 core\n";
inline constexpr bool kGlClientWaits = true;
inline constexpr bool kGlBufferMapping = true;
#endif
