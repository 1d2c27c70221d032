// Whether a file changed on disk since the program last read or wrote it:
// its identity (device, inode) and its change stamp (size, modification time
// to the nanosecond), noted at the read or the write. Another program's save
// either replaces the file (a new inode) or rewrites it (a new size or
// time); both show.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace files {

struct FileStamp {
  std::string path;  // PC characters, as the program named the file; empty: none noted
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of what `info` describes, under the name `path`.
FileStamp StampOf(const std::string& path, const struct stat& info);

// The stamp of the file at `path` (PC characters, links followed), or
// nothing when no file stands there.
std::optional<FileStamp> StampFile(const std::string& path);

// Both names (PC characters, links followed) lead to one file: the same
// device and inode. False when either leads nowhere.
bool SameFile(const std::string& a, const std::string& b);

// True when `path` is the name the stamp was noted under and the file
// standing there now is another one or has changed since. False for a
// stamp of another name (or none), and when nothing stands at `path` (a
// save there replaces nothing).
bool ChangedOnDisk(const FileStamp& noted, const std::string& path);

}  // namespace files
