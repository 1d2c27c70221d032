// Work shared out among threads and handed back in the order it came in,
// with a bound on how much is in hand at once: a run of any length keeps at
// most `window` jobs and their results in memory, whatever order the
// threads finish them in.
//
// One thread submits (Submit, then Close), one takes the results (Next);
// `workers` threads run `work` on the jobs between them. Submit waits while
// `window` jobs are submitted and their results not yet taken; Next waits
// for the result of the oldest job not yet taken. Cancel (or the
// destructor) ends it all early: Submit refuses, Next gives nothing, the
// workers stop after the job in hand. `work` must not throw.
//
// Fewer workers than asked for start where the system will not make more
// threads (its limit on threads, or on memory for their stacks); when not
// even one starts, the constructor throws std::system_error.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quarlo::cli {

template <typename Job, typename Result>
class OrderedWork {
 public:
  using Work = std::function<Result(Job&)>;

  OrderedWork(unsigned workers, std::size_t window, Work work)
      : window_(window < 1 ? 1 : window), work_(std::move(work)), results_(window_) {
    for (unsigned k = 0; k < (workers < 1 ? 1 : workers); ++k) {
      try {
        threads_.emplace_back([this] { RunWorker(); });
      } catch (const std::system_error&) {
        if (threads_.empty()) throw;
        break;
      }
    }
  }

  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }

  ~OrderedWork() {
    Cancel();
    for (std::thread& thread : threads_) thread.join();
  }

  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // False once cancelled; the job is then dropped.
  bool Submit(Job job) {
    std::unique_lock lock(mutex_);
    roomFreed_.wait(lock, [&] { return cancelled_ || submitted_ - taken_ < window_; });
    if (cancelled_) return false;
    queue_.emplace_back(submitted_++, std::move(job));
    jobWaiting_.notify_one();
    return true;
  }

  // No more jobs: Next gives nothing once the last result is taken.
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    jobWaiting_.notify_all();
    resultReady_.notify_all();
  }

  std::optional<Result> Next() {
    std::unique_lock lock(mutex_);
    std::optional<Result>& slot = results_[taken_ % window_];
    resultReady_.wait(lock, [&] { return cancelled_ || slot.has_value() || (closed_ && taken_ == submitted_); });
    if (cancelled_ || !slot) return std::nullopt;
    std::optional<Result> result = std::move(slot);
    slot.reset();
    ++taken_;
    roomFreed_.notify_one();
    return result;
  }

  void Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    jobWaiting_.notify_all();
    resultReady_.notify_all();
    roomFreed_.notify_all();
  }

 private:
  void RunWorker() {
    std::unique_lock lock(mutex_);
    for (;;) {
      jobWaiting_.wait(lock, [&] { return cancelled_ || closed_ || !queue_.empty(); });
      if (cancelled_ || queue_.empty()) return;
      auto [number, job] = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      Result result = work_(job);
      lock.lock();
      // Its slot is free: no more than `window_` jobs are ever in hand.
      results_[number % window_] = std::move(result);
      if (number == taken_) resultReady_.notify_one();
    }
  }

  const std::size_t window_;
  Work work_;
  std::mutex mutex_;
  std::condition_variable jobWaiting_;
  std::condition_variable resultReady_;
  std::condition_variable roomFreed_;
  std::deque<std::pair<std::size_t, Job>> queue_;
  std::vector<std::optional<Result>> results_;
  std::size_t submitted_ = 0;
  std::size_t taken_ = 0;
  bool closed_ = false;
  bool cancelled_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quarlo::cli
