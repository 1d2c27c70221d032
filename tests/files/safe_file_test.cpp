#include "files/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

using SafeFileTest = ScratchDir;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST_F(SafeFileTest, ReplacesContentAndKeepsPermissions) {
  Put("LOAN1.QRL", "old contents that are longer than the new\r\n");
  ::chmod(PathOf("LOAN1.QRL").c_str(), 0640);

  EXPECT_EQ(files::ReplaceFileContents(PathOf("LOAN1.QRL"), "new\r\n"), 0);

  EXPECT_EQ(Get("LOAN1.QRL"), "new\r\n");
  EXPECT_EQ(ModeOf(PathOf("LOAN1.QRL")), 0640u);
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"LOAN1.QRL"});
}

TEST_F(SafeFileTest, NewFileTakesTheUmask) {
  const mode_t saved = ::umask(027);
  const int error = files::ReplaceFileContents(PathOf("NEW.QRL"), "x");
  ::umask(saved);

  EXPECT_EQ(error, 0);
  EXPECT_EQ(Get("NEW.QRL"), "x");
  EXPECT_EQ(ModeOf(PathOf("NEW.QRL")), 0640u);
}

TEST_F(SafeFileTest, FollowsSymbolicLink) {
  Put("real.qrl", "old");
  std::filesystem::create_symlink(PathOf("real.qrl"), PathOf("link.qrl"));

  EXPECT_EQ(files::ReplaceFileContents(PathOf("link.qrl"), "new"), 0);

  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.qrl")));
  EXPECT_EQ(Get("real.qrl"), "new");
  EXPECT_EQ(NamesHeld(), (std::vector<std::string>{"link.qrl", "real.qrl"}));
}

// Failures that happen for root too; each must leave the directory as it was.
// A name the program fills itself (one file a loan in a folder): a link
// planted there is replaced by the file, and where it pointed stays as it
// was; a link to a folder, a device or a pipe is refused.
TEST_F(SafeFileTest, ReplacingANameItselfNeverWritesThroughALink) {
  std::filesystem::create_directory(PathOf("elsewhere"));
  Put("elsewhere/theirs.csv", "their contents");
  ::chmod(PathOf("elsewhere/theirs.csv").c_str(), 0604);
  ASSERT_EQ(::mkfifo(PathOf("elsewhere/pipe").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string pointsAt;  // "" for a plain file of that name
    int error;
  } cases[] = {
      {"a link to another file", PathOf("elsewhere/theirs.csv"), 0},
      {"a dangling link", PathOf("elsewhere/none.csv"), 0},
      {"a plain file", "", 0},
      {"a link to a folder", PathOf("elsewhere"), EISDIR},
      {"a link to a device", "/dev/null", EPERM},
      {"a link to a pipe", PathOf("elsewhere/pipe"), EPERM},
  };
  const mode_t saved = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(PathOf("row-2.csv"));
    if (c.pointsAt.empty())
      Put("row-2.csv", "older");
    else
      std::filesystem::create_symlink(c.pointsAt, PathOf("row-2.csv"));
    EXPECT_EQ(files::ReplaceFileAtName(PathOf("row-2.csv"), "new"), c.error);
    if (c.error == 0) {
      EXPECT_FALSE(std::filesystem::is_symlink(PathOf("row-2.csv")));
      EXPECT_EQ(Get("row-2.csv"), "new");
      EXPECT_EQ(ModeOf(PathOf("row-2.csv")), 0644u) << "a new file's mode, never the linked file's";
    } else {
      EXPECT_EQ(std::filesystem::read_symlink(PathOf("row-2.csv")), c.pointsAt);
    }
    EXPECT_EQ(Get("elsewhere/theirs.csv"), "their contents");
    EXPECT_FALSE(std::filesystem::exists(PathOf("elsewhere/none.csv")));
  }
  ::umask(saved);
  EXPECT_EQ(NamesHeld(), (std::vector<std::string>{"elsewhere", "row-2.csv"}));
}

TEST_F(SafeFileTest, FailedReplaceLeavesEverythingAsItWas) {
  Put("plain.txt", "keep me");
  std::filesystem::create_directory(PathOf("sub"));
  Put("sub/inside", "inside");

  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"missing/LOAN.QRL", ENOENT},     // the directory does not exist
      {"sub", EISDIR},                  // the name is a directory
      {"plain.txt/LOAN.QRL", ENOTDIR},  // the "directory" is a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::ReplaceFileContents(PathOf(c.name), "new"), c.error);
    EXPECT_EQ(NamesHeld(), (std::vector<std::string>{"plain.txt", "sub"}));
    EXPECT_EQ(Get("plain.txt"), "keep me");
    EXPECT_EQ(Get("sub/inside"), "inside");
  }
}

