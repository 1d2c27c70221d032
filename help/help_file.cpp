#include "help/help_file.h"

#include "charset/cp437.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarlo {

int HelpFile::Open(const std::string& path) {
  Close();
  // Without O_NONBLOCK a FIFO with no writer would hang the open itself.
  const int fd = ::open(cp437::OsName(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
  }
  fd_ = fd;
  return 0;
}

void HelpFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

HelpLineReader::HelpLineReader(int fd, std::int64_t position, std::size_t blockSize)
    : fd_(fd), buffer_(std::max<std::size_t>(blockSize, 16)), fileOffset_(position) {}

bool HelpLineReader::Fill() {
  if (error_ != 0 || atEnd_) return false;
  ssize_t got;
  do {
    got = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(fileOffset_));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    error_ = errno;
    return false;
  }
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(got);
  nextLineFeed_ = kUnknown;
  fileOffset_ += got;
  return true;
}

void HelpLineReader::Keep(const char* bytes, std::size_t count, bool& cut) {
  const std::size_t room = kMaxHelpLineLength - std::min(carry_.size(), kMaxHelpLineLength);
  if (count > room) cut = true;
  carry_.append(bytes, std::min(count, room));
}

HelpLineStatus HelpLineReader::Next(std::string_view& line, bool* cut) {
  bool wasCut = false;
  bool carrying = false;
  if (begin_ == end_ && !Fill()) return error_ != 0 ? HelpLineStatus::ReadFailed : HelpLineStatus::EndOfFile;
  carry_.clear();
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    if (nextLineFeed_ == kUnknown || nextLineFeed_ < begin_) {
      const void* lf = std::memchr(start, '\n', available);
      nextLineFeed_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data()) : end_;
    }
    const std::size_t upTo = nextLineFeed_ - begin_;
    const void* cr = std::memchr(start, '\r', upTo);
    const std::size_t length = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : upTo;

    if (length == available) {
      // No line end in this block: keep what there is and read on.
      Keep(start, length, wasCut);
      carrying = true;
      begin_ = end_;
      if (!Fill()) {
        if (error_ != 0) return HelpLineStatus::ReadFailed;
        break;  // the last line of the file, without an end
      }
      continue;
    }

    if (carrying) {
      Keep(start, length, wasCut);
      line = carry_;
    } else {
      wasCut = length > kMaxHelpLineLength;
      line = std::string_view(start, std::min(length, kMaxHelpLineLength));
    }
    begin_ += length + 1;
    if (cr != nullptr) {
      if (begin_ == end_) {
        // The line feed of this end may open the next block; the line must
        // leave the buffer before it is refilled.
        if (!carrying) {
          carry_.assign(line);
          line = carry_;
        }
        if (Fill() && buffer_[0] == '\n') ++begin_;
        if (error_ != 0) return HelpLineStatus::ReadFailed;
      } else if (buffer_[begin_] == '\n') {
        ++begin_;
      }
    }
    if (cut != nullptr) *cut = wasCut;
    return HelpLineStatus::Ok;
  }
  line = carry_;
  if (cut != nullptr) *cut = wasCut;
  return HelpLineStatus::Ok;
}

}  // namespace quarlo
