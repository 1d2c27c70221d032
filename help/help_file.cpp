#include "help/help_file.h"

#include "charset/cp437.h"

#include <algorithm>
#include <cerrno>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarlo {
namespace {

// Bytes the line-end search may look at past the end of a block.
constexpr std::size_t kLookAhead = 16;

// The first carriage return or line feed of bytes[0, count), else count.
// Indexing a large help file spends its time here, so sixteen bytes are
// tested at a time; bytes[count, count + kLookAhead) must be readable.
std::size_t FindLineEnd(const char* bytes, std::size_t count) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (std::size_t at = 0; at < count; at += kLookAhead) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
    if (hits != 0) return std::min(count, at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits))));
  }
  return count;
#else
  std::size_t at = 0;
  while (at < count && bytes[at] != '\r' && bytes[at] != '\n') ++at;
  return at;
#endif
}

}  // namespace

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

HelpLineReader::HelpLineReader(int fd, std::int64_t position, std::size_t blockSize, std::int64_t sizeLimit)
    : fd_(fd),
      buffer_(std::max<std::size_t>(blockSize, 16) + kLookAhead),
      fileOffset_(position),
      sizeLimit_(sizeLimit) {}

bool HelpLineReader::Fill() {
  if (error_ != 0 || atEnd_) return false;
  const std::int64_t room = sizeLimit_ - fileOffset_;
  if (room <= 0) {
    atEnd_ = true;
    return false;
  }
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(buffer_.size() - kLookAhead)));
  ssize_t got;
  do {
    got = ::pread(fd_, buffer_.data(), want, static_cast<off_t>(fileOffset_));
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
    const std::size_t length = FindLineEnd(start, available);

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
    const bool carriageReturn = start[length] == '\r';
    begin_ += length + 1;
    if (carriageReturn) {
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
