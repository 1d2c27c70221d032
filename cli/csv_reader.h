// CSV as RFC 4180 has it, read one record at a time from a stream of bytes
// (a file, standard input, a text), so that a table of any length is read
// in a little memory.
//
// Fields are separated by commas. A field that starts with a double quote
// runs to the next lone double quote: commas, line ends and doubled quotes
// ("" for one ") are part of it. A record ends at CR LF, at a lone LF or at
// a lone CR; the last one needs no line end. Lines with nothing on them are
// passed over, and a UTF-8 byte order mark before the first record is
// dropped. Bytes are taken as they stand: no character set is assumed.
//
// A record that breaks these rules (a quote inside a field that does not
// start with one, text after a closing quote, a quoted field that never
// closes, a record beyond kMaxCsvRecordBytes, its commas and quotes
// counted with the rest of its bytes) is reported as damaged with
// its row; the reader passes over the rest of its line and goes on with the
// next one. A record too long ends the table instead, at the bound: the rest
// of its line (which may have no end) and of the table is not read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarlo::cli {

// Far beyond a row of loan terms: a longer record is no table of ours and
// must not fill memory.
inline constexpr std::size_t kMaxCsvRecordBytes = 64 * 1024;

// Where the bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`: how many, 0 at the end, or -errno.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

// A text in memory, handed out at most `chunk` bytes a read (tests read the
// same text in pieces of every size).
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text, std::size_t chunk = 1 << 16) : text_(text), chunk_(chunk) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  std::string_view text_;
  std::size_t chunk_;
};

// An open file descriptor, read with read(2) until its end; not closed here.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

struct CsvRecord {
  std::vector<std::string> fields;
  long row = 0;  // the line the record starts on, counted from 1
};

enum class CsvStatus {
  Record,      // `record` holds the next record
  Damaged,     // the record starting at record.row breaks the rules: problem() says how
  End,         // no record left
  ReadFailed,  // the source failed (osError()); nothing more is read
};

class CsvReader {
 public:
  explicit CsvReader(ByteSource& source) : source_(source) {}

  CsvStatus Next(CsvRecord& record);

  // After Damaged: what is wrong, in plain words ("a quote inside a field
  // that does not start with one").
  const std::string& problem() const { return problem_; }
  int osError() const { return osError_; }

 private:
  // -1 at the end (or after a failed read).
  int Peek();
  void Take() { ++position_; }
  bool Refill();
  void DropByteOrderMark();
  void TakeLineEnd(int c);
  CsvStatus Damage(std::string problem);
  CsvStatus TooLong();

  ByteSource& source_;
  char buffer_[1 << 16];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  bool started_ = false;
  bool stopped_ = false;  // at a record too long
  long line_ = 1;
  int osError_ = 0;
  std::string problem_;
};

// A field written so that a reader of RFC 4180 gets it back: in double
// quotes (and its quotes doubled) when it holds a comma, a quote, a CR or
// an LF, or starts with a byte order mark; as it stands otherwise. Added
// to the end of `out`, or written at `at` (room for CsvFieldRoom bytes),
// giving the end.
void AppendCsvField(std::string& out, std::string_view field);
char* PutCsvField(char* at, std::string_view field);
inline std::size_t CsvFieldRoom(std::string_view field) { return 2 * field.size() + 2; }

}  // namespace quarlo::cli
