#include "cli/batch_output.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/uio.h>
#include <unistd.h>

#include "cli/command_messages.h"

namespace quarlo::cli {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
// Bytes at least this long are written from where they lie.
constexpr std::size_t kHeldBytes = 4096;

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  const std::string_view piece[] = {bytes};
  return DescriptorSink(fd).Write(piece);
}

int DescriptorSink::Write(std::span<const std::string_view> pieces) {
  std::vector<iovec> vector;
  vector.reserve(pieces.size());
  for (std::string_view piece : pieces)
    if (!piece.empty()) vector.push_back({const_cast<char*>(piece.data()), piece.size()});
  std::size_t next = 0;
  while (next < vector.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(vector.size() - next, IOV_MAX));
    const ssize_t n = ::writev(fd_, vector.data() + next, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    // Past what was written, however much of the pieces that was.
    auto left = static_cast<std::size_t>(n);
    while (left > 0 && left >= vector[next].iov_len) left -= vector[next++].iov_len;
    if (left > 0) {
      vector[next].iov_base = static_cast<char*>(vector[next].iov_base) + left;
      vector[next].iov_len -= left;
    }
  }
  return 0;
}

std::string DescriptorSink::FailureLines(int error) const {
  return std::string("quarlo: the output could not be written (") + std::strerror(error) + ")\n";
}

int ReplacementSink::Write(std::span<const std::string_view> pieces) {
  for (std::string_view piece : pieces)
    if (const int error = replacement_.Write(piece)) return error;
  return 0;
}

std::string ReplacementSink::FailureLines(int error) const { return SaveFailureLines(error, path_); }

BlockWriter::BlockWriter(OutputSink& sink) : sink_(sink) { block_.reserve(kBlockBytes); }

int BlockWriter::Add(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (bytes.size() >= kHeldBytes) {
    pieces_.push_back(bytes);
    held_ = true;
    lastInBlock_ = false;
    return 0;
  }
  if (block_.size() + bytes.size() > kBlockBytes)
    if (const int error = Flush()) return error;
  const char* start = block_.data() + block_.size();
  block_.append(bytes);  // within its capacity: the pieces already in it stay where they are
  if (lastInBlock_)
    pieces_.back() = std::string_view(pieces_.back().data(), pieces_.back().size() + bytes.size());
  else
    pieces_.emplace_back(start, bytes.size());
  lastInBlock_ = true;
  return 0;
}

int BlockWriter::Flush() {
  const int error = pieces_.empty() ? 0 : sink_.Write(pieces_);
  pieces_.clear();
  block_.clear();
  held_ = false;
  lastInBlock_ = false;
  return error;
}

}  // namespace quarlo::cli
