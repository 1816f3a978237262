// Work that touches no OpenGL (reading, decoding and resampling pictures), done beside the
// thread that draws. On the desktop one worker thread takes the tasks in the order they are
// queued, once the drawing thread lets it begin; whoever wants a task's result before the worker
// has reached it does the task itself rather than wait behind the others. In a browser, where
// decoding waits for the page, a task is done as it is queued.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace compat::d3dx {

class BackgroundTask {
 public:
  explicit BackgroundTask(std::function<void()> work) : work_(std::move(work)) {}
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Does the work here unless another thread has started it, then returns once it is done.
  void Finish();
  // Whether the work is done; never waits.
  bool Done() const;

 private:
  friend void RunQueuedTask(BackgroundTask& task);

  enum class State { kWaiting, kRunning, kDone };

  bool Claim();
  void Run();

  std::function<void()> work_;
  mutable std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::kWaiting;
};

// For the worker: does the task unless someone has started it.
void RunQueuedTask(BackgroundTask& task);

// Hands the task to the worker. The worker does every task it was given before the program
// ends, so that nothing queued is left half done.
void QueueInBackground(std::shared_ptr<BackgroundTask> task);

// Lets the worker start on what is queued; later calls change nothing. Until then tasks only
// queue up, so that while the show starts its first frame has both cores to itself.
void BeginBackgroundWork();

}  // namespace compat::d3dx
