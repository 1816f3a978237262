// The generated meshes, terrain and textures: they load with the show's own loaders at the
// sizes the scenes use, meshes face outward, sprites fade to their background at the border,
// the terrain never swallows the flying camera, and every file comes out the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "catalog.h"
#include "compat/d3dx/image.h"
#include "compat/d3dx/image_file.h"
#include "formats/bmp_format.h"
#include "formats/heightmap_format.h"
#include "render/math_helpers.h"
#include "render/mesh.h"
#include "support/program_run.h"
#include "support/temp_files.h"

namespace datagen {
// Test names and failures show the file, not the bytes of the entry.
void PrintTo(const TextureEntry& entry, std::ostream* out) { *out << entry.name; }
}  // namespace datagen

namespace {

namespace bmp = formats::bmp;
using Bytes = std::vector<std::uint8_t>;
using formats::heightmap::kTerrainBytes;
using formats::heightmap::kTerrainDivisor;
using formats::heightmap::kTerrainSide;

// Keeps only the textures whose border is set rather than Any; the sprite suite runs on just
// these.
std::vector<datagen::TextureEntry> Sprites() {
  std::vector<datagen::TextureEntry> sprites;
  for (const datagen::TextureEntry& entry : datagen::kTextures)
    if (entry.border != datagen::Border::Any) sprites.push_back(entry);
  return sprites;
}

// Cuts the file name at its first dot, so "Bol.msh" names its case "Bol"; gtest parameter names
// allow only letters, digits and underscores.
std::string TestName(const ::testing::TestParamInfo<datagen::TextureEntry>& info) {
  const std::string name = info.param.name;
  return name.substr(0, name.find('.'));
}

// The Data folder beside the show's executable, where the build writes the generated files.
std::filesystem::path DataFolder() {
  return std::filesystem::path(MORVANE_EXECUTABLE).parent_path() / "Data";
}

std::string DataPath(const std::string& name) { return (DataFolder() / name).string(); }

Bytes ReadData(const std::string& name) {
  Bytes bytes;
  compat::d3dx::ReadWholeFile(DataPath(name), bytes);
  return bytes;
}

struct V3 {
  double x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(V3 a) { return std::sqrt(Dot(a, a)); }

// The vertex array holds three floats per vertex in x, y, z order.
V3 Vertex(const Mesh& mesh, int i) {
  return {mesh.vertices[3 * i], mesh.vertices[3 * i + 1], mesh.vertices[3 * i + 2]};
}

// --- Every file is there ----------------------------------------------------------------------

TEST(DatagenFilesTest, TheBuildWroteEveryFileTheShowReads) {
  // The music file plus every visual group's names must come to 31.
  std::vector<std::string> names = {datagen::kMusicFile};
  for (const datagen::FileGroup& group : datagen::VisualGroups())
    names.insert(names.end(), group.names.begin(), group.names.end());
  EXPECT_EQ(names.size(), 31u);
  for (const std::string& name : names) {
    std::error_code ec;
    // The error_code forms keep a missing file from throwing, so each name is reported on its own.
    EXPECT_TRUE(std::filesystem::is_regular_file(DataPath(name), ec)) << name;
    EXPECT_GT(std::filesystem::file_size(DataPath(name), ec), 0u) << name;
  }
}

TEST(DatagenFilesTest, ItsListOfOutputsIsExactlyWhatTheBuildWrote) {
  // Runs the generator with --list-outputs, capped at 30 s; its output is read as one file name
  // per line.
  const test_support::ProgramEnd end = test_support::RunProgram(
      MORVANE_DATAGEN, {"--list-outputs"}, {}, std::chrono::seconds(30),
      test_support::TempPath("outputs.txt"));
  ASSERT_EQ(test_support::Describe(end), "exit status 0") << end.errors;
  std::vector<std::string> listed;
  std::istringstream lines(end.output);
  for (std::string line; std::getline(lines, line);) listed.push_back(line);

  const std::filesystem::path data = DataFolder();
  std::vector<std::string> written;
  // Paths are made relative to Data with forward slashes, so files in subfolders match the listed
  // names on any platform.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.is_regular_file())
      written.push_back(entry.path().lexically_relative(data).generic_string());
  }
  std::sort(listed.begin(), listed.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(listed, written);
  // The listing holds the 31 show files plus one more per texture entry.
  EXPECT_EQ(listed.size(), 31u + std::size(datagen::kTextures)) << "and the high-resolution set";
}

// --- Meshes -------------------------------------------------------------------------------------

struct MeshCase {
  const char* name;
  int minVertices, maxVertices;
  double minExtent, maxExtent;  // largest distance of a vertex from the origin
};

void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

class DatagenMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(DatagenMeshTest, LoadsWithTheShowsLoaderWithCountsInRange) {
  const MeshCase& c = GetParam();
  Mesh mesh;
  ASSERT_EQ(mesh.Load(DataPath(c.name).c_str(), 1.0f), 0) << c.name;
  EXPECT_GE(mesh.vertexCount, c.minVertices);
  EXPECT_LE(mesh.vertexCount, c.maxVertices);
  EXPECT_GT(mesh.faceCount, 0);
  EXPECT_LE(mesh.faceCount, 65536);
  double extent = 0;
  // Extent is the largest vertex distance from the origin; each cube corner lies at 10·√3 ≈ 17.32.
  for (int i = 0; i < mesh.vertexCount; ++i) extent = std::max(extent, Len(Vertex(mesh, i)));
  EXPECT_GE(extent, c.minExtent);
  EXPECT_LE(extent, c.maxExtent);
  const Bytes bytes = ReadData(c.name);
  // Expected size is 11 bytes plus 12 per vertex and 12 per face: the cube's 24 vertices and 12
  // faces give 11 + 12·36 = 443.
  EXPECT_EQ(bytes.size(), 11u + 12u * (mesh.vertexCount + mesh.faceCount)) << "no trailing bytes";
}

// Faces of each closed convex piece (vertices welded by position) point away from its centre,
// with the normal the mesh object computes, (p0 - p1) x (p1 - p2).
TEST_P(DatagenMeshTest, EveryFaceNormalPointsOutward) {
  const MeshCase& c = GetParam();
  Mesh mesh;
  ASSERT_EQ(mesh.Load(DataPath(c.name).c_str(), 1.0f), 0);
  // Keys positions rounded to hundredths, so copies of a vertex split for separate normals fall
  // into one piece.
  std::map<std::tuple<long, long, long>, int> weld;
  std::vector<int> parent(mesh.vertexCount);
  std::iota(parent.begin(), parent.end(), 0);
  // Union-find root lookup with path halving: each step points i at its grandparent before moving
  // up.
  auto find = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (int i = 0; i < mesh.vertexCount; ++i) {
    const V3 p = Vertex(mesh, i);
    const auto key = std::make_tuple(std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100));
    const auto [it, inserted] = weld.emplace(key, i);
    // A position already seen joins this vertex's set to that of the first vertex found there.
    if (!inserted) parent[find(i)] = find(it->second);
  }
  // Each face joins its second and third corners to its first, so every set becomes one connected
  // piece of the mesh.
  for (int f = 0; f < mesh.faceCount; ++f)
    for (int k = 1; k < 3; ++k) parent[find(mesh.faces[3 * f + k])] = find(mesh.faces[3 * f]);
  // Per piece, the running sum and count of its vertex positions; the centre is their mean, copies
  // included.
  std::map<int, std::pair<V3, int>> centres;
  for (int i = 0; i < mesh.vertexCount; ++i) {
    auto& [sum, count] = centres[find(i)];
    const V3 p = Vertex(mesh, i);
    sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    ++count;
  }
  int inward = 0;
  for (int f = 0; f < mesh.faceCount; ++f) {
    const V3 p0 = Vertex(mesh, mesh.faces[3 * f]), p1 = Vertex(mesh, mesh.faces[3 * f + 1]),
             p2 = Vertex(mesh, mesh.faces[3 * f + 2]);
    const V3 n = Cross(Sub(p0, p1), Sub(p1, p2));
    const auto& [sum, count] = centres[find(mesh.faces[3 * f])];
    const V3 centre{sum.x / count, sum.y / count, sum.z / count};
    const V3 centroid{(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3, (p0.z + p1.z + p2.z) / 3};
    // The negated greater-than also counts a zero or NaN dot product, from a degenerate face, as
    // inward.
    if (!(Dot(n, Sub(centroid, centre)) > 0)) ++inward;
  }
  EXPECT_EQ(inward, 0) << c.name << ": faces whose normal points inward or is degenerate";
}

// The cube's counts and extent are exact, the sphere's extent is radius 100, and the other meshes
// get looser ranges.
INSTANTIATE_TEST_SUITE_P(Meshes, DatagenMeshTest,
                         ::testing::Values(MeshCase{"Bol.msh", 1000, 2500, 99.9, 100.1},
                                           MeshCase{"Cube.msh", 24, 24, 17.3, 17.33},
                                           MeshCase{"Hedra.msh", 12, 2000, 50, 60},
                                           MeshCase{"Palen.msh", 100, 20000, 80, 125}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.'));
                         });

TEST(DatagenMeshShapeTest, TheSphereIsClosedAndRound) {
  Mesh mesh;
  ASSERT_EQ(mesh.Load(DataPath("Bol.msh").c_str(), 1.0f), 0);
  // Counts each undirected edge, keyed by its lower then higher vertex index, over all faces.
  std::map<std::pair<int, int>, int> edges;
  for (int f = 0; f < mesh.faceCount; ++f)
    for (int k = 0; k < 3; ++k) {
      const int a = mesh.faces[3 * f + k], b = mesh.faces[3 * f + (k + 1) % 3];
      ++edges[{std::min(a, b), std::max(a, b)}];
    }
  // Every edge shared by exactly two faces means no holes; since edges are keyed by index, the
  // sphere must share vertices along seams rather than copy them.
  for (const auto& [edge, uses] : edges) ASSERT_EQ(uses, 2) << edge.first << "-" << edge.second;
  for (int i = 0; i < mesh.vertexCount; ++i) ASSERT_NEAR(Len(Vertex(mesh, i)), 100.0, 0.01);
}

TEST(DatagenMeshShapeTest, TheCubeHasFlatFacesOfHalfSideTen) {
  Mesh mesh;
  ASSERT_EQ(mesh.Load(DataPath("Cube.msh").c_str(), 1.0f), 0);
  // Four vertices for each of the six sides, two triangles per side.
  ASSERT_EQ(mesh.vertexCount, 24);
  ASSERT_EQ(mesh.faceCount, 12);
  // Every coordinate is ±10, so the cube spans −10 to 10 on each axis.
  for (int i = 0; i < 24 * 3; ++i) EXPECT_FLOAT_EQ(std::fabs(mesh.vertices[i]), 10.0f);
  // No vertex is shared between two sides, so each side keeps its own flat normal.
  for (int f = 0; f < 12; ++f)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh.faces[3 * f + k] / 4, f / 2);
}

TEST(DatagenMeshShapeTest, ThePoleSculptureIsAbout200UnitsAcross) {
  Mesh mesh;
  ASSERT_EQ(mesh.Load(DataPath("Palen.msh").c_str(), 1.0f), 0);
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (int i = 0; i < mesh.vertexCount; ++i)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min<double>(lo[k], mesh.vertices[3 * i + k]);
      hi[k] = std::max<double>(hi[k], mesh.vertices[3 * i + k]);
    }
  for (int k = 0; k < 3; ++k) {
    // Each axis spans more than 150 and less than 240 units.
    EXPECT_GT(hi[k] - lo[k], 150.0) << "axis " << k;
    EXPECT_LT(hi[k] - lo[k], 240.0) << "axis " << k;
  }
}

