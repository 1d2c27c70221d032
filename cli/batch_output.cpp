#include "cli/batch_output.h"

#include <cstring>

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

int DescriptorSink::Write(std::span<const std::string_view> pieces) { return files::WritePieces(fd_, pieces); }

std::string DescriptorSink::FailureLines(int error) const {
  return std::string("quarlo: the output could not be written (") + std::strerror(error) + ")\n";
}

int ReplacementSink::Write(std::span<const std::string_view> pieces) { return replacement_.Write(pieces); }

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
