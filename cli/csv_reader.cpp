#include "cli/csv_reader.h"

#include "cli/record_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace quarlo::cli {

long TextSource::Read(char* buffer, std::size_t size) {
  // An empty text gives 0, which is the end of the source. The view does not own its text, which
  // must outlive this object.
  const std::size_t n = std::min({size, chunk_, text_.size()});
  std::memcpy(buffer, text_.data(), n);
  text_.remove_prefix(n);
  return static_cast<long>(n);
}

long DescriptorSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    // A signal can interrupt a read before any byte arrives; that is no failure, so the read is
    // repeated.
    if (errno != EINTR) return -errno;
  }
}

bool CsvReader::Refill() {
  // A refill overwrites the buffer from its start, so it must wait until every byte in it is
  // taken.
  if (position_ < filled_) return true;
  if (atEnd_) return false;
  const long n = source_.Read(buffer_, sizeof buffer_);
  position_ = 0;
  filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (n < 0) osError_ = static_cast<int>(-n);
  if (n <= 0) atEnd_ = true;
  return n > 0;
}

int CsvReader::Peek() {
  if (position_ >= filled_ && !Refill()) return -1;
  // Without the cast a byte 0xFF could come out as -1 and pass for the end.
  return static_cast<unsigned char>(buffer_[position_]);
}

// A spreadsheet's export may begin with one; it is no part of the header.
void CsvReader::DropByteOrderMark() {
  // The three bytes may come in separate reads.
  while (!atEnd_ && filled_ < 3) {
    const long n = source_.Read(buffer_ + filled_, sizeof buffer_ - filled_);
    if (n < 0) osError_ = static_cast<int>(-n);
    if (n <= 0) atEnd_ = true;
    if (n > 0) filled_ += static_cast<std::size_t>(n);
  }
  // Without a full match the position stays at 0 and the bytes are read as data.
  if (filled_ >= 3 && std::memcmp(buffer_, "\xEF\xBB\xBF", 3) == 0) position_ = 3;
}

void CsvReader::TakeLineEnd(int c) {
  Take();
  // Peek may refill here, so a CR LF split between two reads still counts as one line.
  if (c == '\r' && Peek() == '\n') Take();
  ++line_;
}

// Skips through the next line end, so that the following call of Next starts on a fresh line.
CsvStatus CsvReader::Damage(std::string problem) {
  problem_ = std::move(problem);
  for (int c = Peek(); c != -1; c = Peek()) {
    if (c == '\r' || c == '\n') {
      TakeLineEnd(c);
      break;
    }
    Take();
  }
  return CsvStatus::Damaged;
}

// A line that long is no table of ours, and its end may never come (a
// device, a sparse file of a terabyte): nothing more is read.
CsvStatus CsvReader::TooLong() {
  problem_ = "a record longer than 64 KiB (the rest of the table is not read)";
  stopped_ = true;
  return CsvStatus::Damaged;
}

CsvStatus CsvReader::Next(CsvRecord& record) {
  if (stopped_) {
    record.fields.clear();
    return CsvStatus::End;
  }
  if (!started_) {
    started_ = true;
    DropByteOrderMark();
  }
  int c = Peek();
  while (c == '\r' || c == '\n') {
    TakeLineEnd(c);
    c = Peek();
  }
  record.fields.clear();
  record.row = line_;
  if (c == -1) return osError_ != 0 ? CsvStatus::ReadFailed : CsvStatus::End;

  // Every byte of the record counts, its commas and quotes too: a row of
  // bare commas holds a cell for each, and is as long as it looks.
  std::size_t bytes = 0;
  const auto tooLong = [&] { return ++bytes > kMaxCsvRecordBytes; };
  for (;;) {
    std::string& field = record.fields.emplace_back();
    c = Peek();
    if (c == '"') {
      if (tooLong()) return TooLong();
      Take();
      bool afterCr = false;
      for (;;) {
        c = Peek();
        if (c == -1) {
          if (osError_ != 0) return CsvStatus::ReadFailed;
          return Damage("a quoted field is not closed");
        }
        Take();
        if (tooLong()) return TooLong();
        if (c == '"') {
          if (Peek() != '"') break;
          if (tooLong()) return TooLong();
          Take();
        }
        // Line ends inside the quotes are part of the field, and lines of
        // the file all the same.
        if (c == '\r' || (c == '\n' && !afterCr)) ++line_;
        afterCr = c == '\r';
        field += static_cast<char>(c);
      }
      c = Peek();
      if (c != ',' && c != '\r' && c != '\n' && c != -1) return Damage("text after the closing quote of a field");
    } else {
      while (c != ',' && c != '\r' && c != '\n' && c != -1) {
        if (c == '"') return Damage("a quote inside a field that does not start with one");
        if (tooLong()) return TooLong();
        field += static_cast<char>(c);
        Take();
        c = Peek();
      }
    }
    if (c == ',') {
      if (tooLong()) return TooLong();
      Take();
      continue;
    }
    if (c == -1 && osError_ != 0) return CsvStatus::ReadFailed;
    if (c != -1) TakeLineEnd(c);
    return CsvStatus::Record;
  }
}

char* PutCsvField(char* at, std::string_view field) {
  // A byte order mark in front would be taken for the file's own at its start.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos && !field.starts_with("\xEF\xBB\xBF"))
    return PutText(at, field);
  *at++ = '"';
  for (char c : field) {
    if (c == '"') *at++ = '"';
    *at++ = c;
  }
  *at++ = '"';
  return at;
}

void AppendCsvField(std::string& out, std::string_view field) {
  RecordBuffer record(out);
  record.Took(PutCsvField(record.Room(CsvFieldRoom(field)), field));
}

}  // namespace quarlo::cli