// --- Terrain ------------------------------------------------------------------------------------

struct Key {
  D3DXVECTOR3 position, target;
};
struct Segment {
  float start, end;
  int from, to;
};
// The flight of the black-and-white scene, in the scene's own seconds.
const Key kKeys[] = {{{0, 0, -1}, {0, -0.45f, 0}},   {{0, 0, -3}, {0, -0.05f, 0}},
                     {{0, 1, -3}, {0, -0.45f, -2.45f}}, {{0, 3, -1}, {2.45f, -1.05f, -2.45f}},
                     {{0, 0, -6}, {12, -4.45f, 0}},     {{0, 0, -1}, {0, -3.45f, 0}},
                     {{0, 0, -12}, {0, -3.45f, 0}}};
// Contiguous spans from 0 to 29.5 s; the last one flies from key 6 back to key 5.
const Segment kSegments[] = {{0, 4.7f, 0, 1},     {4.7f, 6.4f, 1, 2},  {6.4f, 11.2f, 2, 3},
                             {11.2f, 12.9f, 3, 4}, {12.9f, 17.8f, 4, 5}, {17.8f, 19.6f, 5, 6},
                             {19.6f, 29.5f, 6, 5}};

D3DXVECTOR3 CameraAt(float t) {
  D3DXVECTOR3 position{0, 0, -4};
  for (const Segment& s : kSegments) {
    if (t < s.start || t > s.end) continue;
    CosineInterpolate(&position, kKeys[s.from].position, kKeys[s.to].position,
                      (t - s.start) / (s.end - s.start));
  }
  return position;
}

class DatagenTerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(terrain.LoadHeightmap(DataPath(datagen::kScapeFile).c_str(), kTerrainDivisor,
                                    kTerrainSide, kTerrainSide),
              0);
  }
  // The terrain's vertices form a row-major grid, kTerrainSide per row, and the height is each
  // vertex's y.
  float HeightAt(int column, int row) const {
    return terrain.vertices[3 * (row * kTerrainSide + column) + 1];
  }
  // The highest corner of the grid cell under (x, z), or -inf off the grid.
  float GroundBelow(float x, float z) const {
    // Shifts world x and z by 32 into unit cells, so x = −0.5 is column 31; cells stop at 62 so
    // that c + 1 and r + 1 stay on the grid.
    const int c = static_cast<int>(std::floor(x + 32)), r = static_cast<int>(std::floor(z + 32));
    if (c < 0 || r < 0 || c >= 63 || r >= 63) return -1e9f;
    return std::max(std::max(HeightAt(c, r), HeightAt(c + 1, r)),
                    std::max(HeightAt(c, r + 1), HeightAt(c + 1, r + 1)));
  }
  Mesh terrain;
};

TEST_F(DatagenTerrainTest, TheFlyingCameraStaysClearOfTheGroundAtEveryTurn) {
  ASSERT_EQ(std::filesystem::file_size(DataPath(datagen::kScapeFile)), kTerrainBytes);
  float closest = 1e9f;
  // 3001 samples 0.01 s apart cover 0 to 30 s, including the fixed position after the last
  // segment.
  for (int step = 0; step <= 3000; ++step) {
    const D3DXVECTOR3 eye = CameraAt(static_cast<float>(step) * 0.01f);
    // The terrain turns about the vertical axis, so the camera sees every angle.
    for (int a = 0; a < 720; ++a) {
      // 720 steps of π/360, half a degree each, make one full turn of the camera's x and z about
      // the vertical axis.
      const float angle = static_cast<float>(a) * 3.14159265f / 360.0f;
      const float x = eye.x * std::cos(angle) - eye.z * std::sin(angle);
      const float z = eye.x * std::sin(angle) + eye.z * std::cos(angle);
      closest = std::min(closest, eye.y - GroundBelow(x, z));
    }
  }
  EXPECT_GE(closest, 1.5f) << "the near plane lies 1 unit in front of the camera";
}

