// The scenes' per-vertex deformations: the ripple of the spiky spheres and the blob of the test
// scene, over a sphere of the size of Bol.msh. Items per second are vertices per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "scenes/schtar.h"
#include "scenes/test_scene.h"

namespace {

constexpr int kVertices = 1442;

std::vector<D3DXVECTOR3> SpherePoints() {
  std::vector<D3DXVECTOR3> points;
  for (int i = 0; i < kVertices; ++i) {
    // A golden-angle spiral: evenly spread points on a sphere of radius 100.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kVertices;
    const float radius = std::sqrt(1.0f - y * y);
    const float angle = 2.3999632f * static_cast<float>(i);
    points.push_back({100.0f * radius * std::cos(angle), 100.0f * y, 100.0f * radius * std::sin(angle)});
  }
  return points;
}

void BM_RippleStretch(benchmark::State& state) {
  const std::vector<D3DXVECTOR3> points = SpherePoints();
  float ms = 1000.0f;
  for (auto _ : state) {
    for (const D3DXVECTOR3& p : points) {
      benchmark::DoNotOptimize(RippleStretch(p.x, p.y, p.z, kSchtarRipple, ms, ms, ms, ms));
    }
    ms += 16.0f;
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_RippleStretch)->Unit(benchmark::kMicrosecond);

void BM_TestBlobPoint(benchmark::State& state) {
  const std::vector<D3DXVECTOR3> points = SpherePoints();
  float ms[7] = {1000, 1000, 1000, 1000, 1000, 1000, 1000};
  for (auto _ : state) {
    for (const D3DXVECTOR3& p : points) benchmark::DoNotOptimize(TestBlobPoint(p, ms));
    for (float& reading : ms) reading += 16.0f;
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_TestBlobPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
