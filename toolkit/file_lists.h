// The drive, directory and file lists of the file dialogs, on the real file
// system. Directories are joined with "/" and the root is "/". A directory
// that cannot be read leaves a list where it was and reports the operating
// system's error to the caller (or to onPathError for the user's own moves).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace tk {

// "dir" + "/" + "name" without doubling the separator.
std::string JoinPath(const std::string& dir, const std::string& name);
// The absolute, normalised form of a path ("." and ".." removed).
std::string NormalPath(const std::string& path);
// Names and paths are in the PC character set; the file system sees UTF-8.
bool IsDirectoryPath(const std::string& path);
bool IsRegularFilePath(const std::string& path);  // not following a link
// There, and neither a regular file nor a directory (following a link): a
// pipe, a device, a socket.
bool IsOtherThanFilePath(const std::string& path);
std::string CurrentDirectory();
// A file pattern ("*.QRL", "LOAN?.*", several joined by ";") matched without
// regard to case; "*.*" matches every name, with or without a full stop.
bool PatternMatches(const std::string& pattern, const std::string& name);

// How a list of file names is shown in `width` columns: a name that fits
// is shown whole; a longer one is cut in the middle with a "~" where the
// cut is, keeping its start and its end with the extension
// ("recover~530.qrl"). Where two cut names would read alike, both are cut
// around the place they differ ("rec~21-07~.qrl"), so no two names of the
// list ever read the same. The result has one entry a name, in order; with
// fewer than 3 columns the names are only cut at the right.
std::vector<std::string> ShownFileNames(const std::vector<std::string>& names, int width);

// The file systems to choose from: the root, then mounted media.
class DriveList : public Control {
 public:
  DriveList(Window& w, Control* c, std::string name, int index);
  const std::string& drive() const { return drive_; }
  // Chooses the drive holding the path; raises Change when it differs.
  void setDrive(const std::string& path);
  const std::vector<std::string>& drives() const { return drives_; }

  bool canFocus() const override { return true; }
  void draw(Painter& p) const override;
  bool defaultKeyDown(int keyCode, int shift) override;
  void userClick() override;

 private:
  void choose(int i);
  std::vector<std::string> drives_;
  std::string drive_ = "/";
};

// The directory tree down to the open directory, then its subdirectories.
// Moving the highlight does not open a directory; Enter in the dialog,
// a double click or openHighlighted() does.
class DirList : public ListBox {
 public:
  DirList(Window& w, Control* c, std::string name, int index);
  const std::string& path() const { return path_; }
  // Opens a directory; returns the operating system's error and stays put
  // when it cannot be read. Raises Change when the path changes.
  std::optional<int> setPath(const std::string& path);
  std::optional<int> openHighlighted();
  std::string entryPath(int i) const { return paths_.at(i); }
  std::function<void(int osError)> onPathError;

 private:
  std::string path_;
  std::vector<std::string> paths_;
};

// The files of a directory that match the pattern, sorted without regard
// to case. Hidden names (a leading full stop) are not listed.
class FileList : public ListBox {
 public:
  FileList(Window& w, Control* c, std::string name, int index);
  const std::string& path() const { return path_; }
  const std::string& pattern() const { return pattern_; }
  std::optional<int> setPath(const std::string& path);  // raises onPathChange
  void setPattern(const std::string& pattern);          // raises onPatternChange
  std::optional<int> refresh();
  std::string fileName() const { return text(); }
  // Selects a listed file: the exact name first, else one that differs only
  // in case. False when there is none.
  bool selectFile(const std::string& name);
  std::function<void()> onPathChange;
  std::function<void()> onPatternChange;

 protected:
  // The names as ShownFileNames cuts them for the list's width.
  std::string shownItem(int i, int width) const override;

 private:
  std::string path_;
  std::string pattern_ = "*.*";
  mutable std::vector<std::string> shown_;  // for shownWidth_, until the names change
  mutable int shownWidth_ = -1;
};

}  // namespace tk