// A loan file or the preferences marked read-only stay as they are, though
// the folder would let a new file take their place. Root may write any
// file, so the save runs as an ordinary user.
TEST_F(SafeFileTest, RefusesToReplaceAWriteProtectedFile) {
  Put("LOAN1.QRL", "the protected loan\r\n");
  ASSERT_EQ(::chmod(PathOf("LOAN1.QRL").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(255);
    ::_exit(files::ReplaceFileContents(PathOf("LOAN1.QRL"), "new\r\n") & 0xff);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EACCES);
  EXPECT_EQ(Get("LOAN1.QRL"), "the protected loan\r\n");
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"LOAN1.QRL"});
}

// A printer port or a pipe chosen as the file must not become a plain file.
TEST_F(SafeFileTest, RefusesToReplaceADeviceOrPipe) {
  ASSERT_EQ(::mkfifo(PathOf("LPT1").c_str(), 0600), 0);
  EXPECT_EQ(files::ReplaceFileContents(PathOf("LPT1"), "x"), EPERM);
  EXPECT_TRUE(std::filesystem::is_fifo(PathOf("LPT1")));
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"LPT1"});
}

// System calls that fail as a full disk, a failing drive or a bad rename
// would; the seam lets every step after the temporary file fail in turn.
int writesLeft = 0;

ssize_t WriteOneByteThenFull(int fd, const void* data, size_t) {
  if (writesLeft-- <= 0) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, 1);
}
ssize_t WriteOneByte(int fd, const void* data, size_t) { return ::write(fd, data, 1); }
ssize_t WriteNothing(int, const void*, size_t) { return 0; }
int FsyncFails(int) {
  errno = EIO;
  return -1;
}
int CloseFails(int fd) {
  ::close(fd);
  errno = EIO;
  return -1;
}
int RenameFails(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

TEST_F(SafeFileTest, FailingStepsKeepTheOldFile) {
  const files::detail::ReplaceCalls& real = files::detail::SystemReplaceCalls();
  struct Case {
    const char* name;
    files::detail::ReplaceCalls calls;
    int error;
  } cases[] = {
      {"write fails half way", {WriteOneByteThenFull, real.fsync, real.close, real.rename, real.linkat}, ENOSPC},
      {"write takes nothing", {WriteNothing, real.fsync, real.close, real.rename, real.linkat}, ENOSPC},
      {"fsync fails", {real.write, FsyncFails, real.close, real.rename, real.linkat}, EIO},
      {"close fails", {real.write, real.fsync, CloseFails, real.rename, real.linkat}, EIO},
      {"rename fails", {real.write, real.fsync, real.close, RenameFails, real.linkat}, EXDEV},
  };
  Put("QRLPREFS.INI", "old\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writesLeft = 3;
    EXPECT_EQ(files::detail::ReplaceFileContents(PathOf("QRLPREFS.INI"), "new contents\r\n", c.calls), c.error);
    EXPECT_EQ(Get("QRLPREFS.INI"), "old\r\n");
    EXPECT_EQ(NamesHeld(), std::vector<std::string>{"QRLPREFS.INI"});
  }
}

int LinkFails(int, const char*, int, const char*, int) {
  errno = ENOENT;  // no /proc, and no right to link by descriptor
  return -1;
}

// Unnamed files that cannot be given a name must not stop the save.
TEST_F(SafeFileTest, ASystemThatCannotNameUnnamedFilesStillSaves) {
  files::detail::ReplaceCalls calls = files::detail::SystemReplaceCalls();
  calls.linkat = LinkFails;
  Put("QRLPREFS.INI", "old\r\n");
  EXPECT_EQ(files::detail::ReplaceFileContents(PathOf("QRLPREFS.INI"), "new contents\r\n", calls), 0);
  EXPECT_EQ(Get("QRLPREFS.INI"), "new contents\r\n");
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"QRLPREFS.INI"});
}

TEST_F(SafeFileTest, ShortWritesAreCompleted) {
  files::detail::ReplaceCalls calls = files::detail::SystemReplaceCalls();
  calls.write = WriteOneByte;
  EXPECT_EQ(files::detail::ReplaceFileContents(PathOf("LOAN.QRL"), "all of it\r\n", calls), 0);
  EXPECT_EQ(Get("LOAN.QRL"), "all of it\r\n");
}

TEST_F(SafeFileTest, AppendCreatesThenAdds) {
  EXPECT_EQ(files::AppendToFile(PathOf("PRINT.TXT"), "page 1\r\n"), 0);
  EXPECT_EQ(files::AppendToFile(PathOf("PRINT.TXT"), "page 2\r\n\f"), 0);
  EXPECT_EQ(Get("PRINT.TXT"), "page 1\r\npage 2\r\n\f");
}

