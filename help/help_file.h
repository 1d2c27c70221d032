// The help file on the disk: opened only when it is a plain file, and read
// as lines from any byte position without disturbing the open handle, so the
// index can be built in one pass and a topic read by its position alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

// A line longer than this is read as its first kMaxHelpLineLength
// characters; the rest is skipped up to its line end. A damaged file then
// reads as damaged text instead of filling memory.
inline constexpr std::size_t kMaxHelpLineLength = 1024;

// Positions in the file are 32-bit: a help file is read as far as this and
// no further, which also bounds the time a huge file can take to index.
inline constexpr std::int64_t kMaxHelpFileSize = 0x7fffffff;

// The open help file. Only a regular file is taken: a pipe, a device or a
// directory in its place reads as a missing file, so nothing can block the
// program or feed it endless bytes.
class HelpFile {
 public:
  HelpFile() = default;
  ~HelpFile() { Close(); }
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // `path` is in the PC character set. Returns 0 when the file is open,
  // else the operating system's error (ENODEV for a file that is not a
  // regular one). Any file open before is closed first.
  int Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

enum class HelpLineStatus {
  Ok,
  EndOfFile,
  ReadFailed,  // the operating system's error is in Error()
};

// Reads lines from a byte position of an open file. A line ends at a
// carriage return (a line feed right after it belongs to the same end) or
// at a lone line feed; the last line needs no end. The file is read as if
// it ended at `sizeLimit`. Reading never moves the file's own offset.
class HelpLineReader {
 public:
  HelpLineReader(int fd, std::int64_t position, std::size_t blockSize, std::int64_t sizeLimit = kMaxHelpFileSize);

  // The next line without its end, cut to kMaxHelpLineLength characters.
  // `line` stays valid until the next call. `cut`, when given, tells
  // whether the line was longer than that.
  HelpLineStatus Next(std::string_view& line, bool* cut = nullptr);

  // The byte position just after the end of the last line read.
  std::int64_t Position() const { return fileOffset_ - static_cast<std::int64_t>(end_ - begin_); }
  int Error() const { return error_; }

 private:
  bool Fill();
  void Keep(const char* bytes, std::size_t count, bool& cut);

  int fd_;
  std::vector<char> buffer_;  // the block, and room to look 16 bytes past it
  std::size_t begin_ = 0;     // unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::int64_t fileOffset_;  // the file position of buffer_[end_]
  std::int64_t sizeLimit_;
  std::string carry_;  // a line that crosses a block boundary
  int error_ = 0;
  bool atEnd_ = false;
};

}  // namespace quarlo
