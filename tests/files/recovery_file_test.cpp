/*
 * Exercises the rescue of unsaved input, from choosing a folder to the words shown to the user.
 * StateDirectory is checked alone, as a function of two strings. The fixture tests then pass a
 * text, a time stamp and the places to try to KeepRecoveryFile, and two of them hand its outcome
 * to RecoveryNotice for the message. Together they walk the fallback order: the current directory,
 * then the state folder, then neither.
 */
#include "files/recovery_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"

namespace {

// The first test passes empty places yet expects the file under PathOf, so the scratch directory
// has to be the process's current directory while a test runs.
class RecoveryFileTest : public ScratchDir {
 protected:
  RecoveryFileTest() : ScratchDir("quarlo-recovery-", Current::Enter) {}
};

TEST(RecoveryFile, TheStateFolderFollowsTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    // nullopt means that neither variable yields a folder. An empty or relative xdg falls through
    // to home, which must itself be absolute.
    std::optional<std::string> folder;
  } cases[] = {
      {"/x/state", "/home/u", "/x/state/quarlo"},
      {nullptr, "/home/u", "/home/u/.local/state/quarlo"},
      {"", "/home/u", "/home/u/.local/state/quarlo"},
      {"relative/state", "/home/u", "/home/u/.local/state/quarlo"},  // not absolute: ignored
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative", std::nullopt},
  };
  for (const Case& c : cases) {
    // A null pointer may not go into std::string, and "(unset)" also tells a missing variable from
    // an empty one in the trace.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(files::StateDirectory(c.xdg, c.home), c.folder);
  }
}

TEST_F(RecoveryFileTest, KeptInTheCurrentDirectoryUnderItsFullName) {
  const files::RecoveryOutcome outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", {});
  ASSERT_TRUE(outcome.kept);
  EXPECT_EQ(outcome.path, PathOf("recovered-20240102-030405.qrl"));
  EXPECT_EQ(Get("recovered-20240102-030405.qrl"), "input\r\n");
  EXPECT_EQ(files::RecoveryNotice(outcome),
            "quarlo: the input not yet saved is kept in " + PathOf("recovered-20240102-030405.qrl"));
  // A second one in the same second takes the next name.
  EXPECT_EQ(files::KeepRecoveryFile("again\r\n", "20240102-030405", {}).path,
            PathOf("recovered-20240102-030405-2.qrl"));
}

// A current directory that takes no file (here one removed under the
// program, which binds root too): the state folder, made 0700 with the
// folders above it.
TEST_F(RecoveryFileTest, ElseKeptInTheStateFolderMadePrivate) {
  files::RecoveryPlaces places;
  places.current = PathOf("gone");
  // Not even "home" exists yet, so the whole chain has to be created before the file can be
  // written.
  places.state = PathOf("home/.local/state/quarlo");
  const files::RecoveryOutcome outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
  ASSERT_TRUE(outcome.kept);
  EXPECT_EQ(outcome.path, PathOf("home/.local/state/quarlo/recovered-20240102-030405.qrl"));
  EXPECT_EQ(Get("home/.local/state/quarlo/recovered-20240102-030405.qrl"), "input\r\n");
  for (const char* folder : {"home/.local", "home/.local/state", "home/.local/state/quarlo"}) {
    struct stat info {};
    // The mask drops the file type bits, leaving only the permissions to compare.
    ASSERT_EQ(::stat(PathOf(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

TEST_F(RecoveryFileTest, WhatCouldNotBeKeptIsSaidWithWhy) {
  Put("file", "");
  files::RecoveryPlaces places;
  places.current = PathOf("gone");
  places.state = PathOf("file/quarlo");  // under a file: no folder can be made
  files::RecoveryOutcome outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
  EXPECT_FALSE(outcome.kept);
  // The notice gives a reason for each place in the order tried, each with its own error: ENOENT
  // for the missing directory, ENOTDIR for the path through a plain file.
  EXPECT_EQ(files::RecoveryNotice(outcome), "quarlo: the input not yet saved could not be kept (" + PathOf("gone") +
                                                ": " + std::strerror(ENOENT) + "; " + PathOf("file/quarlo") + ": " +
                                                std::strerror(ENOTDIR) + ")");
  // With no state folder at all there is no path or error to quote, so the second reason names the
  // two variables instead.
  places.state.reset();
  outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
  EXPECT_EQ(files::RecoveryNotice(outcome), "quarlo: the input not yet saved could not be kept (" + PathOf("gone") +
                                                ": " + std::strerror(ENOENT) +
                                                "; the state folder: neither XDG_STATE_HOME nor HOME names one)");
  // Neither failed attempt may leave a partial file or a new folder beside the one put there.
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"file"});
}

}  // namespace
