// One worker thread, started when the drawing thread lets the background begin: decoding and
// resampling on the second core while the first draws. It is joined when the program ends,
// after the tasks still queued; a program that never let it begin does those itself then.
#include <deque>
#include <thread>

#include "compat/d3dx/background_task.h"

namespace compat::d3dx {
namespace {

class Worker {
 public:
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  ~Worker() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
      thread_.join();
      return;
    }
    for (const std::shared_ptr<BackgroundTask>& task : queue_) RunQueuedTask(*task);
  }

  void Add(std::shared_ptr<BackgroundTask> task) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

  void Begin() {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread(&Worker::Run, this);
  }

 private:
  void Run() {
    for (;;) {
      std::shared_ptr<BackgroundTask> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing is left
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      RunQueuedTask(*task);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<BackgroundTask>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void QueueInBackground(std::shared_ptr<BackgroundTask> task) { TheWorker().Add(std::move(task)); }

void BeginBackgroundWork() { TheWorker().Begin(); }

}  // namespace compat::d3dx
