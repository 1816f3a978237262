#include "compat/d3dx/background_task.h"

namespace compat::d3dx {

bool BackgroundTask::Claim() {
  const std::lock_guard lock(mutex_);
  if (state_ != State::kWaiting) return false;
  state_ = State::kRunning;
  return true;
}

void BackgroundTask::Run() {
  work_();
  work_ = nullptr;  // what the work held goes with it
  const std::lock_guard lock(mutex_);
  state_ = State::kDone;
  done_.notify_all();
}

void BackgroundTask::Finish() {
  if (Claim()) {
    Run();
    return;
  }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return state_ == State::kDone; });
}

bool BackgroundTask::Done() const {
  const std::lock_guard lock(mutex_);
  return state_ == State::kDone;
}

void RunQueuedTask(BackgroundTask& task) {
  if (task.Claim()) task.Run();
}

}  // namespace compat::d3dx