TEST_F(DatagenTerrainTest, HasLakesBelowTheWaterSheetAndHillsAroundTheBasin) {
  int underWater = 0, nearUnderWater = 0;
  float highest = -1e9f;
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) {
      const float y = HeightAt(c, r);
      highest = std::max(highest, y);
      // Heights below −13.45 lie under the water sheet; those within 14 cells of the grid centre
      // are near the camera's path.
      if (y < -13.45f) {
        ++underWater;
        if (std::hypot(c - 32.0f, r - 32.0f) < 14.0f) ++nearUnderWater;
      }
    }
  EXPECT_GE(underWater, 60) << "lakes in the hollows";
  EXPECT_GE(nearUnderWater, 5) << "a lake within sight of the camera's path";
  // Fewer than a third of the 4096 heights, 1365, may lie under water.
  EXPECT_LT(underWater, 64 * 64 / 3) << "land, not a sea";
  EXPECT_GT(highest, 0.0f) << "hills rise above the lowest flight height";
}

// --- Textures -----------------------------------------------------------------------------------

class DatagenTextureTest : public ::testing::TestWithParam<datagen::TextureEntry> {};

TEST_P(DatagenTextureTest, DecodesAtExactlyTheSizeItsSceneAsksFor) {
  const datagen::TextureEntry& entry = GetParam();
  const Bytes bytes = ReadData(entry.name);
  compat::d3dx::Image image;
  compat::d3dx::ImageFileFormat format;
  ASSERT_TRUE(compat::d3dx::DecodeImage(bytes.data(), bytes.size(), image, format)) << entry.name;
  EXPECT_EQ(format, entry.format == datagen::ImageFormat::Bmp ? compat::d3dx::ImageFileFormat::Bmp
                                                           : compat::d3dx::ImageFileFormat::Jpeg);
  EXPECT_EQ(image.width, static_cast<std::uint32_t>(entry.width));
  EXPECT_EQ(image.height, static_cast<std::uint32_t>(entry.height));
}

