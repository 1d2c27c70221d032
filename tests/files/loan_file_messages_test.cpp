/*
 * Checks the text and the forgetsFile flag that go with a loan file that cannot be read or saved.
 * Two table tests hand made-up failures straight to the message functions. A third runs through
 * errno values to keep the choice of text in step with the toolkit's titles. The last makes real
 * files and follows the reader's failure to both title and text.
 */
#include "files/loan_file_messages.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

#include "tests/support/scratch_dir.h"
#include "toolkit/runtime_error.h"

namespace {

using files::LoanFileFailure;
using files::LoanFileFailureKind;

// Shared by the made-up and the real short file, so both are held to the same wording.
const std::string kPastEnd = "Unexpected error reading file.\r\nCheck your data - it may be incomplete.";

TEST(LoanFileMessages, ReadFailures) {
  using Kind = LoanFileFailureKind;
  const std::string path = "/home/ann/LOAN1.QRL";
  struct Case {
    const char* name;
    LoanFileFailure failure;
    std::string text;
    // True in just the rows whose text names the path.
    bool forgetsFile;
  } cases[] = {
      {"short file", {Kind::PastEndOfFile, 0, 13}, kPastEnd, false},
      {"missing", {Kind::SystemError, ENOENT, 0}, "Unable to open file " + path, true},
      {"no permission", {Kind::SystemError, EACCES, 0}, "Unable to open file " + path, true},
      {"a directory", {Kind::SystemError, EISDIR, 0}, "Unable to open file " + path, true},
      {"a pipe or device", {Kind::SystemError, EPERM, 0}, "Unable to open file " + path, true},
      {"a file for a folder", {Kind::SystemError, ENOTDIR, 0}, "Error trying to access file", false},
      {"disk error", {Kind::SystemError, EIO, 3}, "Error trying to access file", false},
      {"letters", {Kind::NotANumber, 0, 9}, "Error trying to access file", false},
      {"too big", {Kind::NumberTooBig, 0, 5}, "Error trying to access file", false},
      {"overlong", {Kind::LineTooLong, 0, 1}, "Error trying to access file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const files::LoanFileMessage message = files::ReadFailureMessage(c.failure, path);
    EXPECT_EQ(message.text, c.text);
    EXPECT_EQ(message.forgetsFile, c.forgetsFile);
  }
}

TEST(LoanFileMessages, SaveFailures) {
  const std::string path = "/home/ann/LOAN1.QRL";
  // EOVERFLOW is what a save returns for a text too long to read back; like a full disk, it gets
  // the general text and leaves the flag false.
  struct Case {
    int error;
    std::string text;
    bool forgetsFile;
  } cases[] = {
      {ENOENT, "Unable to save file " + path, true},  {EACCES, "Unable to save file " + path, true},
      {EISDIR, "Unable to save file " + path, true},  {EROFS, "Error trying to access file", false},
      {ENOSPC, "Error trying to access file", false}, {EOVERFLOW, "Error trying to access file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const files::LoanFileMessage message = files::SaveFailureMessage(c.error, path);
    EXPECT_EQ(message.text, c.text);
    EXPECT_EQ(message.forgetsFile, c.forgetsFile);
  }
}

// The titles come from the toolkit's table; the texts must pick the same
// errors as the four descriptions that name the path.
TEST(LoanFileMessages, NameErrorsAgreeWithTheErrorDescriptions) {
  // Takes in 0 and numbers Linux gives no meaning, so the two sides must agree on those as well.
  for (int error = 0; error < 256; ++error) {
    const std::string title = tk::ErrorDescription(tk::ErrorFromErrno(error));
    const bool namesPath = title == "Bad file name or number" || title == "File not found" ||
                           title == "File already open" || title == "Path/File access error";
    // Comparing the two answers catches a slip either way: ENOENT has the title "File not found",
    // so it must count as a name error.
    EXPECT_EQ(files::IsNameOrAccessError(error), namesPath) << "errno " << error << ": " << title;
  }
}

using LoanFileBoxes = ScratchDir;

// Real failures of the reader, shown the way the window titles them.
TEST_F(LoanFileBoxes, WhatTheUserIsToldForRealFiles) {
  // Two text lines of the thirteen: the reader runs out at the third, before any number line could
  // fail first.
  Put("SHORT.QRL", "Acme\r\n1.00\r\n");
  std::filesystem::create_directory(PathOf("FOLDER.QRL"));
  ASSERT_EQ(::mkfifo(PathOf("PIPE.QRL").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string title;
    std::string text;
  } cases[] = {
      {"SHORT.QRL", "Input past end of file", kPastEnd},
      {"MISSING.QRL", "File not found", "Unable to open file " + PathOf("MISSING.QRL")},
      {"FOLDER.QRL", "Path/File access error", "Unable to open file " + PathOf("FOLDER.QRL")},
      {"PIPE.QRL", "Path/File access error", "Unable to open file " + PathOf("PIPE.QRL")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const files::LoanFileReadResult read = files::ReadLoanFields(PathOf(c.name));
    ASSERT_FALSE(read.fields.has_value());
    // Running past the end carries no errno, so its title is chosen by kind. The other rows are
    // system errors; a row with a bad number would need a branch of its own here.
    const tk::RuntimeError error = read.failure.kind == LoanFileFailureKind::PastEndOfFile
                                       ? tk::RuntimeError::InputPastEndOfFile
                                       : tk::ErrorFromErrno(read.failure.osError);
    EXPECT_EQ(tk::ErrorDescription(error), c.title);
    EXPECT_EQ(files::ReadFailureMessage(read.failure, PathOf(c.name)).text, c.text);
  }
}

}  // namespace
