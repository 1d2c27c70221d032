/*
 * Gathers the output of a run into large writes and passes them to a descriptor or to a file
 * replacement. Strings enter through BlockWriter::Add, which copies short ones and keeps long
 * ones, and leave in order through one sink write. Written strings can go back to a shared, locked
 * pool. The caller must end with Flush, since nothing else writes a remainder below the block
 * size.
 */
#include "cli/batch_output.h"

#include <cstring>

#include "cli/command_messages.h"

namespace quarlo::cli {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
// Bytes at least this long are kept, not copied.
constexpr std::size_t kKeptBytes = 4096;

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  const std::string_view piece[] = {bytes};
  return DescriptorSink(fd).Write(piece);
}

int DescriptorSink::Write(std::span<const std::string_view> pieces) { return files::WritePieces(fd_, pieces); }

std::string DescriptorSink::FailureLines(int error) const {
  return std::string("quarlo: the output could not be written (") + std::strerror(error) + ")\n";
}

int ReplacementSink::Write(std::span<const std::string_view> pieces) { return replacement_.Write(pieces); }

std::string ReplacementSink::FailureLines(int error) const { return SaveFailureLines(error, path_); }

std::string OutputBuffers::Take() {
  std::lock_guard lock(mutex_);
  if (free_.empty()) return {};
  std::string buffer = std::move(free_.back());
  free_.pop_back();
  return buffer;
}

void OutputBuffers::Give(std::string&& buffer) {
  // Clearing keeps the capacity, which is what makes the buffer worth keeping. When the pool is
  // full the string stays with the caller, emptied.
  buffer.clear();
  std::lock_guard lock(mutex_);
  if (free_.size() < kept_) free_.push_back(std::move(buffer));
}

BlockWriter::BlockWriter(OutputSink& sink, OutputBuffers* buffers) : sink_(sink), buffers_(buffers) {
  block_.reserve(kBlockBytes);
}

int BlockWriter::Add(std::string&& bytes) {
  const std::size_t size = bytes.size();
  if (size == 0) return 0;
  if (size >= kKeptBytes) {
    // Its characters lie outside the string (far beyond the short-string
    // room), so they stay where they are when kept_ grows.
    kept_.push_back(std::move(bytes));
    pieces_.push_back(kept_.back());
    lastInBlock_ = false;
  } else {
    if (block_.size() + size > kBlockBytes)
      if (const int error = Flush()) return error;
    // Taken after a possible flush and before the append, when the end of the block is where the
    // new bytes will start.
    const char* start = block_.data() + block_.size();
    block_.append(bytes);  // within its capacity: the pieces already in it stay where they are
    if (buffers_) buffers_->Give(std::move(bytes));
    // Short strings in a row grow one piece: 100 bytes and then 50 make a single view of 150.
    if (lastInBlock_)
      pieces_.back() = std::string_view(pieces_.back().data(), pieces_.back().size() + size);
    else
      pieces_.emplace_back(start, size);
    lastInBlock_ = true;
  }
  waiting_ += size;
  return waiting_ >= kBlockBytes ? Flush() : 0;
}

int BlockWriter::Flush() {
  const int error = pieces_.empty() ? 0 : sink_.Write(pieces_);
  // The views go before the strings they point into. Everything waiting is dropped even when the
  // write failed, and the caller gets the error.
  pieces_.clear();
  if (buffers_)
    for (std::string& bytes : kept_) buffers_->Give(std::move(bytes));
  kept_.clear();
  block_.clear();
  waiting_ = 0;
  lastInBlock_ = false;
  return error;
}

}  // namespace quarlo::cli
