#include "compat/d3d8/gl_shader.h"

#include "compat/d3d8/gl_api.h"

#include <cstdio>
#include <string>

#include "compat/d3d8/d3d8.h"

namespace compat::d3d8 {
namespace {

constexpr const char* kClipDistances = "#define CLIP_DISTANCES\n";

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 clipPosition;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec3 specular;
layout(location = 3) in float fog;
layout(location = 4) in vec2 texCoord;

// Direct3D puts pixel centres on whole coordinates, OpenGL half a pixel further on.
uniform vec2 pixelShift;
// The picture is stored top row first, upside down in OpenGL's terms.
const float kRowsFromTheTop = -1.0;
// The slice of the depth range this draw goes to: base and width.
uniform vec2 depthSlice;

out vec4 smoothDiffuse;
flat out vec4 flatDiffuse;
out vec3 smoothSpecular;
flat out vec3 flatSpecular;
out float fogFactor;
out vec2 stageCoord;
#ifndef CLIP_DISTANCES
out vec2 direct3dDepth;  // z and w, for the fragments to clip themselves
#endif

void main() {
  vec4 p = clipPosition;
  // Direct3D's depth runs from 0 to w, OpenGL's from -w to w; the slice narrows it.
  float z = depthSlice.x * p.w + depthSlice.y * p.z;
  vec2 shifted = p.xy + pixelShift * p.w;
  gl_Position = vec4(shifted.x, kRowsFromTheTop * shifted.y, 2.0 * z - p.w, p.w);
  // The near and far planes clip at Direct3D's depths, whatever the slice.
#ifdef CLIP_DISTANCES
  gl_ClipDistance[0] = p.z;
  gl_ClipDistance[1] = p.w - p.z;
#else
  direct3dDepth = p.zw;
#endif
  smoothDiffuse = diffuse;
  flatDiffuse = diffuse;
  smoothSpecular = specular;
  flatSpecular = specular;
  fogFactor = fog;
  stageCoord = texCoord;
}
)";

// The states as constants come first (see StateConstants), after Direct3D's names for the
// texture arguments and operations; the compiler drops every branch the states rule out.
constexpr const char* kFragmentShader = R"(
in vec4 smoothDiffuse;
flat in vec4 flatDiffuse;
in vec3 smoothSpecular;
flat in vec3 flatSpecular;
in float fogFactor;
in vec2 stageCoord;
#ifndef CLIP_DISTANCES
in vec2 direct3dDepth;
#endif

uniform vec4 textureFactor;
uniform vec3 fogColor;
uniform sampler2D stage0;

out vec4 fragColor;

vec4 Argument(int argument, vec4 diffuse, vec4 specular, vec4 texel) {
  int source = argument & D3DTA_SELECTMASK;
  if (source == D3DTA_TEXTURE) return texel;
  if (source == D3DTA_TFACTOR) return textureFactor;
  if (source == D3DTA_SPECULAR) return specular;
  return diffuse;  // diffuse, and current: at stage 0 the current colour is the diffuse one
}

vec4 Operate(int operation, vec4 a, vec4 b, vec4 diffuse) {
  if (operation == D3DTOP_SELECTARG1) return a;
  if (operation == D3DTOP_SELECTARG2) return b;
  if (operation == D3DTOP_MODULATE) return a * b;
  if (operation == D3DTOP_MODULATE2X) return min(a * b * 2.0, 1.0);
  if (operation == D3DTOP_MODULATE4X) return min(a * b * 4.0, 1.0);
  if (operation == D3DTOP_ADD) return min(a + b, 1.0);
  return diffuse;  // disabled, or an operation the show never asks for
}

void main() {
#ifndef CLIP_DISTANCES
  // Interpolated with the perspective, z and w are what clipping would have computed here.
  if (direct3dDepth.x < 0.0 || direct3dDepth.x > direct3dDepth.y) discard;
#endif
  vec4 diffuse = flatShading ? flatDiffuse : smoothDiffuse;
  vec4 specular = vec4(flatShading ? flatSpecular : smoothSpecular, 0.0);
  vec4 color = diffuse;
  if (hasTexture) {
    vec4 texel = texture(stage0, stageCoord);
    vec4 rgb = Operate(colorOp, Argument(colorArg1, diffuse, specular, texel),
                       Argument(colorArg2, diffuse, specular, texel), diffuse);
    vec4 alpha = Operate(alphaOp, Argument(alphaArg1, diffuse, specular, texel),
                         Argument(alphaArg2, diffuse, specular, texel), diffuse);
    color = vec4(rgb.rgb, alpha.a);
  }
  if (specularEnable) color.rgb = min(color.rgb + specular.rgb, 1.0);
  if (fogEnable) color.rgb = mix(fogColor, color.rgb, clamp(fogFactor, 0.0, 1.0));
  fragColor = color;
}
)";

