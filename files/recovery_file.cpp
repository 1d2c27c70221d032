#include "files/recovery_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/safe_file.h"

namespace files {
namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// "./x" reads as the current directory's full name where it can be had.
std::string Shown(const std::string& directory) {
  if (directory != ".") return directory;
  char here[4096];
  // Fails when the name outgrows the buffer or the directory has been removed. The words returned
  // then lack a leading slash, which KeepRecoveryFile tests for.
  if (::getcwd(here, sizeof here) != nullptr) return here;
  return "the current directory";
}

// The directory must not be empty, as back() reads its last character.
std::string Joined(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Why a folder (or the link that names it) is not the user's own to keep a
// loan in, as ssh judges its folder; empty when it is.
std::string NotOwn(const struct stat& info, bool link) {
  if (info.st_uid != ::geteuid()) return link ? "a link another user made" : "another user's folder";
  if (!link && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "others may write to it";
  return {};
}

// The state folder opened for the file, once it is found to be the user's
// own: the file goes into the folder checked, whatever takes its name
// meanwhile.
struct OwnFolder {
  int fd = -1;
  std::string why;  // passed over: why; or the system's error
  int error = 0;
  ~OwnFolder() {
    if (fd >= 0) ::close(fd);
  }
};

void OpenOwnFolder(const std::string& directory, OwnFolder& folder) {
  struct stat info {};
  if (::lstat(directory.c_str(), &info) != 0) {
    folder.error = errno;
    return;
  }
  if (S_ISLNK(info.st_mode) && !(folder.why = NotOwn(info, true)).empty()) return;
  folder.fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.fd < 0 || ::fstat(folder.fd, &info) != 0) {
    folder.error = errno;
    return;
  }
  folder.why = NotOwn(info, false);
}

}  // namespace

std::optional<std::string> StateDirectory(const char* xdgStateHome, const char* home) {
  if (Absolute(xdgStateHome)) return std::string(xdgStateHome) + "/quarlo";
  if (Absolute(home)) return std::string(home) + "/.local/state/quarlo";
  return std::nullopt;
}

RecoveryPlaces StatePlaces(const char* xdgStateHome, const char* home) {
  RecoveryPlaces places;
  places.state = StateDirectory(xdgStateHome, home);
  const std::optional<std::string> homeState = StateDirectory(nullptr, home);
  if (homeState && homeState != places.state) places.homeState = homeState;
  return places;
}

RecoveryPlaces DefaultRecoveryPlaces() {
  const char* home = std::getenv("HOME");
  std::string fromPasswd;
  if (!Absolute(home)) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && Absolute(user->pw_dir)) {
      fromPasswd = user->pw_dir;
      home = fromPasswd.c_str();
    }
  }
  return StatePlaces(std::getenv("XDG_STATE_HOME"), home);
}

int MakePrivateDirectory(const std::string& directory) {
  if (directory.empty()) return ENOENT;
  struct stat info {};
  if (::stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  // With its slash left on, "/a/b/" would yield "/a/b" as its own parent.
  std::string trimmed = directory;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const auto slash = trimmed.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    // Parents come first: if only "/h" exists, "/h/x/y" recurses to "/h/x", makes that, then makes
    // "/h/x/y".
    if (int error = MakePrivateDirectory(trimmed.substr(0, slash))) return error;
  }
  // EEXIST means another process made the folder since the stat above.
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

RecoveryOutcome KeepRecoveryFile(std::string_view bytes, std::string_view stamp, const RecoveryPlaces& places) {
  RecoveryOutcome outcome;
  const std::string stem = "recovered-" + std::string(stamp);
  // `into`: where the file is made, `directory` the folder's own name.
  auto tryIn = [&](const std::string& directory, const std::string& into) {
    const NewFile made = CreateNewFile(into, stem, ".qrl", bytes);
    if (made.error == 0) {
      outcome.kept = true;
      // Named in full: the notice may be read far from this folder.
      const std::string name = made.path.substr(made.path.rfind('/') + 1);
      const std::string shown = Shown(directory);
      outcome.path = shown.front() == '/' ? Joined(shown, name) : made.path;
      return true;
    }
    outcome.failures.emplace_back(Shown(directory), std::strerror(made.error));
    return false;
  };
  if (tryIn(places.current, places.current)) return outcome;
  if (!places.state) {
    outcome.failures.emplace_back("the state folder", "neither XDG_STATE_HOME nor HOME names one");
    return outcome;
  }
  const auto passOver = [&](const std::string& directory, const std::string& why) {
    outcome.passedOver.emplace_back(directory, why);
    outcome.failures.emplace_back(directory, why);
  };
  for (const auto& state : {places.state, places.homeState}) {
    if (!state) continue;
    if (const int error = MakePrivateDirectory(*state)) {
      passOver(*state, std::strerror(error));
      continue;
    }
    OwnFolder folder;
    OpenOwnFolder(*state, folder);
    if (folder.error != 0 || !folder.why.empty()) {
      passOver(*state, folder.error != 0 ? std::strerror(folder.error) : folder.why);
      continue;
    }
    // The folder opened, by its descriptor where the system names those.
    const std::string opened = "/proc/self/fd/" + std::to_string(folder.fd);
    if (tryIn(*state, ::access(opened.c_str(), F_OK) == 0 ? opened : *state)) return outcome;
  }
  return outcome;
}

std::string RecoveryNotice(const RecoveryOutcome& outcome) {
  if (outcome.kept) {
    std::string line = "quarlo: the input not yet saved is kept in " + outcome.path;
    for (std::size_t i = 0; i < outcome.passedOver.size(); ++i)
      line += (i == 0 ? " (not in " : "; not in ") + outcome.passedOver[i].first + ": " + outcome.passedOver[i].second;
    return outcome.passedOver.empty() ? line : line + ")";
  }
  std::string line = "quarlo: the input not yet saved could not be kept (";
  for (std::size_t i = 0; i < outcome.failures.size(); ++i) {
    if (i > 0) line += "; ";
    line += outcome.failures[i].first + ": " + outcome.failures[i].second;
  }
  return line + ")";
}

}  // namespace files
