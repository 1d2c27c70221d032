// Work on many threads taken in the order it came in, one result at a
// time, with no more than the window in hand, a late result holding up no
// thread, and ended early without a hang.
#include "cli/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace quarlo::cli {
namespace {

using namespace std::chrono_literals;

// Waits (for a while at most) until `holds` holds.
template <typename Condition>
bool Eventually(Condition holds) {
  for (int k = 0; k < 2000 && !holds(); ++k) std::this_thread::sleep_for(1ms);
  return holds();
}

TEST(OrderedWork, ResultsAreTakenOneAtATimeInTheOrderTheJobsCameIn) {
  std::mt19937 random(23);
  std::vector<int> pauses(500);
  for (int& pause : pauses) pause = static_cast<int>(random() % 300);
  std::vector<int> taken;
  std::atomic<int> takingNow{0};
  bool overlapped = false;
  OrderedWork<int, int> work(
      8, 16,
      [&](int& job) {
        // Uneven jobs, so that the threads finish out of order.
        std::this_thread::sleep_for(std::chrono::microseconds(pauses[job]));
        return job * 2;
      },
      [&](int& result) {
        overlapped = overlapped || ++takingNow > 1;
        taken.push_back(result);
        std::this_thread::sleep_for(std::chrono::microseconds(pauses[result / 2] / 4));
        --takingNow;
        return true;
      });
  for (int k = 0; k < 500; ++k) ASSERT_TRUE(work.Submit(k));
  EXPECT_TRUE(work.Finish());
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(taken.size(), 500u);
  for (int k = 0; k < 500; ++k) ASSERT_EQ(taken[k], 2 * k);
}

TEST(OrderedWork, NoMoreThanTheWindowIsInHand) {
  std::atomic<int> started{0};
  std::atomic<int> takenCount{0};
  std::atomic<int> mostInHand{0};
  std::atomic<bool> release{false};
  std::vector<int> taken;
  OrderedWork<int, int> work(
      4, 6,
      [&](int& job) {
        const int inHand = ++started - takenCount;
        for (int most = mostInHand; inHand > most && !mostInHand.compare_exchange_weak(most, inHand);) {
        }
        return job;
      },
      [&](int& result) {
        // The first result is not taken until the test says so.
        while (!release) std::this_thread::sleep_for(1ms);
        taken.push_back(result);
        ++takenCount;
        return true;
      });
  std::atomic<int> submitted{0};
  std::thread producer([&] {
    for (int k = 0; k < 40; ++k) {
      if (!work.Submit(k)) break;
      ++submitted;
    }
  });
  // Nothing is taken: six jobs go in and are done, the seventh waits.
  ASSERT_TRUE(Eventually([&] { return started == 6; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(submitted, 6);
  EXPECT_EQ(started, 6);
  release = true;
  producer.join();
  EXPECT_TRUE(work.Finish());
  EXPECT_EQ(submitted, 40);
  EXPECT_LE(mostInHand, 6);
  ASSERT_EQ(taken.size(), 40u);
  for (int k = 0; k < 40; ++k) ASSERT_EQ(taken[k], k);
}

TEST(OrderedWork, ALateResultHoldsUpNoThread) {
  std::atomic<bool> firstMayEnd{false};
  std::atomic<int> done{0};
  std::vector<int> taken;
  OrderedWork<int, int> work(
      3, 8,
      [&](int& job) {
        if (job == 0)
          while (!firstMayEnd) std::this_thread::sleep_for(1ms);
        ++done;
        return job;
      },
      [&](int& result) {
        taken.push_back(result);
        return true;
      });
  for (int k = 0; k < 8; ++k) ASSERT_TRUE(work.Submit(k));
  // The other threads go on past the first job, and leave their results.
  ASSERT_TRUE(Eventually([&] { return done == 7; }));
  EXPECT_TRUE(taken.empty());
  firstMayEnd = true;
  EXPECT_TRUE(work.Finish());
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(OrderedWork, StoppedWorkRefusesJobsAndEnds) {
  // Cancelled from outside, or by a result that says no more.
  for (const bool fromTake : {false, true}) {
    SCOPED_TRACE(fromTake ? "take answers false" : "Cancel");
    std::atomic<int> taken{0};
    auto work = std::make_unique<OrderedWork<int, int>>(
        3, 4, [](int& job) { return job; },
        [&](int& result) {
          ++taken;
          return !(fromTake && result == 2);
        });
    std::atomic<bool> refused{false};
    std::thread producer([&] {
      for (int k = 0;; ++k)
        if (!work->Submit(k)) break;
      refused = true;
    });
    if (!fromTake) {
      ASSERT_TRUE(Eventually([&] { return taken > 0; }));
      work->Cancel();
    }
    producer.join();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(work->Finish());
    if (fromTake) {
      EXPECT_EQ(taken, 3);  // nothing taken after the result that stopped it
    }
    work.reset();  // the threads are joined, none left waiting
  }
}

}  // namespace
}  // namespace quarlo::cli
