// Print jobs to files, to ports pointed at files, and to ports that are not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "toolkit/printer.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PrinterTest : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-print-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    tk::SetPortTarget(2, "");
    std::filesystem::remove_all(dir);
  }
};

TEST(PrinterPorts, NamesAndDefaultDevices) {
  EXPECT_EQ(tk::PortOf("LPT1"), 1);
  EXPECT_EQ(tk::PortOf("lpt3:"), 3);
  EXPECT_EQ(tk::PortOf("LPT4"), std::nullopt);
  EXPECT_EQ(tk::PortOf("out.txt"), std::nullopt);
  tk::SetPortTarget(1, "");
  EXPECT_EQ(tk::PortTarget(1), "/dev/lp0");
}

TEST_F(PrinterTest, AFileDestinationIsAppendedTo) {
  auto path = dir / "SCHED.TXT";
  std::ofstream(path, std::ios::binary) << "before\r\n";
  {
    tk::PrintJob job(path.string());
    EXPECT_FALSE(job.line("line 1"));
    EXPECT_FALSE(job.newPage());
    EXPECT_FALSE(job.endDoc());
  }
  EXPECT_EQ(Slurp(path), "before\r\nline 1\r\n\f\r\n");
}

TEST_F(PrinterTest, APortPointedAtAFileOrCommandPrintsThere) {
  auto path = dir / "lpt2.out";
  tk::SetPortTarget(2, path.string());
  tk::PrintJob job("LPT2");
  EXPECT_FALSE(job.line("hello"));
  EXPECT_FALSE(job.endDoc());
  EXPECT_EQ(Slurp(path), "hello\r\n");

  auto piped = dir / "piped.out";
  tk::SetPortTarget(2, "|cat > '" + piped.string() + "'");
  tk::PrintJob pipeJob("LPT2");
  EXPECT_FALSE(pipeJob.line("spooled"));
  EXPECT_FALSE(pipeJob.endDoc());
  EXPECT_EQ(Slurp(piped), "spooled\r\n");
}

TEST_F(PrinterTest, AMissingPortIsNotReadyAndABadFileGivesItsError) {
  tk::SetPortTarget(2, (dir / "no-such-dir" / "lp").string());
  tk::PrintJob port("LPT2");
  auto e = port.line("x");
  ASSERT_TRUE(e);
  EXPECT_TRUE(tk::IsDeviceNotReady(*e));
  tk::PrintJob file((dir / "no-such-dir" / "f.txt").string());
  e = file.line("x");
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, tk::RuntimeError::PathNotFound);
}

}  // namespace
