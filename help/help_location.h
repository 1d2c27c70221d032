// Where a help file is looked for, and the full name it is known by.
#pragma once

#include <string>
#include <vector>

namespace quarlo {

// The current directory in the PC character set; "." when it cannot be had.
std::string CurrentDirectory();

// The full name of a help file given as `fileName`: a name holding no "/"
// is taken in `currentDirectory` ("/" joins them, left out when the
// directory already ends with one); any other name stands as given.
std::string HelpFullName(const std::string& fileName, const std::string& currentDirectory);

// The places a help file is tried, in order: its full name, and for a bare
// name (no "/") then each data directory in turn.
std::vector<std::string> HelpFileCandidates(const std::string& fileName, const std::string& currentDirectory,
                                            const std::vector<std::string>& dataDirectories);

// The data directory of a program at `programPath` (a full name): its
// installed help text stands at `relativeDirectory` ("../share/quarlo")
// from the program's own directory, wherever the whole was installed.
// Empty when `programPath` has no directory part.
std::string ProgramDataDirectory(const std::string& programPath, const std::string& relativeDirectory);

// The program's own data directories, so that help works wherever the
// program is started: the share/quarlo installed beside its bin/ (the
// running program's own location), then, in a development build only
// (CMake option QUARLO_SOURCE_HELP), the help text of the source tree.
std::vector<std::string> DefaultHelpDirectories();

}  // namespace quarlo
