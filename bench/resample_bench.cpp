// The triangle filter on the largest pictures of the high-resolution set, shrunk from four to
// three times their size as at 1440 x 1080 and 1920 x 1440: a backdrop (2560 x 1920) and a
// banner (2560 x 800). Items per second are destination texels per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "compat/d3dx/resample.h"

namespace {

void BM_ResampleTriangle(benchmark::State& state) {
  compat::d3dx::Image source;
  source.width = static_cast<std::uint32_t>(state.range(0));
  source.height = static_cast<std::uint32_t>(state.range(1));
  source.texels.resize(std::size_t{source.width} * source.height);
  std::mt19937 random(1);
  for (std::uint32_t& texel : source.texels) texel = static_cast<std::uint32_t>(random());
  const std::uint32_t width = source.width * 3 / 4;
  const std::uint32_t height = source.height * 3 / 4;
  for (auto _ : state) {
    benchmark::DoNotOptimize(compat::d3dx::ResampleTriangle(source, width, height));
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ResampleTriangle)->Args({2560, 1920})->Args({2560, 800})->Unit(benchmark::kMillisecond);

}  // namespace
