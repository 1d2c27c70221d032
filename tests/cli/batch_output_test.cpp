// A run's output in large writes: every byte once, in order, however the
// short bytes copied and the long ones kept are mixed.
#include "cli/batch_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarlo::cli {
namespace {

// Keeps every write, each as the pieces it was given joined.
class RecordingSink final : public OutputSink {
 public:
  int Write(std::span<const std::string_view> pieces) override {
    std::string joined;
    for (std::string_view piece : pieces) joined += piece;
    writes.push_back(joined);
    return error;
  }
  std::string FailureLines(int) const override { return ""; }

  std::vector<std::string> writes;
  int error = 0;
};

std::string Joined(const std::vector<std::string>& writes) {
  std::string all;
  for (const std::string& w : writes) all += w;
  return all;
}

TEST(BlockWriter, EveryByteIsWrittenOnceInOrder) {
  struct Case {
    const char* what;
    std::vector<std::size_t> sizes;  // the bytes added, in turn
    std::size_t writes;              // how many writes it all takes, the last flush's included
  };
  const Case cases[] = {
      {"short bytes gather into one write", {10, 200, 3000, 5}, 1},
      {"short bytes after long ones keep their place", {9000, 1, 9000, 2, 9000}, 1},
      {"a full block is written before it overflows", std::vector<std::size_t>(1100, 1000), 2},
      {"a megabyte waiting is written, long and short together", {10, 600000, 20, 500000, 30, 5000}, 2},
      {"long bytes alone gather too", std::vector<std::size_t>(300, 10000), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSink sink;
    BlockWriter writer(sink);
    std::string expected;
    for (std::size_t size : c.sizes) {
      std::string bytes;
      for (std::size_t k = 0; k < size; ++k) bytes += static_cast<char>('a' + (expected.size() + k) % 26);
      expected += bytes;
      ASSERT_EQ(writer.Add(std::move(bytes)), 0);
    }
    ASSERT_EQ(writer.Flush(), 0);
    EXPECT_EQ(Joined(sink.writes), expected);
    EXPECT_EQ(sink.writes.size(), c.writes);
  }
}

TEST(BlockWriter, AFailedWriteIsReported) {
  RecordingSink sink;
  sink.error = ENOSPC;
  BlockWriter writer(sink);
  ASSERT_EQ(writer.Add(std::string(8000, 'x')), 0);
  EXPECT_EQ(writer.Flush(), ENOSPC);
}

}  // namespace
}  // namespace quarlo::cli
