#include "files/preferences_location.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "charset/cp437.h"

namespace files {
namespace {

// A path of the system (UTF-8) as the program's PC characters; none when
// the code page lacks one of its characters, as the "?" put in its place
// would name some other folder.
std::optional<std::string> PcPath(std::string_view osPath) {
  std::string pc = cp437::FromOsName(osPath);
  if (cp437::OsName(pc) != osPath) return std::nullopt;
  return pc;
}

std::string Joined(std::string directory, std::string_view rest) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory != "/") directory += '/';
  return directory + std::string(rest);
}

// Opened without waiting (a pipe nobody writes to) and not a folder.
bool Readable(const std::string& path) {
  const int fd = ::open(cp437::OsName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return ok;
}

// Makes the folder and every missing one above it.
int MakeFolders(const std::string& folder) {
  std::vector<std::string> missing;
  std::string at = folder;
  struct stat st {};
  while (!at.empty() && at != "/" && ::stat(cp437::OsName(at).c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    missing.push_back(at);
    const auto slash = at.rfind('/');
    at = slash == 0 ? "/" : at.substr(0, slash == std::string::npos ? 0 : slash);
  }
  if (missing.empty() && !S_ISDIR(st.st_mode)) return ENOTDIR;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(cp437::OsName(*it).c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

}  // namespace

PreferencesPlaces PreferencesPlacesFor(const char* xdgConfigHome, const char* home) {
  PreferencesPlaces places;
  const std::string name(kPreferencesFileName);
  std::optional<std::string> base;
  if (xdgConfigHome && xdgConfigHome[0] == '/') {
    base = PcPath(xdgConfigHome);
    if (!base) return places;
  } else if (home && home[0] != '\0') {
    const auto pcHome = PcPath(home);
    if (!pcHome) return places;
    base = Joined(*pcHome, ".config");
  } else {
    return places;
  }
  places.userFile = Joined(Joined(*base, "quarlo"), name);
  return places;
}

PreferencesPlaces ProcessPreferencesPlaces() {
  const char* home = std::getenv("HOME");
  std::string fromDatabase;
  if (!home || home[0] == '\0') {
    // Started without a HOME (a service, a cron job): the user's own entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
      fromDatabase = found->pw_dir;
    home = fromDatabase.c_str();
  }
  return PreferencesPlacesFor(std::getenv("XDG_CONFIG_HOME"), home);
}

std::optional<std::string> FindPreferencesFile(const PreferencesPlaces& places) {
  if (Readable(places.currentDirectoryFile)) return places.currentDirectoryFile;
  if (places.userFile && Readable(*places.userFile)) return places.userFile;
  return std::nullopt;
}

ProgramDefaults ReadFoundPreferences(const PreferencesPlaces& places) {
  const auto found = FindPreferencesFile(places);
  return found ? ReadPreferences(*found) : ProgramDefaults{};
}

PreferencesSaveTarget PreparePreferencesSave(const PreferencesPlaces& places) {
  if (auto found = FindPreferencesFile(places)) return {*found, 0};
  if (!places.userFile) return {places.currentDirectoryFile, 0};
  const std::string& path = *places.userFile;
  return {path, MakeFolders(path.substr(0, path.rfind('/')))};
}

}  // namespace files
