#include "platform/d2d/pass/worker_pool.h"

#include <sched.h>

#include <cstdlib>

namespace tessalind::platform::d2d {

int WorkerPool::machine_workers() {
  int cores = 1;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  if (cores < 1) cores = 1;
  if (const char* cap = std::getenv("TESSALIND_WORKERS")) {
    char* end = nullptr;
    const long value = std::strtol(cap, &end, 10);
    if (end != cap && *end == '\0' && value > 0 && value < cores) cores = int(value);
  }
  return cores;
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool WorkerPool::take_one(std::unique_lock<std::mutex>& lock) {
  if (!task_ || next_ >= count_) return false;
  const int index = next_++;
  const std::function<void(int)>& task = *task_;
  ++running_;
  lock.unlock();
  task(index);
  lock.lock();
  if (--running_ == 0 && next_ >= count_) done_.notify_all();
  return true;
}

void WorkerPool::serve() {
  std::unique_lock lock(mutex_);
  std::size_t seen = generation_;
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    while (take_one(lock)) {
    }
  }
}

void WorkerPool::run(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  if (workers_ == 1 || count == 1) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  const std::lock_guard one_run(run_);
  std::unique_lock lock(mutex_);
  if (threads_.empty())
    for (int i = 1; i < workers_; ++i) threads_.emplace_back([this] { serve(); });
  task_ = &task;
  next_ = 0;
  count_ = count;
  ++generation_;
  wake_.notify_all();
  while (take_one(lock)) {
  }
  done_.wait(lock, [&] { return running_ == 0; });
  task_ = nullptr;
}

}  // namespace tessalind::platform::d2d
