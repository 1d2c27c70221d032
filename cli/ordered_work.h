// Work shared out among threads and taken in the order it came in, with a
// bound on how much is in hand at once: a run of any length keeps at most
// `window` jobs and their results in memory, whatever order the threads
// finish them in.
//
// One thread submits (Submit, then Finish); `workers` threads run `work` on
// the jobs and hand the results to `take`, one at a time, in the order of
// the jobs. No thread waits for another's result: a thread that finishes a
// job leaves its result and takes the next job, and the thread whose result
// is the next to be taken takes it, and every result after it already
// there, until one is missing. So the taking goes on as long as results are
// ready, without a thread woken for it (a woken thread comes tens or
// hundreds of microseconds late, when the processors are busy, and the
// writing of a run's output would wait that long a turn), and no processor
// is left idle while one result is late.
//
// Submit waits while `window` jobs are submitted and their results not yet
// taken, until half of them are taken. `take` answering false stops the work: Submit refuses, the results
// not yet taken are dropped, the workers stop after the job in hand;
// Cancel (or the destructor) does the same. `work` and `take` must not
// throw.
//
// Where the system will not make as many threads as asked for (its limit
// on threads, or on memory for their stacks), half of those it made work;
// when not even one starts, the constructor throws std::system_error.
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
  using Take = std::function<bool(Result&)>;

  OrderedWork(unsigned workers, std::size_t window, Work work, Take take)
      : window_(window < 1 ? 1 : window), work_(std::move(work)), take_(std::move(take)), results_(window_) {
    if (StartWorkers(workers < 1 ? 1 : workers)) return;
    // The system is at a limit (of threads, or of memory for their
    // stacks) that the work would meet next: half as many leave it room.
    const auto fewer = static_cast<unsigned>((threads_.size() + 1) / 2);
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      jobWaiting_.notify_all();
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    stopped_ = false;
    StartWorkers(fewer);
  }

  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }

  ~OrderedWork() {
    Cancel();
    for (std::thread& thread : threads_) thread.join();
  }

  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // False once stopped; the job is then dropped.
  bool Submit(Job job) {
    std::unique_lock lock(mutex_);
    if (!stopped_ && submitted_ - taken_ >= window_) {
      submitterWaits_ = true;
      roomFreed_.wait(lock, [&] { return stopped_ || submitted_ - taken_ < window_; });
      submitterWaits_ = false;
    }
    if (stopped_) return false;
    queue_.emplace_back(submitted_++, std::move(job));
    // Woken with the lock still held, the worker would wait for it at once.
    lock.unlock();
    jobWaiting_.notify_one();
    return true;
  }

  // No more jobs: waits until every result is taken, or the work stopped.
  // True when every result was taken.
  bool Finish() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    jobWaiting_.notify_all();
    allTaken_.wait(lock, [&] { return stopped_ || taken_ == submitted_; });
    return !stopped_;
  }

  void Cancel() {
    std::lock_guard lock(mutex_);
    Stop();
  }

 private:
  // False when the system would not start them all; throws when it
  // starts none.
  bool StartWorkers(unsigned count) {
    for (unsigned k = 0; k < count; ++k) {
      try {
        threads_.emplace_back([this] { RunWorker(); });
      } catch (const std::system_error&) {
        if (threads_.empty()) throw;
        return false;
      }
    }
    return true;
  }

  void Stop() {
    stopped_ = true;
    jobWaiting_.notify_all();
    roomFreed_.notify_all();
    allTaken_.notify_all();
  }

  void RunWorker() {
    std::unique_lock lock(mutex_);
    for (;;) {
      jobWaiting_.wait(lock, [&] { return stopped_ || closed_ || !queue_.empty(); });
      if (stopped_ || queue_.empty()) return;
      std::size_t number = queue_.front().first;
      std::optional<Result> result;
      {
        Job job = std::move(queue_.front().second);
        queue_.pop_front();
        lock.unlock();
        result.emplace(work_(job));
      }  // the job freed outside the lock
      lock.lock();
      // Its slot is free: no more than `window_` jobs are ever in hand.
      results_[number % window_] = std::move(result);
      if (taking_) continue;  // the thread taking results takes this one too
      taking_ = true;
      while (!stopped_ && results_[taken_ % window_]) {
        std::optional<Result> next = std::move(results_[taken_ % window_]);
        results_[taken_ % window_].reset();
        lock.unlock();
        const bool more = take_(*next);
        next.reset();
        lock.lock();
        ++taken_;
        // A submitter that waits goes on once half the window is free, to
        // fill it again in one go: woken for each result, it would cost
        // the processors a switch of threads each time.
        if (submitterWaits_ && submitted_ - taken_ <= window_ / 2) roomFreed_.notify_one();
        if (!more) Stop();
      }
      taking_ = false;
      if (taken_ == submitted_) allTaken_.notify_all();
    }
  }

  const std::size_t window_;
  Work work_;
  Take take_;
  std::mutex mutex_;
  std::condition_variable jobWaiting_;
  std::condition_variable roomFreed_;
  std::condition_variable allTaken_;
  std::deque<std::pair<std::size_t, Job>> queue_;
  std::vector<std::optional<Result>> results_;  // by the job's number, until taken
  std::size_t submitted_ = 0;
  std::size_t taken_ = 0;
  bool taking_ = false;  // a thread is taking results
  bool submitterWaits_ = false;
  bool closed_ = false;
  bool stopped_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quarlo::cli
