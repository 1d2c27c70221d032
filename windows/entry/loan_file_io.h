// The entry window's loan data file (its procedures are the window's own,
// windows/entry/amort_window.h), and the path of a file dialog's choice.
#pragma once

#include <string>
#include <utility>

namespace quarlo {

// A dialog's choice, directory "|" name (currentFileSpec), split at its
// first "|": the directory and the name, both empty when there is none.
std::pair<std::string, std::string> SplitFileSpec(const std::string& fileSpec);

// The full path of a dialog's choice, directory "|" name: the directory, a
// "/" (none when the directory already ends with one) and the name.
std::string FullPathOf(const std::string& fileSpec);

}  // namespace quarlo
