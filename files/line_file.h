// The program's small text files (loan data, preferences): lines in the PC
// character set, each ended by carriage return and line feed, holding either
// a text as typed or a whole number. Bytes pass through unchanged.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace files {

// A number as a line of these files holds it: a sign position (blank or
// "-"), the digits, one trailing blank; 1 is " 1 ", -3 is "-3 ".
std::string FormatNumberLine(std::int16_t value);

// The longest line a reader takes, line end not counted: far beyond any
// name, amount or date a user types, so a longer line means a damaged file,
// or one that is no file of ours, and must not fill memory. The writers
// refuse longer texts rather than save a file that would not read back.
inline constexpr size_t kMaxLineLength = 4096;

// Collects the lines of a file to be saved in one piece
// (see ReplaceFileContents).
class LineFileWriter {
 public:
  // A text box holds a single line; should a line end slip in anyway it
  // becomes a blank, so the lines after it keep their places.
  void AddText(std::string_view text);
  void AddNumber(std::int16_t value);
  const std::string& Bytes() const { return bytes_; }
  // False once a text longer than kMaxLineLength was added: such a file
  // could not be read back, so it must not replace a good one.
  bool ReadsBack() const { return readsBack_; }

 private:
  std::string bytes_;
  bool readsBack_ = true;
};

enum class LineStatus {
  Ok,
  EndOfFile,    // no line left: "Input past end of file"
  NotANumber,   // the line holds no whole number
  OutOfRange,   // a whole number that does not fit 16 bits
  LineTooLong,  // longer than kMaxLineLength: the file is damaged, and every
                // later read says so too without reading on
  ReadFailed,   // the operating system's error is in Error()
};

// Reads such a file line by line. A line ends at a carriage return (a line
// feed after it is dropped) or at a lone line feed; the last line needs no
// end. Every read takes exactly one line. A line past kMaxLineLength stops
// the reader at once, without looking for the line's end: a file of a
// terabyte with no line end in it (a sparse file, a disk image) is refused
// after reading kMaxLineLength + 1 bytes, as fast as a good file is read.
// Only regular files are read: a pipe, a device or a directory in the
// file's place could block the program or never end.
class LineFileReader {
 public:
  LineFileReader() = default;
  ~LineFileReader();
  LineFileReader(const LineFileReader&) = delete;
  LineFileReader& operator=(const LineFileReader&) = delete;

  // 0 when the file is open for reading, else the operating system's error:
  // EISDIR for a directory, EPERM for a pipe, a device or a socket (opened
  // without waiting, so a pipe nobody writes to cannot block).
  int Open(const std::string& path);
  void Close();

  // The whole line, blanks kept, without its line end.
  LineStatus ReadText(std::string& line);
  // Blanks before and after the number are skipped; a sign is optional.
  // `value` is changed only when the status is Ok.
  LineStatus ReadNumber(std::int16_t& value);

  // The operating system's error after ReadFailed.
  int Error() const { return error_; }

  // What the open file was when it was opened (its identity, size, time).
  const struct stat& Opened() const { return opened_; }

 private:
  // -1 at the end of the file or on a read error.
  int NextByte();
  int PeekByte();

  int fd_ = -1;
  int error_ = 0;
  bool damaged_ = false;  // a line was too long: nothing more is read
  struct stat opened_ {};
  char buffer_[4096];
  size_t position_ = 0;
  size_t filled_ = 0;
};

}  // namespace files
