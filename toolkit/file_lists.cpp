#include "toolkit/file_lists.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "toolkit/app.h"
#include "charset/cp437.h"
#include "toolkit/keys.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool GlobNoCase(const char* p, const char* n) {
  // Iterative match of "*" and "?" with one backtrack point.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '?' || (*p && *p != '*' && Lower(*p) == Lower(*n))) {
      ++p;
      ++n;
    } else if (*p == '*') {
      star = p++;
      resume = n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}


// Reads a directory's entries, or the error that stops it. Links count as
// what they point at; a dangling link and anything that is neither a file
// nor a directory is left out.
std::optional<int> ReadDirectory(const std::string& path, std::vector<std::string>& dirs,
                                 std::vector<std::string>& files) {
  std::error_code error;
  for (fs::directory_iterator entry(cp437::OsName(path), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string osName = entry->path().filename().string();
    if (osName.empty() || osName[0] == '.') continue;
    // The type the directory read already gave; only a link is looked up,
    // so that it lists as what it points at. A large folder costs no stat
    // per name.
    std::error_code unreadable;
    if (entry->is_directory(unreadable)) dirs.push_back(cp437::FromOsName(osName));
    else if (entry->is_regular_file(unreadable)) files.push_back(cp437::FromOsName(osName));
  }
  if (error) return error.value();
  auto noCase = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
  };
  std::sort(dirs.begin(), dirs.end(), noCase);
  std::sort(files.begin(), files.end(), noCase);
  return std::nullopt;
}

}  // namespace

bool IsDirectoryPath(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(cp437::OsName(path), ignored);
}

bool IsRegularFilePath(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(fs::symlink_status(cp437::OsName(path), ignored));
}

std::string CurrentDirectory() {
  std::error_code error;
  const fs::path here = fs::current_path(error);
  return error ? std::string("/") : cp437::FromOsName(here.string());
}

// Joined and normalised as text: a path's own "/" would let an absolute name
// replace the directory, and its normal form keeps a trailing "/".
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string NormalPath(const std::string& path) {
  std::string p = path;
  if (p.empty() || p[0] != '/') {
    p = JoinPath(CurrentDirectory(), p);
  }
  std::vector<std::string> parts;
  std::stringstream ss(p);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (auto& x : parts) out += "/" + x;
  return out.empty() ? "/" : out;
}

