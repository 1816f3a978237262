#include "compat/bass/published_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace {

// Every field the same number: a read that mixes two writes shows fields that differ. Many words,
// so that a reader without the sequence check meets a write under way often.
struct Fields {
  std::int64_t a = 0;
  double c = 0.0;
  bool odd = false;
  std::array<std::int64_t, 16> more{};
};

Fields FieldsOf(std::int64_t n) {
  Fields f{n, static_cast<double>(n), n % 2 != 0, {}};
  f.more.fill(n);
  return f;
}

bool IsWhole(const Fields& f) {
  return f.c == static_cast<double>(f.a) && f.odd == (f.a % 2 != 0) &&
         std::all_of(f.more.begin(), f.more.end(), [&](std::int64_t m) { return m == f.a; });
}

TEST(PublishedValueTest, ReadsAreWholeWritesInTheirOrderWhileTheWriterRuns) {
  constexpr std::int64_t kWrites = 2000000;
  compat::bass::PublishedValue<Fields> published;
  published.Store(FieldsOf(0));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (std::int64_t n = 1; n <= kWrites; ++n) published.Store(FieldsOf(n));
    done = true;
  });
  std::int64_t last = 0;
  std::int64_t torn = 0;
  std::int64_t backwards = 0;
  while (!done) {
    const Fields f = published.Load();
    if (!IsWhole(f)) ++torn;
    if (f.a < last) ++backwards;
    last = f.a;
  }
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);
  EXPECT_EQ(published.Load().a, kWrites);
}

}  // namespace