TEST_P(DatagenTextureTest, IsAPlainBottomUpBitmapOrABaselineJpeg) {
  const datagen::TextureEntry& entry = GetParam();
  const Bytes b = ReadData(entry.name);
  ASSERT_GT(b.size(), 54u);
  if (entry.format == datagen::ImageFormat::Bmp) {
    // Rows are padded to a multiple of 4 bytes: a width of 33 gives 99 bytes, rounded up to 100.
    const std::uint32_t stride = (static_cast<std::uint32_t>(entry.width) * 3 + 3) & ~3u;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    const auto header = [&b](std::size_t field) { return b.data() + bmp::InFile(field); };
    EXPECT_EQ(formats::ReadUint32(b.data() + bmp::kFileSizeField), b.size());
    // 54 is the 14-byte file header plus the 40-byte info header, so pixels follow with no
    // palette.
    EXPECT_EQ(formats::ReadUint32(b.data() + bmp::kPixelOffsetField), 54u);
    EXPECT_EQ(formats::ReadUint32(header(bmp::kHeaderSizeField)), 40u);
    EXPECT_EQ(formats::ReadInt32(header(bmp::kWidthField)), entry.width);
    EXPECT_EQ(formats::ReadInt32(header(bmp::kHeightField)), entry.height) << "positive: bottom-up";
    EXPECT_EQ(formats::ReadUint16(header(bmp::kBitsField)), 24);
    EXPECT_EQ(formats::ReadUint32(header(bmp::kCompressionField)), 0u) << "uncompressed";
    EXPECT_EQ(b.size(), 54u + stride * static_cast<std::uint32_t>(entry.height));
    return;
  }
  // Walk the JPEG markers up to the first scan: a baseline frame (SOF0) and nothing else.
  ASSERT_EQ(b[0], 0xFF);
  ASSERT_EQ(b[1], 0xD8);
  std::vector<int> frames;
  // A segment is 0xFF, a code and a big-endian length that counts itself but not the two marker
  // bytes, hence the skip of 2 + length.
  for (std::size_t at = 2; at + 4 <= b.size();) {
    ASSERT_EQ(b[at], 0xFF) << "marker expected at " << at;
    const int marker = b[at + 1];
    if (marker == 0xDA) break;
    // C0 to CF are frame headers except C4, C8 and CC, which are Huffman tables, a reserved code
    // and arithmetic-coding conditioning.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      frames.push_back(marker);
    at += 2 + ((b[at + 2] << 8) | b[at + 3]);
  }
  EXPECT_EQ(frames, std::vector<int>{0xC0});
}

