// Where the one output of a run of many loans goes (standard output, or
// the -o file replaced once the run is done), and how it gets there: in
// few, large writes.
#pragma once

#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/safe_file.h"

namespace quarlo::cli {

// All of `bytes` to `fd`, however the system splits the writing: 0 or the
// errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // The pieces, one after the other.
  virtual int Write(std::span<const std::string_view> pieces) = 0;
  virtual int Finish() { return 0; }
  // The lines on standard error for a failed Write or Finish.
  virtual std::string FailureLines(int error) const = 0;
};

class DescriptorSink final : public OutputSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  int Write(std::span<const std::string_view> pieces) override;
  std::string FailureLines(int error) const override;

 private:
  int fd_;
};

class ReplacementSink final : public OutputSink {
 public:
  explicit ReplacementSink(std::string pcPath) : path_(std::move(pcPath)) {}
  int Begin() { return replacement_.Begin(path_); }
  int Write(std::span<const std::string_view> pieces) override;
  int Finish() override { return replacement_.Commit(); }
  std::string FailureLines(int error) const override;

 private:
  std::string path_;
  files::FileReplacement replacement_;
};

// Buffers for the output of the handfuls of a run, used again once
// written. Each thread has a pool of memory of its own, which keeps what
// the thread once held: buffers freed there would leave every thread's
// pool as large as the most it ever made, and the run's memory many times
// the handfuls in hand.
class OutputBuffers {
 public:
  // At most `kept` buffers wait to be used again.
  explicit OutputBuffers(std::size_t kept) : kept_(kept) {}

  // Empty, with the room of one used before when there is one.
  std::string Take();
  void Give(std::string&& buffer);

 private:
  std::mutex mutex_;
  std::vector<std::string> free_;
  const std::size_t kept_;
};

// The output in large writes, so that a run of small loans costs few of
// them and a run of large ones no copying: bytes shorter than a page are
// copied into a block, longer ones kept where they lie; once about 1 MiB
// is waiting it goes in one write. Fewer, larger writes cost the system
// less for each byte, which is what the whole run waits for when every
// processor makes loans.
class BlockWriter {
 public:
  // The strings taken go back to `buffers`, when given, once written.
  explicit BlockWriter(OutputSink& sink, OutputBuffers* buffers = nullptr);

  // The bytes, after those added before: copied, or taken.
  int Add(std::string&& bytes);
  // Writes all that was added.
  int Flush();

 private:
  OutputSink& sink_;
  OutputBuffers* buffers_;
  std::string block_;                     // the copied bytes, never beyond its first capacity
  std::vector<std::string> kept_;         // the bytes taken, until written
  std::vector<std::string_view> pieces_;  // in order: parts of block_, and the bytes kept
  std::size_t waiting_ = 0;               // the bytes of pieces_
  bool lastInBlock_ = false;              // the last piece ends where block_ does
};

}  // namespace quarlo::cli
