#include "files/safe_file.h"

#include "charset/cp437.h"
#include "files/file_stamp.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace files {
namespace {

// Goes on after short writes and interrupted calls until every byte is out.
int WriteAll(int fd, std::string_view bytes, ssize_t (*writeFn)(int, const void*, size_t)) {
  while (!bytes.empty()) {
    const ssize_t written = writeFn(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A device that takes nothing and names no error has no room left.
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int CloseChecked(int fd, int (*closeFn)(int)) {
  // The descriptor is gone after close even when it fails, so never retry.
  return closeFn(fd) == 0 ? 0 : errno;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is followed so that a save replaces the file the user
// meant; a dangling link is replaced itself.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// A hidden name ending in ".tmp", so a file list showing "*.qrl" never
// offers a half-written save.
std::string TemporaryName(const std::string& directory, unsigned attempt) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const unsigned long long mix =
      (static_cast<unsigned long long>(::getpid()) << 40) ^ (static_cast<unsigned long long>(now.tv_sec) << 20) ^
      static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(attempt) << 32);
  char name[48];
  std::snprintf(name, sizeof name, ".quarlo-%012llx.tmp", mix & 0xffffffffffffULL);
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Our own temporary names: ".quarlo-" and twelve hex digits, ".tmp".
bool IsTemporaryName(const char* name) {
  const std::string_view n(name);
  if (n.size() != 8 + 12 + 4 || n.substr(0, 8) != ".quarlo-" || n.substr(20) != ".tmp") return false;
  for (char c : n.substr(8, 12))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// What a replacement finds at its target: nothing (a new file), or a plain
// file it may write, whose permission bits, owner and group the new one
// takes. 0 or the error that refuses the replacement.
struct Target {
  bool replacing = false;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

int CheckTarget(const std::string& target, Target& found) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  // Never swap a device or a pipe for a plain file.
  if (!S_ISREG(info.st_mode)) return EPERM;
  // A file the user may not write is write-protected, even where the
  // folder would let a new file take its place.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  found = {true, static_cast<mode_t>(info.st_mode & 0777), info.st_uid, info.st_gid};
  return 0;
}

// A link at a name the program fills itself: where it points nothing is
// written, and nothing of that file is kept (a link planted to another
// user's file must not hand the new one its owner). A dangling link is
// replaced like any other.
int CheckLinkItself(const std::string& target, Target& found) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISLNK(info.st_mode)) return CheckTarget(target, found);
  if (::stat(target.c_str(), &info) != 0) return 0;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EPERM;
  found = {};
  return 0;
}

// Keeping the old owner and permissions is a courtesy; a file system
// without them (a FAT floppy), or a user who may not give the file away,
// must not stop the save. The owner goes first: a change of owner may
// clear permission bits.
void KeepOwnerAndMode(int fd, const Target& target) {
  if (!target.replacing) return;
  struct stat fresh {};
  if (::fstat(fd, &fresh) == 0 && (fresh.st_uid != target.owner || fresh.st_gid != target.group)) {
    if (::fchown(fd, target.owner, target.group) != 0) {
      // The group may still be given where the owner may not; refused too,
      // the file keeps the saver's.
      [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), target.group);
    }
  }
  (void)::fchmod(fd, target.mode);
}

// A save that was killed (a crash, a power cut) can leave its named
// temporary file behind. Those older than a save could ever take are
// removed; a younger one may belong to a save still running elsewhere.
// Each folder is swept once a run: a run that writes thousands of files
// into one folder would otherwise read the folder again for every file.
constexpr time_t kStaleSeconds = 15 * 60;

bool FirstSweepOf(const std::string& directory) {
  static std::mutex guard;
  static std::set<std::string> swept;
  const std::lock_guard<std::mutex> lock(guard);
  return swept.insert(directory).second;
}

void SweepStaleTemporaries(const std::string& directory) {
  if (!FirstSweepOf(directory)) return;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && now - info.st_mtime > kStaleSeconds) (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// An unnamed file in the directory, where the file system has them: killed
// half way, a save then leaves nothing behind. -1 where there are none.
int CreateUnnamed(const std::string& directory) {
  return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the finished unnamed file a temporary name beside the target, to be
// renamed over it. False when the file system cannot link it.
bool NameUnnamed(int fd, const std::string& tempPath, const detail::ReplaceCalls& calls) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  return calls.linkat(fd, "", AT_FDCWD, tempPath.c_str(), AT_EMPTY_PATH) == 0;
}

// Opened with 0666 so that the umask (and a default ACL) apply as to any
// new file.
int CreateTemporary(const std::string& directory, std::string& tempPath) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    tempPath = TemporaryName(directory, attempt);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -errno;
  }
  return -EEXIST;
}

void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory we may write but not read cannot be synced; the rename has
  // been made, which is all we can do there.
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

namespace detail {

const ReplaceCalls& SystemReplaceCalls() {
  static const ReplaceCalls calls{::write, ::fsync, ::close, ::rename, ::linkat};
  return calls;
}

int ReplaceFileContents(const std::string& pcPath, std::string_view bytes, const ReplaceCalls& calls,
                        FileStamp* written, AtLink atLink) {
  if (pcPath.empty()) return ENOENT;
  const bool follow = atLink == AtLink::Follow;
  const std::string target = follow ? ResolveTarget(cp437::OsName(pcPath)) : cp437::OsName(pcPath);
  Target found;
  if (const int error = follow ? CheckTarget(target, found) : CheckLinkItself(target, found)) return error;

  const std::string directory = DirectoryOf(target);
  SweepStaleTemporaries(directory);

  std::string tempPath;
  int fd = -1;
  auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    return error;
  };
  auto writeOut = [&]() -> int {
    if (int error = WriteAll(fd, bytes, calls.write)) return error;
    KeepOwnerAndMode(fd, found);
    if (calls.fsync(fd) != 0) return errno;
    // Renaming keeps the size and the time: the stamp of the file in place.
    struct stat done {};
    if (written != nullptr && ::fstat(fd, &done) == 0) *written = StampOf(pcPath, done);
    return 0;
  };

