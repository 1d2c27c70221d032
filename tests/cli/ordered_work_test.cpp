// Work on many threads handed back in the order it came in, with no more
// than the window in hand, and ended early without a hang.
#include "cli/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace quarlo::cli {
namespace {

using namespace std::chrono_literals;

// Waits (for a while at most) until `holds` holds.
template <typename Condition>
bool Eventually(Condition holds) {
  for (int k = 0; k < 2000 && !holds(); ++k) std::this_thread::sleep_for(1ms);
  return holds();
}

TEST(OrderedWork, ResultsComeInTheOrderTheJobsCameIn) {
  std::mt19937 random(23);
  std::vector<int> pauses(500);
  for (int& pause : pauses) pause = static_cast<int>(random() % 300);
  OrderedWork<int, int> work(8, 16, [&](int& job) {
    // Uneven jobs, so that the threads finish out of order.
    std::this_thread::sleep_for(std::chrono::microseconds(pauses[job]));
    return job * 2;
  });
  std::thread producer([&] {
    for (int k = 0; k < 500; ++k) ASSERT_TRUE(work.Submit(k));
    work.Close();
  });
  int expected = 0;
  while (auto result = work.Next()) EXPECT_EQ(*result, 2 * expected++);
  producer.join();
  EXPECT_EQ(expected, 500);
}

TEST(OrderedWork, NoMoreThanTheWindowIsInHand) {
  std::atomic<int> started{0};
  std::atomic<int> submitted{0};
  OrderedWork<int, int> work(4, 6, [&](int& job) {
    ++started;
    return job;
  });
  std::thread producer([&] {
    for (int k = 0; k < 20; ++k) {
      if (!work.Submit(k)) break;
      ++submitted;
    }
    work.Close();
  });
  // Nothing is taken: six jobs go in and are done, the seventh waits.
  ASSERT_TRUE(Eventually([&] { return started == 6; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(submitted, 6);
  EXPECT_EQ(started, 6);
  // Each result taken lets one more job in.
  ASSERT_EQ(work.Next(), 0);
  ASSERT_TRUE(Eventually([&] { return started == 7; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(submitted, 7);
  for (int k = 1; k < 20; ++k) ASSERT_EQ(work.Next(), k);
  EXPECT_EQ(work.Next(), std::nullopt);
  producer.join();
}

TEST(OrderedWork, CancelledWorkRefusesJobsAndEnds) {
  auto work = std::make_unique<OrderedWork<int, int>>(3, 4, [](int& job) { return job; });
  std::atomic<bool> refused{false};
  std::thread producer([&] {
    for (int k = 0;; ++k)
      if (!work->Submit(k)) break;
    refused = true;
  });
  ASSERT_EQ(work->Next(), 0);
  work->Cancel();
  producer.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(work->Next(), std::nullopt);
  work.reset();  // the threads are joined, none left waiting
}

}  // namespace
}  // namespace quarlo::cli
