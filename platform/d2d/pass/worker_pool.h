// Threads that render the bands of a drawing pass: as many as the cores the process may use,
// capped by TESSALIND_WORKERS (1: every band on the calling thread). The calling thread takes
// part, so a pool of n workers starts n - 1 threads, on the first run that needs them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tessalind::platform::d2d {

class WorkerPool {
 public:
  // The cores this process may run on, capped by TESSALIND_WORKERS when that is a positive number.
  static int machine_workers();

  explicit WorkerPool(int workers) : workers_(workers < 1 ? 1 : workers) {}
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int workers() const { return workers_; }

  // Up to `wanted` of the process's cores for one render, fewer while other renders (of any
  // factory: each Graphics2D has its own) hold them, and at least the calling thread's; given
  // back at the end. Passes drawn on many threads at once then render mostly on their own
  // threads instead of crowding every core with every pool's workers.
  class CoreClaim {
   public:
    explicit CoreClaim(int wanted);
    ~CoreClaim();
    CoreClaim(const CoreClaim&) = delete;
    CoreClaim& operator=(const CoreClaim&) = delete;
    int granted() const { return granted_; }

   private:
    int granted_;
  };
  // Runs task(0) .. task(count - 1), spread over the workers and the calling thread, and
  // returns when all have run. One run at a time: a second caller waits for the first.
  void run(int count, const std::function<void(int)>& task);

 private:
  void serve();
  // Takes the next task of the current run and runs it; false when none is left.
  bool take_one(std::unique_lock<std::mutex>& lock);

  const int workers_;
  std::mutex run_;  // one run at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* task_ = nullptr;
  int next_ = 0, count_ = 0, running_ = 0;
  std::size_t generation_ = 0;
  bool stopping_ = false;
};

}  // namespace tessalind::platform::d2d
