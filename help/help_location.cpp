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
    if (!directory.empty()) candidates.push_back(Join(directory, fileName));
  }
  return candidates;
}

std::vector<std::string> DefaultHelpDirectories() {
  std::vector<std::string> directories;
#ifdef QUARLO_DATA_DIR
  directories.push_back(cp437::FromOsName(QUARLO_DATA_DIR));
#endif
#ifdef QUARLO_SOURCE_DATA_DIR
  directories.push_back(cp437::FromOsName(QUARLO_SOURCE_DATA_DIR));
#endif
  return directories;
}

}  // namespace quarlo
