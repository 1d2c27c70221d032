#include "files/line_file.h"

#include "charset/cp437.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace files {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

bool ParseWholeNumber(std::string_view text, std::int16_t& value) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const size_t firstDigit = at;
  long magnitude = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    magnitude = magnitude * 10 + (text[at++] - '0');
    if (magnitude > 32768) return false;
  }
  if (at == firstDigit) return false;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at != text.size()) return false;
  const long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > 32767) return false;
  value = static_cast<std::int16_t>(signedValue);
  return true;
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
  fd_ = ::open(cp437::OsName(path).c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ < 0 ? errno : 0;
}

void LineFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  error_ = 0;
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
  return static_cast<unsigned char>(buffer_[position_]);
}

int LineFileReader::NextByte() {
  const int ch = PeekByte();
  if (ch >= 0) ++position_;
  return ch;
}

LineStatus LineFileReader::ReadText(std::string& line) {
  int ch = NextByte();
  if (ch < 0) return error_ != 0 ? LineStatus::ReadFailed : LineStatus::EndOfFile;
  std::string text;
  while (ch >= 0 && ch != '\r' && ch != '\n') {
    text += static_cast<char>(ch);
    ch = NextByte();
  }
  if (ch < 0 && error_ != 0) return LineStatus::ReadFailed;
  if (ch == '\r' && PeekByte() == '\n') NextByte();
  line = std::move(text);
  return LineStatus::Ok;
}

LineStatus LineFileReader::ReadNumber(std::int16_t& value) {
  std::string line;
  const LineStatus status = ReadText(line);
  if (status != LineStatus::Ok) return status;
  return ParseWholeNumber(line, value) ? LineStatus::Ok : LineStatus::NotANumber;
}

}  // namespace files
