#include "compat/d3d8/gl_rasteriser.h"

#include "compat/d3d8/gl_api.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "compat/d3d8/gl_features.h"
#include "compat/d3d8/gl_shader.h"
#include "compat/d3d8/gl_state_cache.h"
#include "compat/d3d8/gl_stream_buffer.h"
#include "compat/d3d8/rasteriser_time.h"
#include "compat/d3d8/texture.h"

namespace compat::d3d8 {
namespace {

// Whether any vertex brings specular light. Adding none changes no colour (they stay within
// 0..1), so a draw without it gets the program that skips the add for every fragment.
bool AnySpecular(const TriangleList& triangles) {
  return std::any_of(triangles.vertices, triangles.vertices + triangles.vertexCount,
                     [](const ProcessedVertex& vertex) {
                       return vertex.specular[0] != 0.0f || vertex.specular[1] != 0.0f ||
                              vertex.specular[2] != 0.0f;
                     });
}

ShaderKey TranslateStage(const DeviceState& state, bool hasTexture, bool specular) {
  const auto& rs = state.renderStates;
  const auto& stage = state.stageStates[0];
  const auto asInt = [](DWORD value) { return static_cast<int>(value); };
  return {rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT,
          hasTexture,
          asInt(stage[D3DTSS_COLOROP]),
          asInt(stage[D3DTSS_COLORARG1]),
          asInt(stage[D3DTSS_COLORARG2]),
          asInt(stage[D3DTSS_ALPHAOP]),
          asInt(stage[D3DTSS_ALPHAARG1]),
          asInt(stage[D3DTSS_ALPHAARG2]),
          specular && rs[D3DRS_SPECULARENABLE] != FALSE && rs[D3DRS_LIGHTING] != FALSE,
          rs[D3DRS_FOGENABLE] != FALSE};
}

// A program made for one combination of states, and the uniform values it was last given.
struct ProgramSlot {
  ShaderKey key;
  ShaderProgram program;
  std::optional<D3DCOLOR> textureFactor;
  std::optional<D3DCOLOR> fogColor;
  int shiftedFor[2] = {0, 0};  // the viewport size the pixel shift was set for
  std::optional<DepthSlice> depthSlice;
};

// Room for a frame or two of most scenes; a larger draw gets storage of its own size.
constexpr std::size_t kVertexBufferBytes = std::size_t{2} << 20;
constexpr std::size_t kIndexBufferBytes = std::size_t{512} << 10;

// Flat triangles with vertices of their own go over this many indices at a time, as many
// vertices as 16-bit indices reach, in whole triangles.
constexpr std::size_t kFlatChunkIndices = 65535;

float Channel(D3DCOLOR color, int shift) { return ((color >> shift) & 0xFF) / 255.0f; }

}  // namespace

struct GlRasteriser::Impl {
  std::vector<std::unique_ptr<ProgramSlot>> programs;
  ProgramSlot* current = nullptr;
  GLuint vertexArray = 0;
  std::unique_ptr<GlStreamBuffer> vertexBuffer;
  std::unique_ptr<GlStreamBuffer> indexBuffer;
  GLuint sampler = 0;
  GlStateCache cache;
  GlFeatures features;
  std::vector<ProcessedVertex> flatVertices;  // flat triangles' own vertices, for WebGL2
  std::vector<std::uint16_t> flatIndices;
  std::vector<std::uint32_t> rgbaTexels;  // a texture's texels as R, G, B, A, for WebGL2

  ~Impl() {
    if (sampler) glDeleteSamplers(1, &sampler);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    for (const auto& slot : programs) glDeleteProgram(slot->program.id);
  }

