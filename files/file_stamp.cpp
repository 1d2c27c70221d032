/*
 * Takes a file's identity and change stamp from stat and compares stamps. StampFile looks the name
 * up on disk, while StampOf takes a stat result already at hand, so a reader can stamp the very
 * file it opened.
 */
#include "files/file_stamp.h"

#include "charset/cp437.h"

namespace files {

FileStamp StampOf(const std::string& path, const struct stat& info) {
  FileStamp stamp;
  stamp.path = path;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  return stamp;
}

std::optional<FileStamp> StampFile(const std::string& path) {
  struct stat info {};
  // Every failure of stat gives nothing, a forbidden directory as much as a missing name.
  if (::stat(cp437::OsName(path).c_str(), &info) != 0) return std::nullopt;
  return StampOf(path, info);
}

bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileStamp> first = StampFile(a);
  const std::optional<FileStamp> second = StampFile(b);
  return first && second && first->device == second->device && first->inode == second->inode;
}

bool ChangedOnDisk(const FileStamp& noted, const std::string& path) {
  // Names are compared as text, so another spelling of the same path counts as another name.
  if (noted.path.empty() || noted.path != path) return false;
  const std::optional<FileStamp> now = StampFile(path);
  return now && *now != noted;
}

}  // namespace files
