// Records made in place at the end of an output text, for the writers of
// many records (a schedule's CSV rows): a writer asks for room for the
// longest its record can be, writes the whole record there with plain
// digit code (PutCents, PutIsoDate, PutCsvField ...) and keeps what it
// wrote. The text grows now and then, never a field at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace quarlo::cli {

class RecordBuffer {
 public:
  // The records go after what `out` holds. Until Finish (or the end of the
  // buffer) `out` holds room not yet written as well.
  explicit RecordBuffer(std::string& out) : out_(out), used_(out.size()) {}
  ~RecordBuffer() { Finish(); }
  RecordBuffer(const RecordBuffer&) = delete;
  RecordBuffer& operator=(const RecordBuffer&) = delete;

  // Room for `bytes` more in one step, when the writer knows about what
  // all its records take.
  void Reserve(std::size_t bytes) {
    if (out_.size() - used_ < bytes) out_.resize(used_ + bytes);
  }

  // Where a record of at most `bytes` is written. The text's room grows
  // in large steps; only the record's own bytes are ever filled in ahead
  // (a record made at the end of a long text costs its length, not the
  // text's).
  char* Room(std::size_t bytes) {
    if (out_.size() - used_ < bytes) {
      if (out_.capacity() < used_ + bytes) out_.reserve(std::max(used_ + bytes, out_.capacity() + out_.capacity() / 2));
      out_.resize(used_ + bytes);
    }
    return out_.data() + used_;
  }
  // The record written at Room ends at `end`.
  void Took(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

  // Leaves `out` holding its text and the records, nothing more.
  void Finish() { out_.resize(used_); }

 private:
  std::string& out_;
  std::size_t used_;
};

// `text` written at `at`; gives the end.
inline char* PutText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace quarlo::cli
