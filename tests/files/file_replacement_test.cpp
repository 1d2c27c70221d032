// A replacement written piece by piece: the old file stays whole until the
// commit, and a failed or dropped replacement leaves no file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "files/safe_file.h"
#include "tests/support/full_disk.h"
#include "tests/support/scratch_dir.h"

namespace files {
namespace {

class FileReplacementTest : public ScratchDir {};

// The old contents are read back after a small and a large write, so neither may touch the named
// file. Commit is what swaps the new contents in, under the permissions the old file had.
TEST_F(FileReplacementTest, TheOldFileStaysUntilTheCommit) {
  Put("OUT.csv", "old");
  ::chmod(PathOf("OUT.csv").c_str(), 0640);
  {
    FileReplacement replacement;
    ASSERT_EQ(replacement.Begin(PathOf("OUT.csv")), 0);
    ASSERT_EQ(replacement.Write("first,"), 0);
    ASSERT_EQ(replacement.Write(std::string(200000, 'x')), 0);
    EXPECT_EQ(Get("OUT.csv"), "old");
    EXPECT_EQ(NamesHeld(), std::vector<std::string>{"OUT.csv"}) << "the new contents have no name yet";
    ASSERT_EQ(replacement.Commit(), 0);
  }
  EXPECT_EQ(Get("OUT.csv"), "first," + std::string(200000, 'x'));
  struct stat info {};
  ASSERT_EQ(::stat(PathOf("OUT.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"OUT.csv"});
}

// As a whole-file save does: root replacing another user's file gives the
// new one the old owner and group.
TEST_F(FileReplacementTest, AnotherUsersFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Put("THEIRS.csv", "old");
  // Plain numbers are enough here: chown needs no account behind them. They differ from each other
  // so that a swapped owner and group would show.
  ASSERT_EQ(::chown(PathOf("THEIRS.csv").c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(PathOf("THEIRS.csv").c_str(), 0640), 0);
  FileReplacement replacement;
  ASSERT_EQ(replacement.Begin(PathOf("THEIRS.csv")), 0);
  ASSERT_EQ(replacement.Write("new"), 0);
  ASSERT_EQ(replacement.Commit(), 0);
  struct stat info {};
  ASSERT_EQ(::stat(PathOf("THEIRS.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 12345u);
  EXPECT_EQ(info.st_gid, 23456u);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Get("THEIRS.csv"), "new");
}

TEST_F(FileReplacementTest, ADroppedOrFailedReplacementLeavesEverythingAsItWas) {
  Put("OUT.csv", "old");
  {
    // Goes out of scope without a Commit, so its destructor has to discard what was written.
    FileReplacement dropped;
    ASSERT_EQ(dropped.Begin(PathOf("OUT.csv")), 0);
    ASSERT_EQ(dropped.Write("never committed"), 0);
  }
  EXPECT_EQ(Get("OUT.csv"), "old");
  {
    FileReplacement failed;
    ASSERT_EQ(failed.Begin(PathOf("OUT.csv")), 0);
    // Declared after the replacement and inside the block, so the limit is in force for the write
    // and lifted before the checks that follow.
    const FullDisk full;
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(failed.Write(std::string(100, 'x')), EFBIG);
    // A failed write ends the replacement: a later Commit is refused with EBADF, so a truncated
    // file cannot take the old one's place.
    EXPECT_EQ(failed.Commit(), EBADF);
  }
  EXPECT_EQ(Get("OUT.csv"), "old");
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"OUT.csv"});

  FileReplacement nowhere;
  EXPECT_EQ(nowhere.Begin(PathOf("NO/SUCH/OUT.csv")), ENOENT);
  // A directory under the target name is refused at Begin, before anything is written, instead of
  // at the Commit.
  std::filesystem::create_directory(dir / "A.csv");
  FileReplacement directory;
  EXPECT_EQ(directory.Begin(PathOf("A.csv")), EISDIR);
}

// Pieces in their order, more of them than one system call takes, some
// empty; a disk that fills half way through a write stops them there.
TEST_F(FileReplacementTest, PiecesGoOutInTheirOrder) {
  std::vector<std::string> pieces;
  std::string all;
  for (int k = 0; k < 3 * IOV_MAX; ++k) {
    pieces.push_back(std::string(static_cast<std::size_t>(k * 7 % 13), static_cast<char>('A' + k % 26)));
    all += pieces.back();
  }
  const std::vector<std::string_view> views(pieces.begin(), pieces.end());
  FileReplacement replacement;
  ASSERT_EQ(replacement.Begin(PathOf("OUT.csv")), 0);
  ASSERT_EQ(replacement.Write(views), 0);
  ASSERT_EQ(replacement.Commit(), 0);
  EXPECT_EQ(Get("OUT.csv"), all);

  const int fd = ::open(PathOf("FULL.csv").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  {
    const FullDisk full(1000);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(WritePieces(fd, views), EFBIG);
  }
  ::close(fd);
  EXPECT_EQ(Get("FULL.csv"), all.substr(0, 1000));
}

}  // namespace
}  // namespace files