bool PatternMatches(const std::string& pattern, const std::string& name) {
  std::stringstream ss(pattern);
  std::string one;
  while (std::getline(ss, one, ';')) {
    one.erase(0, one.find_first_not_of(' '));
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (one.empty()) continue;
    if (one == "*.*" || one == "*") return true;
    if (GlobNoCase(one.c_str(), name.c_str())) return true;
    // "NAME.*" also matches a name without any full stop, as it always has.
    if (one.size() > 2 && one.compare(one.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos &&
        GlobNoCase(one.substr(0, one.size() - 2).c_str(), name.c_str()))
      return true;
  }
  return false;
}

// Drive list ------------------------------------------------------------------

DriveList::DriveList(Window& w, Control* c, std::string name, int index)
    : Control(ControlKind::DriveList, w, c, std::move(name), index) {
  drives_.push_back("/");
  std::ifstream mounts("/proc/mounts");
  std::string device, point, type, rest;
  while (mounts >> device >> point >> type && std::getline(mounts, rest)) {
    bool media = point.rfind("/media/", 0) == 0 || point.rfind("/mnt/", 0) == 0 ||
                 point.rfind("/run/media/", 0) == 0;
    if (media && std::find(drives_.begin(), drives_.end(), point) == drives_.end())
      drives_.push_back(point);
  }
}

void DriveList::setDrive(const std::string& path) {
  std::string p = NormalPath(path);
  // The longest mount point that holds the path.
  std::string best = "/";
  for (const auto& d : drives_)
    if (d != "/" && (p == d || p.rfind(d + "/", 0) == 0) && d.size() > best.size()) best = d;
  if (best == drive_) return;
  drive_ = best;
  fireChange();
}

void DriveList::choose(int i) {
  if (drives_.empty()) return;
  int n = static_cast<int>(drives_.size());
  i = ((i % n) + n) % n;
  if (drives_[i] == drive_) return;
  drive_ = drives_[i];
  fireChange();
}

bool DriveList::defaultKeyDown(int keyCode, int /*shift*/) {
  auto it = std::find(drives_.begin(), drives_.end(), drive_);
  int cur = it == drives_.end() ? 0 : static_cast<int>(it - drives_.begin());
  if (keyCode == key::Down) { choose(cur + 1); return true; }
  if (keyCode == key::Up) { choose(cur - 1); return true; }
  return false;
}

void DriveList::userClick() {
  auto it = std::find(drives_.begin(), drives_.end(), drive_);
  int cur = it == drives_.end() ? 0 : static_cast<int>(it - drives_.begin());
  choose(cur + 1);
  fireClick();
}

void DriveList::draw(Painter& p) const {
  int f = foreColour(), b = backColour();
  bool focused = hasFocus();
  p.fill(0, 0, 1, width, ' ', focused ? b : f, focused ? f : b);
  std::string shown = drive_.substr(0, static_cast<std::size_t>(std::max(0, width - 2)));
  p.write(0, 0, shown, focused ? b : f, focused ? f : b);
  p.put(0, width - 1, 25, f, b);  // the arrow that says "more drives"
}

// Directory list ------------------------------------------------------------------

DirList::DirList(Window& w, Control* c, std::string name, int index)
    : ListBox(w, c, std::move(name), index, ControlKind::DirList) {
  (void)setPath(CurrentDirectory());
  onDblClick = [this] {
    if (auto e = openHighlighted(); e && onPathError) onPathError(*e);
  };
}

std::optional<int> DirList::setPath(const std::string& path) {
  std::string p = NormalPath(path);
  std::vector<std::string> dirs, files;
  if (!IsDirectoryPath(p)) return ENOTDIR;
  if (auto e = ReadDirectory(p, dirs, files)) return e;
  items_.clear();
  paths_.clear();
  // The tree down to the open directory, each level one blank further in.
  std::vector<std::string> chain;
  for (std::string q = p; q != "/"; q = q.substr(0, std::max<std::size_t>(1, q.rfind('/'))))
    chain.insert(chain.begin(), q);
  chain.insert(chain.begin(), "/");
  int depth = 0;
  for (const auto& q : chain) {
    std::string label = q == "/" ? "/" : q.substr(q.rfind('/') + 1);
    items_.push_back(std::string(depth, ' ') + label);
    paths_.push_back(q);
    ++depth;
  }
  int open = static_cast<int>(items_.size()) - 1;
  for (const auto& d : dirs) {
    items_.push_back(std::string(depth, ' ') + d);
    paths_.push_back(JoinPath(p, d));
  }
  bool changed = p != path_;
  path_ = p;
  listIndex_ = open;
  top_ = 0;
  keepSelectionVisible();
  if (changed) fireChange();
  return std::nullopt;
}

std::optional<int> DirList::openHighlighted() {
  if (listIndex_ < 0 || listIndex_ >= static_cast<int>(paths_.size())) return std::nullopt;
  if (paths_[listIndex_] == path_) return std::nullopt;
  auto e = setPath(paths_[listIndex_]);
  if (e) {
    // The highlight goes back to the open directory, so the next OK does
    // not try the same directory again.
    for (int i = 0; i < static_cast<int>(paths_.size()); ++i)
      if (paths_[i] == path_) listIndex_ = i;
  }
  return e;
}

// File list --------------------------------------------------------------------------

FileList::FileList(Window& w, Control* c, std::string name, int index)
    : ListBox(w, c, std::move(name), index, ControlKind::FileList) {
  path_ = CurrentDirectory();
  (void)refresh();
}

std::optional<int> FileList::refresh() {
  std::vector<std::string> dirs, files;
  if (auto e = ReadDirectory(path_, dirs, files)) return e;
  std::string keep = text();
  items_.clear();
  for (const auto& f : files)
    if (PatternMatches(pattern_, f)) items_.push_back(f);
  listIndex_ = -1;
  top_ = 0;
  if (!keep.empty()) {
    auto it = std::find(items_.begin(), items_.end(), keep);
    if (it != items_.end()) listIndex_ = static_cast<int>(it - items_.begin());
  }
  return std::nullopt;
}

std::optional<int> FileList::setPath(const std::string& path) {
  std::string p = NormalPath(path);
  if (!IsDirectoryPath(p)) return ENOTDIR;
  std::vector<std::string> dirs, files;
  if (auto e = ReadDirectory(p, dirs, files)) return e;
  bool changed = p != path_;
  path_ = p;
  listIndex_ = -1;
  (void)refresh();
  if (changed && onPathChange) onPathChange();
  return std::nullopt;
}

void FileList::setPattern(const std::string& pattern) {
  std::string p = pattern.empty() ? "*.*" : pattern;
  if (p == pattern_) return;
  pattern_ = p;
  (void)refresh();
  if (onPatternChange) onPatternChange();
}

bool FileList::selectFile(const std::string& name) {
  int found = -1;
  for (int i = 0; i < listCount(); ++i) {
    if (items_[i] == name) {
      found = i;
      break;
    }
    if (found < 0 && items_[i].size() == name.size() &&
        std::equal(name.begin(), name.end(), items_[i].begin(),
                   [](char a, char b) { return Lower(a) == Lower(b); }))
      found = i;
  }
  if (found < 0) return false;
  setListIndex(found);
  return true;
}

}  // namespace tk
