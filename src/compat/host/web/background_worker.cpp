// In a browser the page decodes pictures asynchronously on the main thread, which a worker
// thread cannot wait for: each task is done as it is queued.
#include "compat/d3dx/background_task.h"

namespace compat::d3dx {

void QueueInBackground(std::shared_ptr<BackgroundTask> task) { RunQueuedTask(*task); }

void BeginBackgroundWork() {}

}  // namespace compat::d3dx
