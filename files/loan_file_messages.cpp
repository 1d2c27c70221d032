/*
 * Chooses the wording for a failed load or save and for replacing a file that has changed. Both
 * failure messages sort system errors with IsNameOrAccessError: those it accepts get a text that
 * names the path and a second value of true, the others a general text and false.
 */
#include "files/loan_file_messages.h"

#include <cerrno>

namespace files {
namespace {

constexpr std::string_view kNL = "\r\n";
constexpr std::string_view kCheckYourData = "Check your data - it may be incomplete.";
constexpr std::string_view kAccessError = "Error trying to access file";

}  // namespace

bool IsNameOrAccessError(int osError) {
  switch (osError) {
    case EBADF:   // "Bad file name or number"
    case ENOENT:  // "File not found"
    case EACCES:  // "Path/File access error", from here down
    case EPERM:
    case EISDIR:
    case EXDEV:
    case EOPNOTSUPP:
      return true;
    default:
      return false;
  }
}

LoanFileMessage ReadFailureMessage(const LoanFileFailure& failure, std::string_view path) {
  switch (failure.kind) {
    case LoanFileFailureKind::PastEndOfFile:
      return {"Unexpected error reading file." + std::string(kNL) + std::string(kCheckYourData), false};
    case LoanFileFailureKind::SystemError:
      if (IsNameOrAccessError(failure.osError)) return {"Unable to open file " + std::string(path), true};
      // Other system errors, EIO for one, leave the switch here and share the general text below
      // with the kinds that mean unreadable contents.
      break;
    case LoanFileFailureKind::NotANumber:
    case LoanFileFailureKind::NumberTooBig:
    case LoanFileFailureKind::LineTooLong:
      break;
  }
  return {std::string(kAccessError), false};
}

LoanFileMessage SaveFailureMessage(int osError, std::string_view path) {
  if (IsNameOrAccessError(osError)) return {"Unable to save file " + std::string(path), true};
  // The EOVERFLOW that WriteLoanFields gives for an overlong text ends here, as it is not among
  // the name and access errors.
  return {std::string(kAccessError), false};
}

std::string ChangedOnDiskQuestion(std::string_view path) {
  return std::string(path) + "\r\nhas been changed since it was opened or saved here." +
         "\r\nReplace it with the loan on the screen?";
}

}  // namespace files