TEST_F(SafeFileTest, AppendReportsTheFailure) {
  EXPECT_EQ(files::AppendToFile("/dev/full", "line\r\n"), ENOSPC);
  EXPECT_EQ(files::AppendToFile(PathOf("missing/PRINT.TXT"), "line\r\n"), ENOENT);
  EXPECT_EQ(files::AppendToFile(dir.string(), "line\r\n"), EISDIR);
}

}  // namespace

namespace {

bool HasUnnamedFiles(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::vector<std::string>* listedMidWrite = nullptr;
std::string midWriteDir;

ssize_t WriteAndLook(int fd, const void* data, size_t size) {
  listedMidWrite->clear();
  for (const auto& e : std::filesystem::directory_iterator(midWriteDir))
    listedMidWrite->push_back(e.path().filename().string());
  return ::write(fd, data, size);
}

// A save killed half way leaves no litter: nothing is named until the
// contents are complete.
TEST_F(SafeFileTest, ASaveKilledHalfWayLeavesNothingBehind) {
  if (!HasUnnamedFiles(dir.string())) GTEST_SKIP() << "this file system has no unnamed files";
  Put("LOAN.QRL", "old\r\n");
  std::vector<std::string> seen;
  listedMidWrite = &seen;
  midWriteDir = dir.string();
  files::detail::ReplaceCalls calls = files::detail::SystemReplaceCalls();
  calls.write = WriteAndLook;
  ASSERT_EQ(files::detail::ReplaceFileContents(PathOf("LOAN.QRL"), "new\r\n", calls), 0);
  EXPECT_EQ(seen, std::vector<std::string>{"LOAN.QRL"});

  // A real kill in the middle of writing, in a child process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    calls.write = [](int, const void*, size_t) -> ssize_t {
      ::kill(::getpid(), SIGKILL);
      return -1;
    };
    files::detail::ReplaceFileContents(PathOf("LOAN.QRL"), std::string(1 << 20, 'x'), calls);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"LOAN.QRL"});
  EXPECT_EQ(Get("LOAN.QRL"), "new\r\n");
}

// Where a killed save did leave its temporary file (a file system without
// unnamed files), the next save in that folder removes it once it is stale.
TEST_F(SafeFileTest, ANextSaveSweepsStaleTemporariesOfOurOwn) {
  Put(".quarlo-0123456789ab.tmp", "half a loan");
  Put(".quarlo-abcdefabcdef.tmp", "a save still running");
  Put(".quarlo-notours.tmp", "someone else's");
  Put("NOTES.tmp", "the user's");
  const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* old : {".quarlo-0123456789ab.tmp", ".quarlo-notours.tmp", "NOTES.tmp"})
    std::filesystem::last_write_time(dir / old, hourAgo);
  ASSERT_EQ(files::ReplaceFileContents(PathOf("LOAN.QRL"), "x"), 0);
  EXPECT_EQ(NamesHeld(),
            (std::vector<std::string>{".quarlo-abcdefabcdef.tmp", ".quarlo-notours.tmp", "LOAN.QRL", "NOTES.tmp"}));
}

}  // namespace

namespace {

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info;
}

