#include "files/safe_file.h"

#include "charset/cp437.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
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
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const unsigned long long mix =
      (static_cast<unsigned long long>(::getpid()) << 40) ^
      (static_cast<unsigned long long>(now.tv_sec) << 20) ^
      static_cast<unsigned long long>(now.tv_nsec) ^
      (static_cast<unsigned long long>(attempt) << 32);
  char name[48];
  std::snprintf(name, sizeof name, ".quarlo-%012llx.tmp", mix & 0xffffffffffffULL);
  return directory.back() == '/' ? directory + name : directory + "/" + name;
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
  static const ReplaceCalls calls{::write, ::fsync, ::close, ::rename};
  return calls;
}

int ReplaceFileContents(const std::string& pcPath, std::string_view bytes, const ReplaceCalls& calls) {
  if (pcPath.empty()) return ENOENT;
  const std::string target = ResolveTarget(cp437::OsName(pcPath));

  bool replacing = false;
  mode_t oldMode = 0;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    // Never swap a device or a pipe for a plain file.
    if (!S_ISREG(info.st_mode)) return EPERM;
    replacing = true;
    oldMode = info.st_mode & 0777;
  } else if (errno != ENOENT) {
    return errno;
  }

  const std::string directory = DirectoryOf(target);
  std::string tempPath;
  int fd = CreateTemporary(directory, tempPath);
  if (fd < 0) return -fd;

  auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    return error;
  };

  if (int error = WriteAll(fd, bytes, calls.write)) return fail(error);
  // Keeping the old permissions is a courtesy; a file system without them
  // (a FAT floppy) must not stop the save.
  if (replacing) (void)::fchmod(fd, oldMode);
  if (calls.fsync(fd) != 0) return fail(errno);
  const int closeError = CloseChecked(fd, calls.close);
  fd = -1;
  if (closeError != 0) return fail(closeError);
  if (calls.rename(tempPath.c_str(), target.c_str()) != 0) return fail(errno);
  // The new contents are in place; a directory that will not sync cannot
  // make the save a failure the user would act on.
  SyncDirectory(directory);
  return 0;
}

}  // namespace detail

int ReplaceFileContents(const std::string& path, std::string_view bytes) {
  return detail::ReplaceFileContents(path, bytes, detail::SystemReplaceCalls());
}

int AppendToFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(cp437::OsName(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const int writeError = WriteAll(fd, bytes, ::write);
  const int closeError = CloseChecked(fd, ::close);
  return writeError != 0 ? writeError : closeError;
}

}  // namespace files
