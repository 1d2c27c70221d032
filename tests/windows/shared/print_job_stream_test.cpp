// The report's printer stream on real files and devices, and a file the
// print dialog chose to replace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/full_disk.h"
#include "tests/support/scratch_dir.h"
#include "windows/shared/print_job_stream.h"

namespace quarlo {
namespace {

// Binary mode keeps CR LF and the form feed as they are on disk. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrintJobStream, AFileDestinationIsAppendedTo) {
  // The process number in the name keeps test runs at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("quarlo_printer_" + std::to_string(::getpid()) + ".txt");
  // The unnamed stream is destroyed at the end of this statement, so its text is on disk before
  // the printer opens the file.
  std::ofstream(path, std::ios::binary) << "EARLIER\r\n";
  PrintJobStream printer(path.string());
  // These calls return nothing on success and a failure record otherwise, hence the comparison
  // with nullopt.
  ASSERT_EQ(printer.Open(), std::nullopt);
  EXPECT_EQ(printer.Write("LINE\r\n\f\r\n"), std::nullopt);
  EXPECT_EQ(printer.Close(), std::nullopt);
  EXPECT_EQ(ReadAll(path), "EARLIER\r\nLINE\r\n\f\r\n");
  std::filesystem::remove(path);
}

TEST(PrintJobStream, FailuresAreDescribedAndPortsAreNotReady) {
  PrintJobStream missing("/nonexistent-quarlo-dir/out.txt");
  const auto notFound = missing.Open();
  ASSERT_TRUE(notFound.has_value());
  EXPECT_EQ(notFound->kind, PrinterFailureKind::Other);
  EXPECT_EQ(notFound->description, "Path not found");
  EXPECT_EQ(notFound->detail, "");

  // Not every system has this device. It lets itself be opened and then refuses each write for
  // want of space, so the failure belongs to Write and not to Open.
  if (std::filesystem::exists("/dev/full")) {
    PrintJobStream full("/dev/full");
    ASSERT_EQ(full.Open(), std::nullopt);
    const auto failure = full.Write("x");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->description, "Disk full");
  }
  ::setenv("QUARLO_LPT3", "/nonexistent-quarlo-dir/lp", 1);
  // Changing the variable is not enough: the targets have to be taken from the environment again
  // after it is set and after it is removed.
  TakePortTargetsFromEnvironment();
  PrintJobStream port("LPT3");
  // No Open comes first here; Write opens the port itself and so returns the failure of the
  // opening.
  const auto off = port.Write("x");
  ::unsetenv("QUARLO_LPT3");
  TakePortTargetsFromEnvironment();
  // The checks wait until the variable is gone, because a failed ASSERT leaves the test at once
  // and would skip the clean-up.
  ASSERT_TRUE(off.has_value());
  EXPECT_EQ(off->kind, PrinterFailureKind::NotReady);
  EXPECT_EQ(off->detail, "/nonexistent-quarlo-dir/lp: No such file or directory");
  EXPECT_EQ(PrinterErrorText(*off), "Device unavailable\r\n/nonexistent-quarlo-dir/lp: No such file or directory");

  // A spooler that refuses the job says so when it is closed.
  ::setenv("QUARLO_LPT3", "|cat >/dev/null; echo 'lp: Error - no such queue' >&2; exit 1", 1);
  TakePortTargetsFromEnvironment();
  PrintJobStream refusing("LPT3");
  // The command reads the whole job before it fails, so the write succeeds and the exit status is
  // known only at Close.
  EXPECT_EQ(refusing.Write("x"), std::nullopt);
  const auto refused = refusing.Close();
  ::unsetenv("QUARLO_LPT3");
  TakePortTargetsFromEnvironment();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->kind, PrinterFailureKind::NotReady);
  EXPECT_EQ(refused->detail, "lp: Error - no such queue");
}

class ReplacedFile : public ScratchDir {
 protected:
  // The file to replace is state outside the fixture, and a name left there would carry over into
  // a later test.
  void TearDown() override {
    tk::SetFileToReplace("");
    ScratchDir::TearDown();
  }
};

