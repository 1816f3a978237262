// Work handed to the background worker: done once, by whoever gets to it first, and never lost.
#include "compat/d3dx/background_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>
#include <thread>

namespace {

using compat::d3dx::BackgroundTask;

// Finish on a task that another thread has already begun waits for that thread, rather than
// take the result half made (the original-size texture used before the larger one is ready).
TEST(BackgroundTaskTest, FinishWaitsForTheWorkAnotherThreadHasBegun) {
  std::latch started(1);
  std::latch release(1);
  std::atomic<int> runs = 0;
  std::atomic<bool> done = false;
  BackgroundTask task([&] {
    ++runs;
    started.count_down();
    release.wait();
    done = true;
  });
  std::thread worker([&] { compat::d3dx::RunQueuedTask(task); });
  started.wait();
  EXPECT_FALSE(task.Done());
  // Let the work end a moment after Finish is called: a Finish that does not wait is back first.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.count_down();
  });
  task.Finish();
  EXPECT_TRUE(done) << "Finish returned before the work was done";
  EXPECT_TRUE(task.Done());
  worker.join();
  releaser.join();
  compat::d3dx::RunQueuedTask(task);
  task.Finish();
  EXPECT_EQ(runs, 1) << "the work was done more than once";
}

// A program that ends before it let the worker begin still does what it queued (a damaged
// high-resolution file is named then, as it would have been). Run in a process of its own, in
// which the worker has never begun.
TEST(BackgroundTaskDeathTest, WorkQueuedBeforeTheWorkerBeganIsDoneWhenTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        compat::d3dx::QueueInBackground(
            std::make_shared<BackgroundTask>([] { std::fputs("queued work done\n", stderr); }));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "queued work done");
}

}  // namespace