  // First choice: an unnamed file, named only once it is complete.
  fd = CreateUnnamed(directory);
  if (fd >= 0) {
    if (int error = writeOut()) return fail(error);
    for (unsigned attempt = 0; tempPath.empty() && attempt < 100; ++attempt) {
      std::string name = TemporaryName(directory, attempt);
      if (NameUnnamed(fd, name, calls))
        tempPath = name;
      else if (errno != EEXIST)
        break;
    }
    // A system that makes unnamed files but cannot name them (no /proc)
    // still saves, through a named temporary file as below.
    if (tempPath.empty()) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    fd = CreateTemporary(directory, tempPath);
    if (fd < 0) {
      tempPath.clear();
      return -fd;
    }
    if (int error = writeOut()) return fail(error);
  }
  const int closeError = CloseChecked(fd, calls.close);
  fd = -1;
  if (closeError != 0) return fail(closeError);
  if (calls.rename(tempPath.c_str(), target.c_str()) != 0) return fail(errno);
  // The new contents are in place; a directory that will not sync cannot
  // make the save a failure the user would act on.
  SyncDirectory(directory);
  return 0;
}

NewFile CreateNewFile(const std::string& directory, std::string_view stem, std::string_view extension,
                      std::string_view bytes, const ReplaceCalls& calls) {
  if (directory.empty()) return {ENOENT, ""};
  const std::string folder = directory.back() == '/' ? directory : directory + "/";
  auto nameFor = [&](int n) {
    std::string name = folder + std::string(stem);
    if (n > 1) name += "-" + std::to_string(n);
    return name + std::string(extension);
  };
  constexpr int kNames = 99;

  // The whole file first, under no name where the file system allows.
  std::string tempPath;
  int fd = CreateUnnamed(directory);
  const bool unnamed = fd >= 0;
  if (!unnamed) {
    fd = CreateTemporary(directory, tempPath);
    if (fd < 0) return {-fd, ""};
  }
  auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    return NewFile{error, ""};
  };
  if (int error = WriteAll(fd, bytes, calls.write)) return fail(error);
  if (calls.fsync(fd) != 0) return fail(errno);

  // Then its name, by a link: a link never replaces what it meets.
  int error = EEXIST;
  for (int n = 1; n <= kNames; ++n) {
    const std::string name = nameFor(n);
    int linked;
    if (unnamed) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      linked = calls.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
      if (linked != 0 && errno != EEXIST) linked = calls.linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    } else {
      linked = calls.linkat(AT_FDCWD, tempPath.c_str(), AT_FDCWD, name.c_str(), 0);
    }
    if (linked == 0) {
      const int closeError = CloseChecked(fd, calls.close);
      fd = -1;
      if (closeError != 0) {
        ::unlink(name.c_str());
        return fail(closeError);
      }
      if (!tempPath.empty()) ::unlink(tempPath.c_str());
      SyncDirectory(directory);
      return {0, name};
    }
    error = errno;
    if (error != EEXIST) break;
  }
  if (error == EEXIST) return fail(EEXIST);
  // No links here (a FAT stick, a file system without /proc to name an
  // unnamed file): created in place, still only where nothing stands. A
  // kill half way could leave part of it, never cost another file.
  fail(0);
  fd = -1;
  tempPath.clear();
  for (int n = 1; n <= kNames; ++n) {
    const std::string name = nameFor(n);
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {errno, ""};
    }
    int writeError = WriteAll(fd, bytes, calls.write);
    if (writeError == 0 && calls.fsync(fd) != 0) writeError = errno;
    const int closeError = CloseChecked(fd, calls.close);
    fd = -1;
    if (writeError == 0) writeError = closeError;
    if (writeError != 0) {
      ::unlink(name.c_str());
      return {writeError, ""};
    }
    SyncDirectory(directory);
    return {0, name};
  }
  return {EEXIST, ""};
}

}  // namespace detail

