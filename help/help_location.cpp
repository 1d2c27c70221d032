/*
 * Builds the ordered list of paths to try for a help file, without looking whether a file stands
 * at them. A bare name is joined first to the current directory and then to each data directory;
 * the data directories come from the running program's own location and from build settings. Paths
 * got from the system or the build go through cp437::FromOsName before they are joined or
 * returned.
 */
#include "help/help_location.h"

#include "charset/cp437.h"

#include <climits>

#include <unistd.h>

namespace quarlo {
namespace {

std::string Join(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return cp437::FromOsName(buffer);
}

std::string HelpFullName(const std::string& fileName, const std::string& currentDirectory) {
  if (fileName.find('/') != std::string::npos) return fileName;
  return Join(currentDirectory, fileName);
}

std::vector<std::string> HelpFileCandidates(const std::string& fileName, const std::string& currentDirectory,
                                            const std::vector<std::string>& dataDirectories) {
  std::vector<std::string> candidates{HelpFullName(fileName, currentDirectory)};
  if (fileName.find('/') != std::string::npos) return candidates;
  for (const std::string& directory : dataDirectories) {
    // Join would turn an empty directory into "/name", a file in the root, so empty entries are
    // passed over.
    if (!directory.empty()) candidates.push_back(Join(directory, fileName));
  }
  return candidates;
}

std::string ProgramDataDirectory(const std::string& programPath, const std::string& relativeDirectory) {
  const auto slash = programPath.rfind('/');
  if (slash == std::string::npos) return {};
  // The cut keeps its slash, so Join adds none: /opt/bin/quarlo with ../share/quarlo gives
  // /opt/bin/../share/quarlo.
  return Join(programPath.substr(0, slash + 1), relativeDirectory);
}

std::vector<std::string> DefaultHelpDirectories() {
  std::vector<std::string> directories;
#ifdef QUARLO_PROGRAM_DATA_DIR
  // The program as the system started it, links followed.
  std::string program(PATH_MAX, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size());
  // readlink writes no closing zero and cuts a long path without an error, so a length that fills
  // the buffer may be a cut path and is not used.
  if (length > 0 && static_cast<std::size_t>(length) < program.size()) {
    program.resize(static_cast<std::size_t>(length));
    const std::string directory = ProgramDataDirectory(cp437::FromOsName(program), QUARLO_PROGRAM_DATA_DIR);
    if (!directory.empty()) directories.push_back(directory);
  }
#endif
#ifdef QUARLO_SOURCE_DATA_DIR
  directories.push_back(cp437::FromOsName(QUARLO_SOURCE_DATA_DIR));
#endif
  return directories;
}

}  // namespace quarlo
