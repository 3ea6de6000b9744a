/*
 * Deals out task indices from a counter kept under one mutex, so whichever thread is free takes
 * the next. A run publishes its task under a new generation number, which waiting threads watch
 * for, then takes indices on the calling thread too. Separately, an atomic count shared by every
 * pool bounds the cores each claim is granted.
 */
#include "platform/d2d/pass/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>

namespace tessalind::platform::d2d {

namespace {

int process_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return cores < 1 ? 1 : cores;
}

// The cores the renders in progress hold, over every pool.
std::atomic<int> claimed_cores{0};

}  // namespace

WorkerPool::CoreClaim::CoreClaim(int wanted) {
  static const int cores = process_cores();
  int held = claimed_cores.load(std::memory_order_relaxed);
  int granted = 1;
  do {
    // A failed exchange reloads held, so the grant is worked out afresh: of 8 cores with 6 held, a
    // wish for 4 gets 2, and with all 8 held it still gets 1.
    granted = std::max(1, std::min(wanted, cores - held));
  } while (!claimed_cores.compare_exchange_weak(held, held + granted, std::memory_order_relaxed));
  granted_ = granted;
}

WorkerPool::CoreClaim::~CoreClaim() { claimed_cores.fetch_sub(granted_, std::memory_order_relaxed); }

int WorkerPool::machine_workers() {
  int cores = process_cores();
  // The variable can only lower the count: on 8 cores "4" gives 4, while "16", "0" or "4x" leave
  // 8.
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
  // Counted before the unlock, so run cannot see zero while this task is in progress.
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
  // Every index is taken by now, but workers may still be using the caller's task, which must
  // outlive them.
  done_.wait(lock, [&] { return running_ == 0; });
  task_ = nullptr;
}

}  // namespace tessalind::platform::d2d
