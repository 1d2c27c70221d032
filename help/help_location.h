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

// The program's own data directories, so that help works wherever the
// program is started: the installed share/quarlo first, then the help text
// of the source tree the program was built from.
std::vector<std::string> DefaultHelpDirectories();

}  // namespace quarlo
