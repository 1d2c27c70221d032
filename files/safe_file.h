// Saving a file without ever leaving half of it behind. Every save of the
// program (preferences, loan data files, a printed schedule sent to a file)
// goes through here, so a full disk or a pulled floppy costs the user the
// new contents at worst, never the old ones.
#pragma once

#include <sys/types.h>
#include <span>
#include <string>
#include <string_view>

#include "files/file_stamp.h"

namespace files {

// Paths are in the PC character set, like all of the program's text.

// Replaces the whole contents of the file at `path` with `bytes`: the bytes
// go to a fresh file beside it, which is flushed to the disk and then renamed
// over the old one. The file keeps the permission bits of the file it
// replaces, and its owner and group where the system lets this user give
// them (root replacing another user's file; a group of one's own); a new
// file gets 0666 less the umask. A symbolic link is followed,
// so the file it names is replaced, not the link. A file the user may not
// write is left alone (EACCES), as writing it in place would fail.
// Returns 0 on success, else the operating system's error number; then the
// old file (or its absence) is as it was and no temporary file is left.
// On success `written`, when given, gets the stamp of the new file under
// the name `path`.
int ReplaceFileContents(const std::string& path, std::string_view bytes, FileStamp* written = nullptr);

// As ReplaceFileContents, for a name in a folder the program fills with
// files of its own (one file a loan): a symbolic link at `path` is itself
// replaced by a new file (0666 less the umask), never followed, so a link
// planted there cannot send the bytes over another file; a link to a
// directory, a device or a pipe is refused as they are (EISDIR, EPERM).
int ReplaceFileAtName(const std::string& path, std::string_view bytes);

// Where CreateNewFile put the bytes, or why it could not.
struct NewFile {
  int error = 0;     // 0, or the operating system's error number
  std::string path;  // directory "/" name, when error is 0
};

// Writes `bytes` to a new file in `directory`, named `stem` + `extension`,
// or, where that name is taken, `stem`-2 + `extension` and so on up to -99.
// It never replaces anything, not even a file (or a link) that takes the
// name while this runs: the file is written whole under no name (or a hidden
// temporary one) and then linked to its name, which fails when the name
// exists. Names are the system's (not PC characters). A new file gets 0666
// less the umask. On failure nothing is left behind; EEXIST when all 99
// names are taken.
NewFile CreateNewFile(const std::string& directory, std::string_view stem, std::string_view extension,
                      std::string_view bytes);

// Adds `bytes` to the end of the file at `path`, creating it (0666 less the
// umask) when it is missing. Returns 0 or the operating system's error.
int AppendToFile(const std::string& path, std::string_view bytes);

// The pieces to `fd`, one after the other, gathered into as few system
// calls as the system takes (writev), however it splits the writing.
// Returns 0 or the operating system's error of the write that failed.
int WritePieces(int fd, std::span<const std::string_view> pieces);

// A replacement written piece by piece, for contents too large to hold in
// memory at once: the same fresh file beside the old one, given its place
// only by Commit, with the old file's permission bits, owner and group as
// ReplaceFileContents gives them. Until then, and whenever a step fails, the old file (or
// its absence) stays as it was; a replacement dropped or failed leaves no
// temporary file behind. Every step returns 0 or the operating system's
// error; after an error only the destructor is of use.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Checks the target as ReplaceFileContents does and opens the fresh file.
  int Begin(const std::string& path);
  int Write(std::string_view bytes);
  int Write(std::span<const std::string_view> pieces);
  // Flushes the fresh file to the disk and renames it over the old one.
  int Commit();

 private:
  int Fail(int error);

  std::string target_;
  std::string directory_;
  std::string tempPath_;
  int fd_ = -1;
  bool replacing_ = false;
  mode_t oldMode_ = 0;
  uid_t oldOwner_ = 0;
  gid_t oldGroup_ = 0;
};

namespace detail {

// The system calls a replacement makes after its temporary file exists;
// tests put failing ones in to show that the old file survives.
struct ReplaceCalls {
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
};

const ReplaceCalls& SystemReplaceCalls();

// Whether a symbolic link at the path is followed to the file it names or
// replaced itself.
enum class AtLink { Follow, ReplaceLink };

int ReplaceFileContents(const std::string& path, std::string_view bytes, const ReplaceCalls& calls,
                        FileStamp* written = nullptr, AtLink atLink = AtLink::Follow);

NewFile CreateNewFile(const std::string& directory, std::string_view stem, std::string_view extension,
                      std::string_view bytes, const ReplaceCalls& calls);

}  // namespace detail

}  // namespace files