int ReplaceFileContents(const std::string& path, std::string_view bytes, FileStamp* written) {
  return detail::ReplaceFileContents(path, bytes, detail::SystemReplaceCalls(), written);
}

int ReplaceFileAtName(const std::string& path, std::string_view bytes) {
  return detail::ReplaceFileContents(path, bytes, detail::SystemReplaceCalls(), nullptr, detail::AtLink::ReplaceLink);
}

NewFile CreateNewFile(const std::string& directory, std::string_view stem, std::string_view extension,
                      std::string_view bytes) {
  return detail::CreateNewFile(directory, stem, extension, bytes, detail::SystemReplaceCalls());
}

FileReplacement::~FileReplacement() { (void)Fail(0); }

int FileReplacement::Fail(int error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  return error;
}

// The steps of ReplaceFileContents, with the writing between them left to
// the caller; an unnamed file is named only at the end, so a run killed
// half way leaves nothing behind where the file system has them.
int FileReplacement::Begin(const std::string& pcPath) {
  if (fd_ >= 0) return EBUSY;
  if (pcPath.empty()) return ENOENT;
  target_ = ResolveTarget(cp437::OsName(pcPath));
  Target found;
  if (const int error = CheckTarget(target_, found)) return error;
  replacing_ = found.replacing;
  oldMode_ = found.mode;
  oldOwner_ = found.owner;
  oldGroup_ = found.group;
  directory_ = DirectoryOf(target_);
  SweepStaleTemporaries(directory_);
  // An unnamed file can be named at the end only through /proc; without it
  // the written file could not be put in place.
  if (::access("/proc/self/fd", F_OK) == 0) {
    fd_ = CreateUnnamed(directory_);
    if (fd_ >= 0) return 0;
  }
  fd_ = CreateTemporary(directory_, tempPath_);
  if (fd_ < 0) {
    const int error = -fd_;
    fd_ = -1;
    tempPath_.clear();
    return error;
  }
  return 0;
}

int FileReplacement::Write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  if (const int error = WriteAll(fd_, bytes, ::write)) return Fail(error);
  return 0;
}

int FileReplacement::Write(std::span<const std::string_view> pieces) {
  if (fd_ < 0) return EBADF;
  if (const int error = WritePieces(fd_, pieces)) return Fail(error);
  return 0;
}

int FileReplacement::Commit() {
  if (fd_ < 0) return EBADF;
  KeepOwnerAndMode(fd_, {replacing_, oldMode_, oldOwner_, oldGroup_});
  if (::fsync(fd_) != 0) return Fail(errno);
  const detail::ReplaceCalls& calls = detail::SystemReplaceCalls();
  for (unsigned attempt = 0; tempPath_.empty() && attempt < 100; ++attempt) {
    std::string name = TemporaryName(directory_, attempt);
    if (NameUnnamed(fd_, name, calls))
      tempPath_ = name;
    else if (errno != EEXIST)
      break;
  }
  if (tempPath_.empty()) return Fail(errno != 0 ? errno : EEXIST);
  const int closeError = CloseChecked(fd_, ::close);
  fd_ = -1;
  if (closeError != 0) return Fail(closeError);
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return Fail(errno);
  tempPath_.clear();
  SyncDirectory(directory_);
  return 0;
}

int WritePieces(int fd, std::span<const std::string_view> pieces) {
  std::vector<iovec> vector;
  vector.reserve(pieces.size());
  for (std::string_view piece : pieces)
    if (!piece.empty()) vector.push_back({const_cast<char*>(piece.data()), piece.size()});
  std::size_t next = 0;
  while (next < vector.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(vector.size() - next, IOV_MAX));
    const ssize_t written = ::writev(fd, vector.data() + next, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    // Past what was written, however much of the pieces that was.
    auto left = static_cast<std::size_t>(written);
    while (left > 0 && left >= vector[next].iov_len) left -= vector[next++].iov_len;
    if (left > 0) {
      vector[next].iov_base = static_cast<char*>(vector[next].iov_base) + left;
      vector[next].iov_len -= left;
    }
  }
  return 0;
}

int AppendToFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(cp437::OsName(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const int writeError = WriteAll(fd, bytes, ::write);
  const int closeError = CloseChecked(fd, ::close);
  return writeError != 0 ? writeError : closeError;
}

}  // namespace files
