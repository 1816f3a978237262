// The CPU's scaling of the 640 x 480 picture into a full-screen window's box,
// on one thread: 1440 x 1080 on a 1080p screen, 2880 x 2160 on a 4K one. Items
// per second are output pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "compat/host/picture_scaler.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void BM_PictureScale(benchmark::State& state) {
  const int toWidth = static_cast<int>(state.range(0));
  const int toHeight = toWidth * 3 / 4;
  std::vector<std::uint32_t> picture(kWidth * kHeight);
  for (std::size_t i = 0; i < picture.size(); ++i) {
    picture[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
  }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(toWidth) * toHeight);
  compat::host::PictureScaler scaler;
  scaler.Prepare(kWidth, kHeight, toWidth, toHeight);
  for (auto _ : state) {
    scaler.ScaleRows({picture.data(), kWidth, kHeight, kWidth},
                     {out.data(), toWidth, toHeight, toWidth}, 0, toHeight);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_PictureScale)->Arg(1440)->Arg(2880)->Unit(benchmark::kMillisecond);

}  // namespace
