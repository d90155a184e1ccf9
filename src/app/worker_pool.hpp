#pragma once
// A small fixed set of worker threads for the background commands (sign-in,
// sign-out, manual sync) and the tray's sync, so the main thread stays free.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zw {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  // Lets the workers finish the queued tasks, then joins them.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `task`; a free worker runs it. Tasks must not throw.
  void submit(std::function<void()> task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace zw
