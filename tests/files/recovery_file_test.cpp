/*
 * Exercises how unsaved input is rescued: choosing the candidate folders from two environment
 * values, writing the input to the first folder that takes it, and wording the notice for the
 * user. StateDirectory and StatePlaces are pure lookups, tested on plain strings. KeepRecoveryFile
 * is run on real folders in a scratch directory, trying the current directory first, then the
 * state folder, then the one under the home. Its outcome goes to RecoveryNotice, so the tests
 * check the exact sentence as well as the file on disk.
 */
#include "files/recovery_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"

namespace {

// The scratch directory is also the working directory here, which the test with empty places
// relies on: its file must land where PathOf and Get look.
class RecoveryFileTest : public ScratchDir {
 protected:
  RecoveryFileTest() : ScratchDir("quarlo-recovery-", Current::Enter) {}
};

TEST(RecoveryFile, TheStateFolderFollowsTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    // Empty when neither value yields an absolute path. An empty or relative first value counts as
    // unset and falls back to the home, but a relative home has nothing behind it.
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
    // A std::string must not be built from a null pointer, so unset values are given a printable
    // word.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(files::StateDirectory(c.xdg, c.home), c.folder);
  }
}

TEST(RecoveryFile, TheHomesStateFolderComesNextAfterXdgStateHome) {
  files::RecoveryPlaces places = files::StatePlaces("/x/state", "/home/u");
  EXPECT_EQ(places.state, "/x/state/quarlo");
  EXPECT_EQ(places.homeState, "/home/u/.local/state/quarlo");
  // With the first value unset, the state folder is already the one under the home, so homeState
  // stays empty and the same folder is not offered twice.
  places = files::StatePlaces(nullptr, "/home/u");
  EXPECT_EQ(places.state, "/home/u/.local/state/quarlo");
  EXPECT_EQ(places.homeState, std::nullopt);
  EXPECT_EQ(files::StatePlaces("/home/u/.local/state", "/home/u").homeState, std::nullopt);  // the same folder
}

