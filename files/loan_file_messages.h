// What the entry window says when a loan data file cannot be read or saved.
//
// The message box's title is the standard description of the run-time error
// that the failure stands for, and the window takes it from the toolkit's
// table: "Input past end of file" for PastEndOfFile, the description of the
// operating system's error for SystemError and for a failed save, and for a
// damaged number line or an overlong line the error the window reports them
// as (a number too big is classically "Overflow"). These texts are the rest
// of the box.
#pragma once

#include <string>
#include <string_view>

#include "files/loan_file.h"

namespace files {

struct LoanFileMessage {
  std::string text;          // lines broken with CR LF
  bool forgetsFile = false;  // the window empties currentFileSpec
};

// `path` is the full path the reader was given.
LoanFileMessage ReadFailureMessage(const LoanFileFailure& failure, std::string_view path);

// `osError` is what WriteLoanFields returned (not 0); `path` the full path.
LoanFileMessage SaveFailureMessage(int osError, std::string_view path);

// The question before a save replaces a loan data file that another
// program (or another user) changed since this program read or wrote it:
// Yes replaces it, No keeps both the file and the input as they are.
inline constexpr std::string_view kChangedOnDiskTitle = "FILE CHANGED";
std::string ChangedOnDiskQuestion(std::string_view path);

// True for the operating system errors described as "Bad file name or
// number", "File not found", "File already open" or "Path/File access
// error": the name leads to no file the program may use, so the window
// names the path and forgets it.
bool IsNameOrAccessError(int osError);

}  // namespace files