  void DescribeVertices() {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer->Name());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->Name());
    PointAttributesAt(0);
  }

  // The attributes read the vertex buffer from this byte on.
  static void PointAttributesAt(std::size_t base) {
    const auto attribute = [base](GLuint index, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(ProcessedVertex),
                            reinterpret_cast<const void*>(base + offset));
    };
    attribute(0, 4, offsetof(ProcessedVertex, clip));
    attribute(1, 4, offsetof(ProcessedVertex, diffuse));
    attribute(2, 3, offsetof(ProcessedVertex, specular));
    attribute(3, 1, offsetof(ProcessedVertex, fog));
    attribute(4, 2, offsetof(ProcessedVertex, texCoord));
  }

  // The program for the states, built the first time they are met. Null if it cannot be built.
  ProgramSlot* UseProgram(const ShaderKey& key) {
    if (current && current->key == key) return current;
    ProgramSlot* found = nullptr;
    for (const auto& slot : programs) {
      if (slot->key == key) found = slot.get();
    }
    if (!found) found = AddProgram(key);
    if (!found) return nullptr;
    glUseProgram(found->program.id);
    current = found;
    return found;
  }

  ProgramSlot* AddProgram(const ShaderKey& key) {
    const ShaderProgram program = BuildShaderProgram(key, features.clipDistances);
    if (!program.id) return nullptr;
    auto slot = std::make_unique<ProgramSlot>();
    slot->key = key;
    slot->program = program;
    programs.push_back(std::move(slot));
    glUseProgram(program.id);
    glUniform1i(program.stage0, 0);
    return programs.back().get();
  }

  static void SetColours(ProgramSlot& slot, D3DCOLOR factor, D3DCOLOR fog) {
    if (slot.textureFactor != factor) {
      glUniform4f(slot.program.textureFactor, Channel(factor, 16), Channel(factor, 8),
                  Channel(factor, 0), Channel(factor, 24));
      slot.textureFactor = factor;
    }
    if (slot.fogColor != fog) {
      glUniform3f(slot.program.fogColor, Channel(fog, 16), Channel(fog, 8), Channel(fog, 0));
      slot.fogColor = fog;
    }
  }

  // A uniform of the vertex stage: changing it per draw, as depth clears do, costs the
  // software rasteriser far less than changing its depth range.
  static void SetDepthSlice(ProgramSlot& slot, DepthSlice depth) {
    if (slot.depthSlice && slot.depthSlice->base == depth.base &&
        slot.depthSlice->width == depth.width) {
      return;
    }
    glUniform2f(slot.program.depthSlice, depth.base, depth.width);
    slot.depthSlice = depth;
  }

  static void SetPixelShift(ProgramSlot& slot, int width, int height) {
    if (slot.shiftedFor[0] == width && slot.shiftedFor[1] == height) return;
    glUniform2f(slot.program.pixelShift, 1.0f / static_cast<float>(width),
                -1.0f / static_cast<float>(height));
    slot.shiftedFor[0] = width;
    slot.shiftedFor[1] = height;
  }

  // Copies the texels to OpenGL when they changed since the last draw that used them.
  void BindTexture(Texture& texture) {
    if (!texture.glName) glGenTextures(1, &texture.glName);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    if (!texture.changed) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const bool hasAlpha = texture.Format() == D3DFMT_A8R8G8B8;
    const auto width = static_cast<GLsizei>(texture.Width());
    const auto height = static_cast<GLsizei>(texture.Height());
    if (features.bgraTextures) {
      // 0xAARRGGBB in little-endian memory is B, G, R, A. Without alpha the texel reads
      // alpha 1, while the unused byte is kept for a lock that reads the texels back.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   texture.Texels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, hasAlpha ? GL_ALPHA : GL_ONE);
    } else {
      ToRgba(texture.Texels(), hasAlpha, rgbaTexels);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rgbaTexels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    texture.changed = false;
    if (features.textureReadback) texture.DropTexels();
  }

  // 0xAARRGGBB to the bytes R, G, B, A in memory; alpha 255 for a format without it.
  static void ToRgba(const std::vector<DWORD>& texels, bool hasAlpha,
                     std::vector<std::uint32_t>& rgba) {
    rgba.resize(texels.size());
    const std::uint32_t opaque = hasAlpha ? 0u : 0xFF000000u;
    for (std::size_t i = 0; i < texels.size(); ++i) {
      const std::uint32_t t = texels[i];
      rgba[i] = (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16) | opaque;
    }
  }

  // Appends the vertices and indices to the stream buffers and draws them.
  void Submit(const TriangleList& triangles) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer->Name());
    const std::size_t vertexOffset =
        vertexBuffer->Append(triangles.vertices, triangles.vertexCount * sizeof(ProcessedVertex),
                             sizeof(ProcessedVertex));
    const std::size_t indexOffset = indexBuffer->Append(
        triangles.indices, triangles.indexCount * sizeof(std::uint16_t), sizeof(std::uint16_t));
    const auto count = static_cast<GLsizei>(triangles.indexCount);
    const auto* indexStart = reinterpret_cast<const void*>(indexOffset);
    if (features.baseVertex) {
      glDrawElementsBaseVertex(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indexStart,
                               static_cast<GLint>(vertexOffset / sizeof(ProcessedVertex)));
    } else {
      PointAttributesAt(vertexOffset);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indexStart);
    }
  }

  // WebGL2 shades a flat triangle with its last vertex, Direct3D with its first. Each triangle
  // gets three vertices of its own, in their order (handing them over in another order would
  // round the interpolation differently), all with the colours of its first.
  TriangleList FlatColoursFromFirst(const TriangleList& triangles) {
    flatVertices.resize(triangles.indexCount);
    flatIndices.resize(triangles.indexCount);
    for (std::size_t i = 0; i < triangles.indexCount; ++i) {
      const ProcessedVertex& first = triangles.vertices[triangles.indices[i - i % 3]];
      ProcessedVertex& vertex = flatVertices[i];
      vertex = triangles.vertices[triangles.indices[i]];
      std::copy(std::begin(first.diffuse), std::end(first.diffuse), std::begin(vertex.diffuse));
      std::copy(std::begin(first.specular), std::end(first.specular), std::begin(vertex.specular));
      flatIndices[i] = static_cast<std::uint16_t>(i);
    }
    return {flatVertices.data(), flatVertices.size(), flatIndices.data(), flatIndices.size()};
  }
};

