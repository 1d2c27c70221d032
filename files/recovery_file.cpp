/*
 * Tries to put the unsaved bytes into a new file, first in the current directory and then in the
 * state folder, and words the result as one line. DefaultRecoveryPlaces reads the environment,
 * KeepRecoveryFile walks those places and records each refusal in the outcome, and RecoveryNotice
 * only formats that outcome. The state folder is made only after the current directory has
 * refused, so a run that succeeds at once creates no folders.
 */
#include "files/recovery_file.h"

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

}  // namespace

std::optional<std::string> StateDirectory(const char* xdgStateHome, const char* home) {
  if (Absolute(xdgStateHome)) return std::string(xdgStateHome) + "/quarlo";
  if (Absolute(home)) return std::string(home) + "/.local/state/quarlo";
  return std::nullopt;
}

RecoveryPlaces DefaultRecoveryPlaces() {
  RecoveryPlaces places;
  const char* home = std::getenv("HOME");
  // Declared outside the block because home may point into it until StateDirectory has run.
  std::string fromPasswd;
  // An empty or relative HOME is passed over like an unset one.
  if (!Absolute(home)) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && Absolute(user->pw_dir)) {
      fromPasswd = user->pw_dir;
      home = fromPasswd.c_str();
    }
  }
  places.state = StateDirectory(std::getenv("XDG_STATE_HOME"), home);
  return places;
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
  auto tryIn = [&](const std::string& directory) {
    const NewFile made = CreateNewFile(directory, stem, ".qrl", bytes);
    if (made.error == 0) {
      outcome.kept = true;
      // Named in full: the notice may be read far from this folder.
      const std::string name = made.path.substr(made.path.rfind('/') + 1);
      const std::string shown = Shown(directory);
      // In "/home/u", "./recovered-S.qrl" is reported as "/home/u/recovered-S.qrl"; if the
      // directory cannot be named, the relative path stands.
      outcome.path = shown.front() == '/' ? Joined(shown, name) : made.path;
      return true;
    }
    outcome.failures.emplace_back(Shown(directory), std::strerror(made.error));
    return false;
  };
  if (tryIn(places.current)) return outcome;
  if (!places.state) {
    outcome.failures.emplace_back("the state folder", "neither XDG_STATE_HOME nor HOME names one");
    return outcome;
  }
  if (const int error = MakePrivateDirectory(*places.state)) {
    outcome.failures.emplace_back(*places.state, std::strerror(error));
    return outcome;
  }
  // The result needs no check, since tryIn has already noted success or failure in the outcome.
  tryIn(*places.state);
  return outcome;
}

std::string RecoveryNotice(const RecoveryOutcome& outcome) {
  // An earlier refusal by the current directory goes unmentioned once the state folder has taken
  // the file.
  if (outcome.kept) return "quarlo: the input not yet saved is kept in " + outcome.path;
  std::string line = "quarlo: the input not yet saved could not be kept (";
  for (std::size_t i = 0; i < outcome.failures.size(); ++i) {
    if (i > 0) line += "; ";
    line += outcome.failures[i].first + ": " + outcome.failures[i].second;
  }
  return line + ")";
}

}  // namespace files