TEST_F(RecoveryFileTest, KeptInTheCurrentDirectoryUnderItsFullName) {
  // With no places filled in, the working directory is used, and the outcome must still carry the
  // full path so that the notice makes sense from anywhere.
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
  // Nothing creates this folder, so the attempt there fails with ENOENT and the next place gets
  // its turn.
  places.current = PathOf("gone");
  places.state = PathOf("home/.local/state/quarlo");
  const files::RecoveryOutcome outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
  ASSERT_TRUE(outcome.kept);
  EXPECT_EQ(outcome.path, PathOf("home/.local/state/quarlo/recovered-20240102-030405.qrl"));
  EXPECT_EQ(Get("home/.local/state/quarlo/recovered-20240102-030405.qrl"), "input\r\n");
  // The loop covers the folders from .local down; home is created on the way too, but its mode is
  // not checked.
  for (const char* folder : {"home/.local", "home/.local/state", "home/.local/state/quarlo"}) {
    struct stat info {};
    ASSERT_EQ(::stat(PathOf(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

// A state folder that is not the user's alone (another user made it, or
// a link to theirs, in a folder all may write to; or anyone may write to
// it) is passed over for the next, and the notice says so.
TEST_F(RecoveryFileTest, AStateFolderNotTheUsersOwnIsPassedOver) {
  const bool root = ::geteuid() == 0;  // who may give a folder to another user
  constexpr uid_t kOther = 65534;
  struct Case {
    const char* what;
    bool needsRoot;
    // Returns void because the ASSERT macros leave the function they stand in with a bare return.
    std::function<void(const std::string& shared)> make;  // makes shared/quarlo
    std::string why;                                      // "" when it is used
  };
  const Case cases[] = {
      {"another user's folder", true,
       [&](const std::string& shared) {
         std::filesystem::create_directory(shared + "/quarlo");
         ASSERT_EQ(::chown((shared + "/quarlo").c_str(), kOther, kOther), 0);
       },
       "another user's folder"},
      {"a link another user made to their folder", true,
       [&](const std::string& shared) {
         std::filesystem::create_directory(shared + "/theirs");
         ASSERT_EQ(::chown((shared + "/theirs").c_str(), kOther, kOther), 0);
         std::filesystem::create_directory_symlink(shared + "/theirs", shared + "/quarlo");
         // lchown changes the link itself, where chown would follow it. Both link and target now
         // belong to the other user, and the expected reason names the link.
         ASSERT_EQ(::lchown((shared + "/quarlo").c_str(), kOther, kOther), 0);
       },
       "a link another user made"},
      {"a folder of one's own that all may write to", false,
       [&](const std::string& shared) {
         std::filesystem::create_directory(shared + "/quarlo");
         // The mode is set separately because the umask would cut bits from the one given at
         // creation.
         ASSERT_EQ(::chmod((shared + "/quarlo").c_str(), 0777), 0);
       },
       "others may write to it"},
      {"a folder of one's own, private", false,
       [&](const std::string& shared) {
         std::filesystem::create_directory(shared + "/quarlo");
         ASSERT_EQ(::chmod((shared + "/quarlo").c_str(), 0700), 0);
       },
       ""},
      {"a link of one's own to a private folder of one's own", false,
       [&](const std::string& shared) {
         std::filesystem::create_directory(shared + "/mine");
         ASSERT_EQ(::chmod((shared + "/mine").c_str(), 0700), 0);
         std::filesystem::create_directory_symlink(shared + "/mine", shared + "/quarlo");
       },
       ""},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Skipped before round is raised, so folder numbers count just the cases that run: for an
    // ordinary user the third case gets shared-1.
    if (c.needsRoot && !root) continue;  // no other user's folder can be made
    // Fresh folders for each case keep an earlier file from pushing the name on to the -2 form.
    const std::string shared = PathOf("shared-" + std::to_string(++round));
    std::filesystem::create_directory(shared);
    // Writable by all with the sticky bit, as /tmp usually is: the kind of folder where another
    // user could take the name first.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    c.make(shared);
    files::RecoveryPlaces places;
    places.current = PathOf("gone");
    places.state = shared + "/quarlo";
    // Not created beforehand, so a fallback to it also has to make the whole chain of folders.
    places.homeState = PathOf("home-" + std::to_string(round) + "/.local/state/quarlo");
    const files::RecoveryOutcome outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
    ASSERT_TRUE(outcome.kept);
    const std::string name = "/recovered-20240102-030405.qrl";
    if (c.why.empty()) {
      EXPECT_EQ(outcome.path, *places.state + name);
      EXPECT_EQ(files::RecoveryNotice(outcome), "quarlo: the input not yet saved is kept in " + outcome.path);
    } else {
      EXPECT_EQ(outcome.path, *places.homeState + name);
      EXPECT_EQ(files::RecoveryNotice(outcome), "quarlo: the input not yet saved is kept in " + outcome.path +
                                                    " (not in " + *places.state + ": " + c.why + ")");
      EXPECT_FALSE(std::filesystem::exists(*places.state + name)) << "nothing in the folder passed over";
    }
    std::ifstream kept(outcome.path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "input\r\n");
  }

  // Neither the one nor the next: nothing is kept, and the notice says why.
  const std::string shared = PathOf("open");
  std::filesystem::create_directories(shared + "/quarlo");
  // 0757 gives write permission to others but not to the group, so the bit for others is enough
  // for a refusal.
  ASSERT_EQ(::chmod((shared + "/quarlo").c_str(), 0757), 0);
  files::RecoveryPlaces places;
  places.current = PathOf("gone");
  places.state = shared + "/quarlo";
  // The trailing slash spells the same folder differently, which lets the notice show that both
  // places were tried, each with its own reason and in order.
  places.homeState = shared + "/quarlo/";
  const files::RecoveryOutcome outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
  EXPECT_FALSE(outcome.kept);
  EXPECT_EQ(files::RecoveryNotice(outcome),
            "quarlo: the input not yet saved could not be kept (" + PathOf("gone") + ": " + std::strerror(ENOENT) +
                "; " + shared + "/quarlo: others may write to it; " + shared + "/quarlo/: others may write to it)");
}

TEST_F(RecoveryFileTest, WhatCouldNotBeKeptIsSaidWithWhy) {
  Put("file", "");
  files::RecoveryPlaces places;
  places.current = PathOf("gone");
  places.state = PathOf("file/quarlo");  // under a file: no folder can be made
  files::RecoveryOutcome outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
  EXPECT_FALSE(outcome.kept);
  EXPECT_EQ(files::RecoveryNotice(outcome), "quarlo: the input not yet saved could not be kept (" + PathOf("gone") +
                                                ": " + std::strerror(ENOENT) + "; " + PathOf("file/quarlo") + ": " +
                                                std::strerror(ENOTDIR) + ")");
  // homeState was never set, so no state folder remains, and the notice blames the two variables
  // instead of giving a system error.
  places.state.reset();
  outcome = files::KeepRecoveryFile("input\r\n", "20240102-030405", places);
  EXPECT_EQ(files::RecoveryNotice(outcome), "quarlo: the input not yet saved could not be kept (" + PathOf("gone") +
                                                ": " + std::strerror(ENOENT) +
                                                "; the state folder: neither XDG_STATE_HOME nor HOME names one)");
  // Neither failed attempt may leave a file or a half-made folder behind.
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"file"});
}

}  // namespace