INSTANTIATE_TEST_SUITE_P(Textures, DatagenTextureTest, ::testing::ValuesIn(datagen::kTextures),
                         TestName);

class DatagenSpriteTest : public ::testing::TestWithParam<datagen::TextureEntry> {};

TEST_P(DatagenSpriteTest, MeetsItsBackgroundAtTheBorder) {
  const datagen::TextureEntry& entry = GetParam();
  const Bytes bytes = ReadData(entry.name);
  compat::d3dx::Image image;
  compat::d3dx::ImageFileFormat format;
  ASSERT_TRUE(compat::d3dx::DecodeImage(bytes.data(), bytes.size(), image, format));
  // Lossless bitmaps must be exact; JPEG may wobble by a step or two.
  const int tolerance = entry.format == datagen::ImageFormat::Bmp ? 0 : 3;
  const int expected = entry.border == datagen::Border::Black ? 0 : 255;
  int worst = 0;
  for (std::uint32_t y = 0; y < image.height; ++y)
    for (std::uint32_t x = 0; x < image.width; ++x) {
      if (x != 0 && y != 0 && x + 1 != image.width && y + 1 != image.height) continue;
      const std::uint32_t t = image.texels[y * image.width + x];
      // Only the three low bytes of each texel are compared with the background value.
      for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((t >> shift) & 255u) - expected));
    }
  EXPECT_LE(worst, tolerance) << entry.name;
  // And the sprite is not empty: its middle differs from the border.
  const std::uint32_t middle = image.texels[(image.height / 2) * image.width + image.width / 2];
  // The middle texel's byte at bits 8–15 must differ from the background by more than 100.
  EXPECT_GT(std::abs(int((middle >> 8) & 255u) - expected), 100) << entry.name;
}

INSTANTIATE_TEST_SUITE_P(Sprites, DatagenSpriteTest, ::testing::ValuesIn(Sprites()), TestName);

// --- Determinism ----------------------------------------------------------------------------

TEST(DatagenDeterminismTest, EveryVisualFileComesOutTheSameInMemoryAndOnDisk) {
  // Builds each visual file twice in memory, then compares the two runs with each other and with
  // the file on disk.
  for (const datagen::FileGroup& group : datagen::VisualGroups()) {
    for (const std::string& name : group.names) {
      Bytes first, second;
      std::string error;
      ASSERT_TRUE(datagen::BuildVisualFile(name, first, error)) << error;
      ASSERT_TRUE(datagen::BuildVisualFile(name, second, error)) << error;
      EXPECT_TRUE(first == second) << name << " differs between two runs";
      EXPECT_TRUE(first == ReadData(name)) << name << " differs from the file the build wrote";
    }
  }
}

TEST(DatagenDeterminismTest, AnUnknownNameIsAnErrorNotACrash) {
  Bytes bytes;
  std::string error;
  // A name not in the catalog returns false and the error text names it.
  EXPECT_FALSE(datagen::BuildVisualFile("Nothing.bmp", bytes, error));
  EXPECT_NE(error.find("Nothing.bmp"), std::string::npos);
}

}  // namespace