std::unique_ptr<GlRasteriser> GlRasteriser::Create(bool webGl2Only) {
  auto impl = std::make_unique<Impl>();
  impl->features = GlFeatures::For(webGl2Only);
  const GlFeatures& features = impl->features;
  // The plain program proves that the shaders build here at all.
  if (!impl->UseProgram(ShaderKey{})) return nullptr;
  glGenVertexArrays(1, &impl->vertexArray);
  glBindVertexArray(impl->vertexArray);
  impl->vertexBuffer = std::make_unique<GlStreamBuffer>(GL_ARRAY_BUFFER, kVertexBufferBytes,
                                                        features.bufferMapping);
  impl->indexBuffer = std::make_unique<GlStreamBuffer>(GL_ELEMENT_ARRAY_BUFFER, kIndexBufferBytes,
                                                       features.bufferMapping);
  glGenSamplers(1, &impl->sampler);
  impl->DescribeVertices();
  if (features.clipDistances) {
    glEnable(GL_CLIP_DISTANCE0);
    glEnable(GL_CLIP_DISTANCE1);
  }
  glBindSampler(0, impl->sampler);
  // Flat shading takes the first vertex of a triangle, as Direct3D does.
  if (features.firstVertexFlat) glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  // Direct3D's front faces are clockwise on screen; the picture is stored upside down in
  // OpenGL's terms (see GlBackBuffer), which makes them counter-clockwise there.
  glFrontFace(GL_CCW);
  return std::unique_ptr<GlRasteriser>(new GlRasteriser(std::move(impl)));
}

GlRasteriser::GlRasteriser(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRasteriser::~GlRasteriser() = default;

void GlRasteriser::Draw(const DeviceState& state, Texture* stage0, const TriangleList& triangles,
                        PixelScale scale, DepthSlice depth) {
  if (triangles.indexCount == 0) return;
  const RasteriserTimeScope timed;
  Impl& gl = *impl_;
  const bool textured = stage0 && state.stageStates[0][D3DTSS_COLOROP] != D3DTOP_DISABLE;
  ProgramSlot* program = gl.UseProgram(TranslateStage(state, textured, AnySpecular(triangles)));
  if (!program) return;
  glBindVertexArray(gl.vertexArray);
  const GlPipelineState pipeline = TranslateState(state, scale, depth);
  gl.cache.Apply(pipeline, gl.sampler);
  Impl::SetDepthSlice(*program, depth);
  // Pixel centres are those of the real target.
  Impl::SetPixelShift(*program, pipeline.viewport[2], pipeline.viewport[3]);
  Impl::SetColours(*program, state.renderStates[D3DRS_TEXTUREFACTOR],
                   state.renderStates[D3DRS_FOGCOLOR]);
  if (textured) gl.BindTexture(*stage0);

  if (gl.features.firstVertexFlat || !program->key.flatShading) {
    gl.Submit(triangles);
    return;
  }
  for (std::size_t first = 0; first < triangles.indexCount; first += kFlatChunkIndices) {
    const std::size_t count = std::min(kFlatChunkIndices, triangles.indexCount - first);
    gl.Submit(gl.FlatColoursFromFirst(
        {triangles.vertices, triangles.vertexCount, triangles.indices + first, count}));
  }
}

void GlRasteriser::DeleteTexture(Texture& texture) {
  if (texture.glName) glDeleteTextures(1, &texture.glName);
  texture.glName = 0;
  texture.changed = true;
}

void GlRasteriser::UploadTexture(Texture& texture) { impl_->BindTexture(texture); }

void GlRasteriser::ReadTexture(const Texture& texture, DWORD* texels) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
}

void GlRasteriser::InvalidateStateCache() {
  impl_->cache.Invalidate();
  impl_->current = nullptr;
}

}  // namespace compat::d3d8