// The old printout stays whole until the new one is complete; then it is
// replaced once, and the next print adds to the file again.
TEST_F(ReplacedFile, TheOldPrintoutGoesOnlyWhenTheNewOneIsComplete) {
  Put("SCHED.TXT", "OLD REPORT\r\n");
  tk::SetFileToReplace(PathOf("SCHED.TXT"));
  {
    PrintJobStream printer(PathOf("SCHED.TXT"));
    ASSERT_EQ(printer.Open(), std::nullopt);
    EXPECT_EQ(printer.Write("NEW PAGE 1\r\n\f\r\n"), std::nullopt);
    // The job is half written at this point, yet a reader still finds the old report under the
    // name.
    EXPECT_EQ(Get("SCHED.TXT"), "OLD REPORT\r\n");
    EXPECT_EQ(printer.Write("NEW PAGE 2\r\n"), std::nullopt);
    EXPECT_EQ(printer.Close(), std::nullopt);
  }
  EXPECT_EQ(Get("SCHED.TXT"), "NEW PAGE 1\r\n\f\r\nNEW PAGE 2\r\n");
  // A successful Close clears the name. That is why the next stream on the same path appends HELP
  // TOPIC instead of replacing the report.
  EXPECT_EQ(tk::FileToReplace(), "");
  PrintJobStream next(PathOf("SCHED.TXT"));
  EXPECT_EQ(next.Write("HELP TOPIC\r\n"), std::nullopt);
  EXPECT_EQ(next.Close(), std::nullopt);
  EXPECT_EQ(Get("SCHED.TXT"), "NEW PAGE 1\r\n\f\r\nNEW PAGE 2\r\nHELP TOPIC\r\n");
}

TEST_F(ReplacedFile, AFullDiskOrAReportThatStopsKeepsTheOldPrintoutWhole) {
  Put("SCHED.TXT", "OLD REPORT\r\n");
  tk::SetFileToReplace(PathOf("SCHED.TXT"));
  {
    PrintJobStream printer(PathOf("SCHED.TXT"));
    // The disk is made full after this write, so the 4000 bytes are accepted here and the failure
    // appears at Close.
    EXPECT_EQ(printer.Write(std::string(4000, 'x')), std::nullopt);
    FullDisk full(1024);
    ASSERT_TRUE(full.ok());
    const auto failure = printer.Close();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, PrinterFailureKind::Other);
    EXPECT_EQ(failure->description, "Disk full");
    printer.Abandon();
  }
  EXPECT_EQ(Get("SCHED.TXT"), "OLD REPORT\r\n");
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"SCHED.TXT"});  // no half report beside it
  EXPECT_EQ(tk::FileToReplace(), PathOf("SCHED.TXT"));            // the next print still replaces

  {
    PrintJobStream stopped(PathOf("SCHED.TXT"));
    EXPECT_EQ(stopped.Write("HALF A REPORT\r\n"), std::nullopt);
    // Abandon ends the job without putting it in place, so the half report is dropped though its
    // write succeeded.
    stopped.Abandon();
  }
  EXPECT_EQ(Get("SCHED.TXT"), "OLD REPORT\r\n");

  // What would fail only at the end fails at the opening.
  std::filesystem::remove(PathOf("SCHED.TXT"));
  // The name to replace still stands from above, since neither failed job cleared it. A directory
  // now has that name, and Open must refuse it before a report is written in vain.
  std::filesystem::create_directory(PathOf("SCHED.TXT"));
  PrintJobStream folder(PathOf("SCHED.TXT"));
  const auto isFolder = folder.Open();
  ASSERT_TRUE(isFolder.has_value());
  EXPECT_EQ(isFolder->description, "Path/File access error");
  tk::SetFileToReplace(PathOf("gone/SCHED.TXT"));
  PrintJobStream nowhere(PathOf("gone/SCHED.TXT"));
  const auto notThere = nowhere.Open();
  ASSERT_TRUE(notThere.has_value());
  EXPECT_EQ(notThere->description, "Path not found");
}

}  // namespace
}  // namespace quarlo
