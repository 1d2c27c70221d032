#include "toolkit/file_lists.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "charset/cp437.h"
#include "toolkit/app.h"
#include "toolkit/keys.h"

namespace tk {
namespace {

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
// nor a directory is left out. Plain system calls: the C++ file system
// library would bring the stream and locale machinery into every start-up.
std::optional<int> ReadDirectory(const std::string& path, std::vector<std::string>& dirs,
                                 std::vector<std::string>& files) {
  const std::string osPath = cp437::OsName(path);
  DIR* dir = ::opendir(osPath.c_str());
  if (dir == nullptr) return errno;
  int error = 0;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string osName = entry->d_name;
    if (osName.empty() || osName[0] == '.') continue;
    // The type the directory read already gave; only a link (or a file
    // system that gives no type) is looked up, so that it lists as what it
    // points at. A large folder costs no stat per name.
    bool isDir = entry->d_type == DT_DIR;
    bool isFile = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0) {
        isDir = S_ISDIR(info.st_mode);
        isFile = S_ISREG(info.st_mode);
      }
    }
    if (isDir)
      dirs.push_back(cp437::FromOsName(osName));
    else if (isFile)
      files.push_back(cp437::FromOsName(osName));
  }
  ::closedir(dir);
  if (error != 0) return error;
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
  struct stat info {};
  return ::stat(cp437::OsName(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFilePath(const std::string& path) {
  struct stat info {};
  return ::lstat(cp437::OsName(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsOtherThanFilePath(const std::string& path) {
  struct stat info {};
  return ::stat(cp437::OsName(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::string CurrentDirectory() {
  std::string here(256, '\0');
  while (::getcwd(here.data(), here.size()) == nullptr) {
    if (errno != ERANGE || here.size() > (1u << 16)) return "/";
    here.resize(here.size() * 2);
  }
  here.resize(std::char_traits<char>::length(here.c_str()));
  return cp437::FromOsName(here);
}

// Joined and normalised as text: a path's own "/" would let an absolute name
// replace the directory, and its normal form keeps a trailing "/".
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

namespace {

// The pieces between the separators, empty ones kept, as getline gives them
// (no piece after a separator that ends the text).
std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::vector<std::string> SplitOnBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The system's table of mounted file systems; read with plain calls, as the
// stream library would bring its locale machinery into every start-up.
std::string ReadMountTable() {
  std::string table;
  const int fd = ::open("/proc/mounts", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return table;
  char buffer[4096];
  ssize_t got;
  // A machine with thousands of mounts still lists in bounded memory.
  while (table.size() < (1u << 20) && (got = ::read(fd, buffer, sizeof buffer)) > 0)
    table.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return table;
}

}  // namespace

std::string NormalPath(const std::string& path) {
  std::string p = path;
  if (p.empty() || p[0] != '/') {
    p = JoinPath(CurrentDirectory(), p);
  }
  std::vector<std::string> parts;
  for (const std::string& part : SplitOn(p, '/')) {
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
  for (std::string one : SplitOn(pattern, ';')) {
    one.erase(0, one.find_first_not_of(' '));
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (one.empty()) continue;
    if (one == "*.*" || one == "*") return true;
    if (GlobNoCase(one.c_str(), name.c_str())) return true;
    // "NAME.*" also matches a name without any full stop, as it always has.
    if (one.size() > 2 && one.compare(one.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos &&
        GlobNoCase(one.substr(0, one.size() - 2).c_str(), name.c_str()))
      return true;
  }
  return false;
}

// Names cut to fit ----------------------------------------------------------------

namespace {

constexpr char kCutMarker = '~';
// The two-cut form keeps this much of the start and of the end (".qrl").
constexpr int kShortHead = 3;
constexpr int kShortTail = 4;

// The name's start and end around one cut: `head` characters, the marker,
// the rest of the width from the end.
std::string CutOnce(const std::string& name, int width, int head) {
  const int tail = width - 1 - head;
  return name.substr(0, head) + kCutMarker + name.substr(name.size() - tail);
}

// Its start, the marker, the piece from `at` that fills the width between
// two markers, the marker and its end.
std::string CutTwice(const std::string& name, int width, int at) {
  const int piece = width - 2 - kShortHead - kShortTail;
  return name.substr(0, kShortHead) + kCutMarker + name.substr(at, piece) + kCutMarker +
         name.substr(name.size() - kShortTail);
}

// The ways to show a name too long for the width, the likeliest to tell it
// from the names it was taken for (which first differ from it at `differs`)
// first: the two-cut form around that place, every other one-cut form
// nearest the middle first, every other two-cut form.
std::vector<std::string> CutForms(const std::string& name, int width, int differs) {
  std::vector<std::string> forms;
  const int length = static_cast<int>(name.size());
  const int piece = width - 2 - kShortHead - kShortTail;
  // The piece stands between the kept start and end, with something cut on
  // either side of it.
  const int firstAt = kShortHead + 1, lastAt = length - kShortTail - piece - 1;
  const bool twice = piece >= 1 && firstAt <= lastAt;
  if (twice && differs >= 0) forms.push_back(CutTwice(name, width, std::clamp(differs - piece / 2, firstAt, lastAt)));
  // The end keeps the extension where the width allows.
  const int middle = (width - 1) / 2, longestHead = width - 1 - std::min(kShortTail, width - 2);
  for (int step = 0; step < width; ++step) {
    for (int head : {middle - step, middle + step + 1}) {
      if (head >= 1 && head <= longestHead) forms.push_back(CutOnce(name, width, head));
    }
  }
  if (twice) {
    for (int at = firstAt; at <= lastAt; ++at) forms.push_back(CutTwice(name, width, at));
  }
  return forms;
}

int FirstDifference(const std::string& a, const std::string& b) {
  const auto n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return static_cast<int>(n);
}

}  // namespace

std::vector<std::string> ShownFileNames(const std::vector<std::string>& names, int width) {
  std::vector<std::string> shown(names.size());
  if (width < 3) {
    for (std::size_t i = 0; i < names.size(); ++i) shown[i] = names[i].substr(0, static_cast<std::size_t>(width));
    return shown;
  }
  const auto fits = [width](const std::string& name) { return static_cast<int>(name.size()) <= width; };
  const int middle = (width - 1) / 2;
  // The names that fit are shown whole; the others first as cut once in
  // the middle, and those that read alike (among themselves or with a whole
  // name) are cut again around where they differ.
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, std::vector<std::size_t>> byPlainCut;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (fits(names[i])) {
      shown[i] = names[i];
      taken.insert(names[i]);
    } else {
      byPlainCut[CutOnce(names[i], width, middle)].push_back(i);
    }
  }
  std::vector<std::size_t> alike;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (fits(names[i])) continue;
    const std::string plain = CutOnce(names[i], width, middle);
    const std::vector<std::size_t>& group = byPlainCut[plain];
    if (group.size() == 1 && !taken.count(plain)) {
      shown[i] = plain;
      taken.insert(plain);
    } else {
      alike.push_back(i);
    }
  }
  for (std::size_t i : alike) {
    const std::string& name = names[i];
    int differs = -1;
    for (std::size_t other : byPlainCut[CutOnce(name, width, middle)]) {
      if (other == i) continue;
      const int at = FirstDifference(name, names[other]);
      differs = differs < 0 ? at : std::min(differs, at);
    }
    for (const std::string& form : CutForms(name, width, differs)) {
      if (taken.insert(form).second) {
        shown[i] = form;
        break;
      }
    }
    // Past every cut (a crowd of names alike at every place that shows):
    // numbered, as a last resort that still tells them apart, for as many
    // names as the width has numbers for.
    for (int number = 1; shown[i].empty(); ++number) {
      const std::string tag = std::to_string(number);
      const int head = std::max(1, width - 1 - static_cast<int>(tag.size()) - kShortTail);
      const int tail = width - head - 1 - static_cast<int>(tag.size());
      if (tail < 0) {
        shown[i] = CutOnce(name, width, middle);
        break;
      }
      std::string form = name.substr(0, head) + kCutMarker + tag + name.substr(name.size() - tail);
      if (taken.insert(form).second) shown[i] = form;
    }
  }
  return shown;
}

// Drive list ------------------------------------------------------------------

DriveList::DriveList(Window& w, Control* c, std::string name, int index)
    : Control(ControlKind::DriveList, w, c, std::move(name), index) {
  drives_.push_back("/");
  for (const std::string& line : SplitOn(ReadMountTable(), '\n')) {
    // device, mount point, type, options ...
    const std::vector<std::string> fields = SplitOnBlanks(line);
    if (fields.size() < 4) continue;
    const std::string& point = fields[1];
    bool media = point.rfind("/media/", 0) == 0 || point.rfind("/mnt/", 0) == 0 || point.rfind("/run/media/", 0) == 0;
    if (media && std::find(drives_.begin(), drives_.end(), point) == drives_.end()) drives_.push_back(point);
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
  if (keyCode == key::Down) {
    choose(cur + 1);
    return true;
  }
  if (keyCode == key::Up) {
    choose(cur - 1);
    return true;
  }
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
  shownWidth_ = -1;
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
        std::equal(name.begin(), name.end(), items_[i].begin(), [](char a, char b) { return Lower(a) == Lower(b); }))
      found = i;
  }
  if (found < 0) return false;
  setListIndex(found);
  return true;
}

std::string FileList::shownItem(int i, int width) const {
  if (width != shownWidth_ || shown_.size() != items_.size()) {
    shown_ = ShownFileNames(items_, width);
    shownWidth_ = width;
  }
  return shown_[static_cast<std::size_t>(i)];
}

}  // namespace tk
