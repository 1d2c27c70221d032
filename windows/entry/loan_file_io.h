// The entry window and its loan data file: saving it through the save
// dialog, writing its fields, and reading a file back into it.
#pragma once

#include <optional>
#include <string>

namespace quarlo {

// The save dialog titled "Save As" on the current file's name and folder
// (the name "*.QRL" and the current directory when there is none), the
// "FILE EXISTS" question, and the write under the please-wait window.
void SaveLoanFile();

// Writes the entry window's fields to the file at `path` (its full path).
// Input counts as saved only after a write that succeeded: a failed save is
// reported and leaves the input marked unsaved, and the earlier file whole.
// Returns whether the file was written.
bool WriteLoanFile(const std::string& path);

// Reads the file at `path` and fills the entry window with it, opening the
// window when it is closed. The file is read whole first: a file that
// cannot be read is reported and the window is neither opened nor changed,
// its input no more saved than before. Returns whether the file was read.
bool ReadLoanFile(const std::string& path);

// Before a save replaces the file at `path`: when it is the loan data file
// this program last read or wrote and it has changed on disk since (another
// program saved it), asks whether to replace it. True to go on.
bool ConfirmReplacingAChangedFile(const std::string& path);

// When the program is ended from outside (the terminal closed, a shutdown)
// with input not saved: the entry window's fields go to a new loan data file
// "recovered-YYYYMMDD-HHMMSS.qrl" in the current directory, else in the
// user's state folder (files/recovery_file.h), never over anything. Shows
// nothing. Returns the line for standard error (where the input is, or why
// it could not be kept), or nothing when there was nothing to keep.
std::optional<std::string> SaveRecoveryFile();

// The full path of a dialog's choice, directory "|" name: the directory, a
// "/" (none when the directory already ends with one) and the name.
std::string FullPathOf(const std::string& fileSpec);

}  // namespace quarlo