// Root saving over another user's loan: the file stays theirs, readable to
// them, with the mode it had.
TEST_F(SafeFileTest, ReplacingAnotherUsersFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Put("THEIRS.QRL", "old\r\n");
  ASSERT_EQ(::chown(PathOf("THEIRS.QRL").c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(PathOf("THEIRS.QRL").c_str(), 0640), 0);
  files::FileStamp written;
  ASSERT_EQ(files::ReplaceFileContents(PathOf("THEIRS.QRL"), "new\r\n", &written), 0);
  const struct stat info = StatOf(PathOf("THEIRS.QRL"));
  EXPECT_EQ(info.st_uid, 12345u);
  EXPECT_EQ(info.st_gid, 23456u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Get("THEIRS.QRL"), "new\r\n");
  // The stamp handed back is the file now in place.
  EXPECT_EQ(written, files::StampOf(PathOf("THEIRS.QRL"), info));
}

TEST_F(SafeFileTest, AStampTellsAChangedOrReplacedFile) {
  Put("LOAN.QRL", "one\r\n");
  const auto noted = files::StampFile(PathOf("LOAN.QRL"));
  ASSERT_TRUE(noted);
  EXPECT_FALSE(files::ChangedOnDisk(*noted, PathOf("LOAN.QRL")));
  EXPECT_FALSE(files::ChangedOnDisk(*noted, PathOf("OTHER.QRL")));  // not the file noted
  EXPECT_FALSE(files::ChangedOnDisk(files::FileStamp{}, PathOf("LOAN.QRL")));
  struct Case {
    const char* name;
    void (*change)(const std::string& path);
  } cases[] = {
      // In place with the same size: the time to the nanosecond tells.
      {"rewritten, same size",
       [](const std::string& p) {
         const int fd = ::open(p.c_str(), O_WRONLY);
         ASSERT_EQ(::pwrite(fd, "two", 3, 0), 3);
         // Within the same tick of a coarse clock: one nanosecond apart.
         struct stat info {};
         ASSERT_EQ(::fstat(fd, &info), 0);
         timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
         times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
         ASSERT_EQ(::futimens(fd, times), 0);
         ::close(fd);
       }},
      {"replaced by another program's save",
       [](const std::string& p) { ASSERT_EQ(files::ReplaceFileContents(p, "one\r\n"), 0); }},
      {"grown", [](const std::string& p) { ASSERT_EQ(files::AppendToFile(p, "more"), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("LOAN.QRL", "one\r\n");
    const auto before = files::StampFile(PathOf("LOAN.QRL"));
    ASSERT_TRUE(before);
    c.change(PathOf("LOAN.QRL"));
    EXPECT_TRUE(files::ChangedOnDisk(*before, PathOf("LOAN.QRL")));
  }
  // Gone: a save there replaces nothing.
  std::filesystem::remove(PathOf("LOAN.QRL"));
  EXPECT_FALSE(files::ChangedOnDisk(*noted, PathOf("LOAN.QRL")));
}

std::string raceName;
int LinkAfterARival(int fromDir, const char* from, int toDir, const char* to, int flags) {
  // Someone takes the name between our look and our link.
  if (raceName == to) {
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, "rival", 5), 5);
      ::close(fd);
    }
  }
  return ::linkat(fromDir, from, toDir, to, flags);
}

int NoLinksHere(int, const char*, int, const char*, int) {
  errno = EPERM;  // a FAT stick
  return -1;
}

// A new file never replaces anything: a file or a dangling link that holds
// the name, one that takes it while the file is written, a file system
// without links.
TEST_F(SafeFileTest, ANewFileNeverReplacesAnything) {
  Put("recovered-1.qrl", "older");
  std::filesystem::create_symlink(PathOf("elsewhere"), PathOf("recovered-1-2.qrl"));
  files::NewFile made = files::CreateNewFile(dir.string(), "recovered-1", ".qrl", "input\r\n");
  ASSERT_EQ(made.error, 0);
  EXPECT_EQ(made.path, PathOf("recovered-1-3.qrl"));
  EXPECT_EQ(Get("recovered-1-3.qrl"), "input\r\n");
  EXPECT_EQ(Get("recovered-1.qrl"), "older");
  EXPECT_FALSE(std::filesystem::exists(PathOf("elsewhere")));  // the link was not followed

  files::detail::ReplaceCalls calls = files::detail::SystemReplaceCalls();
  calls.linkat = LinkAfterARival;
  raceName = PathOf("recovered-2.qrl");
  made = files::detail::CreateNewFile(dir.string(), "recovered-2", ".qrl", "input\r\n", calls);
  ASSERT_EQ(made.error, 0);
  EXPECT_EQ(made.path, PathOf("recovered-2-2.qrl"));
  EXPECT_EQ(Get("recovered-2.qrl"), "rival");

  calls.linkat = NoLinksHere;
  made = files::detail::CreateNewFile(dir.string(), "recovered-1", ".qrl", "input\r\n", calls);
  ASSERT_EQ(made.error, 0);
  EXPECT_EQ(made.path, PathOf("recovered-1-4.qrl"));
  EXPECT_EQ(Get("recovered-1-4.qrl"), "input\r\n");
  // No temporary file stays behind, whatever way the file was made.
  EXPECT_EQ(NamesHeld(), (std::vector<std::string>{"recovered-1-2.qrl", "recovered-1-3.qrl", "recovered-1-4.qrl",
                                                   "recovered-1.qrl", "recovered-2-2.qrl", "recovered-2.qrl"}));
}

TEST_F(SafeFileTest, ANewFileThatCannotBeMadeLeavesNothing) {
  EXPECT_EQ(files::CreateNewFile(PathOf("missing"), "r", ".qrl", "x").error, ENOENT);
  for (int n = 1; n <= 99; ++n) Put(n == 1 ? "r.qrl" : "r-" + std::to_string(n) + ".qrl", "");
  EXPECT_EQ(files::CreateNewFile(dir.string(), "r", ".qrl", "x").error, EEXIST);
  EXPECT_EQ(NamesHeld().size(), 99u);
  const files::detail::ReplaceCalls& real = files::detail::SystemReplaceCalls();
  const files::detail::ReplaceCalls full{WriteNothing, real.fsync, real.close, real.rename, real.linkat};
  EXPECT_EQ(files::detail::CreateNewFile(dir.string(), "s", ".qrl", "x", full).error, ENOSPC);
  EXPECT_EQ(NamesHeld().size(), 99u);
}

}  // namespace