// The texture-stage constants the fragment shader tests against, with the values of d3d8.h.
std::string Direct3DNames() {
  const struct {
    const char* name;
    DWORD value;
  } names[] = {
      {"D3DTA_SELECTMASK", D3DTA_SELECTMASK},   {"D3DTA_TEXTURE", D3DTA_TEXTURE},
      {"D3DTA_TFACTOR", D3DTA_TFACTOR},         {"D3DTA_SPECULAR", D3DTA_SPECULAR},
      {"D3DTOP_SELECTARG1", D3DTOP_SELECTARG1}, {"D3DTOP_SELECTARG2", D3DTOP_SELECTARG2},
      {"D3DTOP_MODULATE", D3DTOP_MODULATE},     {"D3DTOP_MODULATE2X", D3DTOP_MODULATE2X},
      {"D3DTOP_MODULATE4X", D3DTOP_MODULATE4X}, {"D3DTOP_ADD", D3DTOP_ADD},
  };
  std::string text;
  for (const auto& [name, value] : names) {
    text += std::string("const int ") + name + " = " + std::to_string(value) + ";\n";
  }
  return text;
}

std::string StateConstants(const ShaderKey& key) {
  const auto flag = [](const char* name, bool value) {
    return std::string("const bool ") + name + (value ? " = true;\n" : " = false;\n");
  };
  const auto number = [](const char* name, int value) {
    return std::string("const int ") + name + " = " + std::to_string(value) + ";\n";
  };
  return Direct3DNames() + flag("flatShading", key.flatShading) +
         flag("hasTexture", key.hasTexture) + number("colorOp", key.colorOp) +
         number("colorArg1", key.colorArg1) + number("colorArg2", key.colorArg2) +
         number("alphaOp", key.alphaOp) + number("alphaArg1", key.alphaArg1) +
         number("alphaArg2", key.alphaArg2) + flag("specularEnable", key.specularEnable) +
         flag("fogEnable", key.fogEnable);
}

GLuint Compile(GLenum type, const std::string& text) {
  const GLuint shader = glCreateShader(type);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  std::fprintf(stderr, "OpenGL shader does not compile: %s\n", log);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram BuildShaderProgram(const ShaderKey& key, bool clipDistances) {
  const std::string header = std::string(kGlslVersion) + (clipDistances ? kClipDistances : "");
  const GLuint vertexShader = Compile(GL_VERTEX_SHADER, header + kVertexShader);
  const GLuint fragmentShader =
      Compile(GL_FRAGMENT_SHADER, header + StateConstants(key) + kFragmentShader);
  GLuint program = 0;
  if (vertexShader && fragmentShader) {
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vertexShader) glDeleteShader(vertexShader);
  if (fragmentShader) glDeleteShader(fragmentShader);
  if (!program) return {};
  return {program, glGetUniformLocation(program, "pixelShift"),
          glGetUniformLocation(program, "depthSlice"),
          glGetUniformLocation(program, "textureFactor"),
          glGetUniformLocation(program, "fogColor"), glGetUniformLocation(program, "stage0")};
}

}  // namespace compat::d3d8
