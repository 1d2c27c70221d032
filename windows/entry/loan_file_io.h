// The entry window's loan data file (its procedures are the window's own,
// windows/entry/amort_window.h), and the path of a file dialog's choice.
#pragma once

#include <string>

namespace quarlo {

// The full path of a dialog's choice, directory "|" name: the directory, a
// "/" (none when the directory already ends with one) and the name.
std::string FullPathOf(const std::string& fileSpec);

}  // namespace quarlo
