#include "render/mesh_object.h"

#include "render/mesh_buffers.h"
#include "render/vertex_normals.h"

namespace {

// Camera-space normal (x, y) to texture (0.5 x + 0.5, 0.5 - 0.5 y).
D3DXMATRIX SphereMapMatrix() {
  D3DXMATRIX m;
  m._11 = 0.5f;
  m._22 = -0.5f;
  m._33 = 1.0f;
  m._41 = 0.5f;
  m._42 = 0.5f;
  m._44 = 1.0f;
  return m;
}

// The mesh object's part of the shared draw (ToolkitDrawKind): one vertex per mesh vertex, lit by
// its normal, and the faces as they are, turned by the world matrix.
struct MeshDraw {
  static constexpr float kFarPlane = 50.0f;

  const MeshObject& object;
  std::vector<D3DXVECTOR3>& normals;

  StatusCode CheckLimits() const {
    const Mesh& mesh = *object.mesh;
    if (mesh.vertexCount > MeshObject::kMaxVertices) return status::kTooManyVertices;
    if (mesh.faceCount <= 0 || !mesh.faces) return status::kNoFaces;
    if (mesh.faceCount > MeshObject::kMaxFaces) return status::kTooManyFaces;
    return status::kOk;
  }
  void FillVertices(const D3DXMATRIX&, ToolkitVertex* out) {
    ComputeVertexNormals(*object.mesh, normals);
    FillMeshVertices(*object.mesh, normals.data(), object.color, out);
  }
  void FillIndices(WORD* out) const { FillMeshIndices(*object.mesh, out); }
  D3DXMATRIX World() const {
    return WorldRotation(object.rotationX, object.rotationY, object.rotationZ);
  }
  UINT VertexCount() const { return static_cast<UINT>(object.mesh->vertexCount); }
  UINT PrimitiveCount() const { return static_cast<UINT>(object.mesh->faceCount); }
  DrawStates States() const;
};

DrawStates MeshDraw::States() const {
  DrawStates states;
  states.Group()
      .Add(TextureChange{object.texture ? object.texture->GetD3DTexture() : nullptr})
      .Add(StageStateChange{D3DTSS_COLORARG2, D3DTA_DIFFUSE})
      .Add(StageStateChange{D3DTSS_MAGFILTER, D3DTEXF_LINEAR})
      .Add(StageStateChange{D3DTSS_MINFILTER, D3DTEXF_LINEAR});
  if (object.sphereMap) {
    states.Add(TextureMatrixChange{SphereMapMatrix()})
        .Add(StageStateChange{D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2})
        .Add(StageStateChange{D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL});
  }
  if (object.additive) {
    // The source factor stays ONE, the default every toolkit draw leaves behind.
    states.Group()
        .Add(RenderStateChange{D3DRS_ALPHABLENDENABLE, TRUE})
        .Add(RenderStateChange{D3DRS_DESTBLEND, D3DBLEND_ONE})
        .Add(RenderStateChange{D3DRS_ZWRITEENABLE, FALSE});
  }
  if (!object.culling) states.Group().Add(RenderStateChange{D3DRS_CULLMODE, D3DCULL_NONE});
  if (object.flatShading) states.Group().Add(RenderStateChange{D3DRS_SHADEMODE, D3DSHADE_FLAT});
  states.Group().Add(LightingChange{object.lighting, object.specular, object.ambient,
                                    object.material, &object.lights});
  return states;
}

}  // namespace

StatusCode MeshObject::Render() { return RenderToolkitDraw(*this, MeshDraw{*this, normals_}); }
