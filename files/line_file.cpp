/*
 * Builds the lines of a small text file in memory and reads such a file back through a fixed
 * buffer. Reading goes byte by byte with one byte of lookahead, which lets CR LF count as a single
 * line end. ReadNumber takes its line through ReadText, so a line with a bad number is used up all
 * the same. A read error or an overlong line sticks until Close or the next Open.
 */
#include "files/line_file.h"

#include "charset/cp437.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Takes blanks, one optional sign, digits and blanks, and then insists on the end of the text: "
// 12 " is 12, while "12a", "1 2" and "-" are no numbers.
LineStatus ParseWholeNumber(std::string_view text, std::int16_t& value) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const size_t firstDigit = at;
  // Held just past the 16-bit range, so a long run of digits cannot overflow
  // and still reads as a number too big rather than as no number.
  long magnitude = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // The largest magnitude that can fit is 32768, as -32768, so the cap of 32769 fails the range
    // test with either sign.
    magnitude = std::min(magnitude * 10 + (text[at++] - '0'), 32769L);
  }
  if (at == firstDigit) return LineStatus::NotANumber;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at != text.size()) return LineStatus::NotANumber;
  const long signedValue = negative ? -magnitude : magnitude;
  // Tested after the sign is applied because the range is lopsided: -32768 fits, 32768 does not.
  if (signedValue > 32767 || signedValue < -32768) return LineStatus::OutOfRange;
  value = static_cast<std::int16_t>(signedValue);
  return LineStatus::Ok;
}

}  // namespace

std::string FormatNumberLine(std::int16_t value) {
  const int wide = value;
  std::string line(1, wide < 0 ? '-' : ' ');
  line += std::to_string(wide < 0 ? -wide : wide);
  line += ' ';
  return line;
}

void LineFileWriter::AddText(std::string_view text) {
  // The limit itself is allowed, as in ReadText: 4096 characters read back, 4097 do not. The text
  // is added either way.
  if (text.size() > kMaxLineLength) readsBack_ = false;
  for (char ch : text) bytes_ += (ch == '\r' || ch == '\n') ? ' ' : ch;
  bytes_ += kLineEnd;
}

void LineFileWriter::AddNumber(std::int16_t value) {
  bytes_ += FormatNumberLine(value);
  bytes_ += kLineEnd;
}

LineFileReader::~LineFileReader() { Close(); }

int LineFileReader::Open(const std::string& path) {
  Close();
  // Without O_NONBLOCK a pipe with no writer would hold the open for ever;
  // the flag means nothing to the regular file that is then read.
  const int fd = ::open(cp437::OsName(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  int error = 0;
  // The open descriptor is examined, not the name, so the answer holds for the file that will be
  // read even if the name is given to another meanwhile.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    error = EPERM;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  // Set only after every check, so a failed Open leaves the reader closed.
  fd_ = fd;
  opened_ = info;
  return 0;
}

// `opened_` is kept, so Opened() still answers after closing; Error() does not, and must be asked
// before.
void LineFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  error_ = 0;
  damaged_ = false;
  position_ = filled_ = 0;
}

int LineFileReader::PeekByte() {
  if (position_ == filled_) {
    if (fd_ < 0 || error_ != 0) return -1;
    ssize_t got;
    do {
      got = ::read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) error_ = errno;
    if (got <= 0) return -1;
    position_ = 0;
    filled_ = static_cast<size_t>(got);
  }
  // Without the cast a byte of 255 could come out as -1 and pass for the end of the file.
  return static_cast<unsigned char>(buffer_[position_]);
}

int LineFileReader::NextByte() {
  const int ch = PeekByte();
  if (ch >= 0) ++position_;
  return ch;
}

LineStatus LineFileReader::ReadText(std::string& line) {
  if (damaged_) return LineStatus::LineTooLong;
  int ch = NextByte();
  if (ch < 0) return error_ != 0 ? LineStatus::ReadFailed : LineStatus::EndOfFile;
  std::string text;
  while (ch >= 0 && ch != '\r' && ch != '\n') {
    // Where the line would end is not looked for: it may be a terabyte on.
    if (text.size() == kMaxLineLength) {
      damaged_ = true;
      return LineStatus::LineTooLong;
    }
    text += static_cast<char>(ch);
    ch = NextByte();
  }
  if (ch < 0 && error_ != 0) return LineStatus::ReadFailed;
  // Only a line feed is dropped; any other byte stays for the next line, so "a\rb" gives "a" and
  // then "b".
  if (ch == '\r' && PeekByte() == '\n') NextByte();
  line = std::move(text);
  return LineStatus::Ok;
}

LineStatus LineFileReader::ReadNumber(std::int16_t& value) {
  std::string line;
  const LineStatus status = ReadText(line);
  if (status != LineStatus::Ok) return status;
  return ParseWholeNumber(line, value);
}

}  // namespace files
