// The background worker kept busy on a task of the test's own until released (at the latest
// when the object goes), so that whatever is queued after it is certainly not done yet.
#pragma once

#include <latch>
#include <memory>

#include "compat/d3dx/background_task.h"

namespace test_support {

class HeldWorker {
 public:
  HeldWorker() {
    compat::d3dx::QueueInBackground(std::make_shared<compat::d3dx::BackgroundTask>(
        [gate = gate_] { gate->wait(); }));
    compat::d3dx::BeginBackgroundWork();
  }
  ~HeldWorker() { Release(); }
  HeldWorker(const HeldWorker&) = delete;
  HeldWorker& operator=(const HeldWorker&) = delete;

  void Release() {
    if (released_) return;
    released_ = true;
    gate_->count_down();
  }

 private:
  // Shared with the task, which may still be returning from its wait when this object goes.
  std::shared_ptr<std::latch> gate_ = std::make_shared<std::latch>(1);
  bool released_ = false;
};

}  // namespace test_support
