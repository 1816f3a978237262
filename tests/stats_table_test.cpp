#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stats/stats_table.h"

namespace {

TEST(StatsTable, PercentilesTakeTheNearestRank) {
  std::vector<double> values;
  for (int i = 100; i >= 1; --i) values.push_back(i);  // unsorted on purpose
  EXPECT_EQ(Percentile(values, 0.50), 50);
  EXPECT_EQ(Percentile(values, 0.95), 95);
  EXPECT_EQ(Percentile(values, 0.99), 99);
  EXPECT_EQ(Percentile(values, 1.0), 100);
  EXPECT_EQ(Percentile({7.0}, 0.99), 7.0);
  EXPECT_EQ(Percentile({}, 0.5), 0.0);
}

TEST(StatsTable, SummarisesFrameTimesAndTheOwnShare) {
  // 8 frames of 10 ms and 2 slow ones of 50 ms; own work 2 ms in each.
  std::vector<FrameSample> samples(8, {0.010, 0.002});
  samples.push_back({0.050, 0.002});
  samples.push_back({0.050, 0.002});
  const SceneFigures figures = Summarise("Velmo", 11, samples);
  EXPECT_EQ(figures.name, "Velmo");
  EXPECT_EQ(figures.frames, 11);
  EXPECT_NEAR(figures.framesPerSecond, 10 / 0.18, 1e-9);
  EXPECT_NEAR(figures.medianMs, 10.0, 1e-9);
  EXPECT_NEAR(figures.p95Ms, 50.0, 1e-9);
  EXPECT_NEAR(figures.ownShare, 0.020 / 0.18, 1e-9);
  // A scene without timed frames has no rates rather than a division by zero.
  EXPECT_EQ(Summarise("Test", 0, {}).framesPerSecond, 0.0);
}

TEST(StatsTable, PrintsOneRowEachUnderAHeading) {
  char buffer[1024] = {};
  std::FILE* out = fmemopen(buffer, sizeof(buffer), "w");
  ASSERT_NE(out, nullptr);
  PrintStatsTable(out, {{"Schtar", 1634, 148.2, 6.5, 9.25, 12.0, 0.041}});
  std::fclose(out);
  EXPECT_EQ(std::string(buffer),
            "scene          frames      fps  median ms   p95 ms   p99 ms   own CPU\n"
            "Schtar           1634    148.2       6.50     9.25    12.00      4.1%\n");
}

}  // namespace
