// The report's printer stream on real files and devices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "windows/shared/print_job_stream.h"

namespace quarlo {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrintJobStream, AFileDestinationIsAppendedTo) {
  const auto path = std::filesystem::temp_directory_path() / ("quarlo_printer_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path, std::ios::binary) << "EARLIER\r\n";
  PrintJobStream printer(path.string());
  ASSERT_EQ(printer.Open(), std::nullopt);
  EXPECT_EQ(printer.Write("LINE\r\n\f\r\n"), std::nullopt);
  printer.Close();
  EXPECT_EQ(ReadAll(path), "EARLIER\r\nLINE\r\n\f\r\n");
  std::filesystem::remove(path);
}

TEST(PrintJobStream, FailuresAreDescribedAndPortsAreNotReady) {
  PrintJobStream missing("/nonexistent-quarlo-dir/out.txt");
  const auto notFound = missing.Open();
  ASSERT_TRUE(notFound.has_value());
  EXPECT_EQ(notFound->kind, PrinterFailureKind::Other);
  EXPECT_EQ(notFound->description, "Path not found");

  if (std::filesystem::exists("/dev/full")) {
    PrintJobStream full("/dev/full");
    ASSERT_EQ(full.Open(), std::nullopt);
    const auto failure = full.Write("x");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->description, "Disk full");
  }
  ::setenv("QUARLO_LPT3", "/nonexistent-quarlo-dir/lp", 1);
  TakePortTargetsFromEnvironment();
  PrintJobStream port("LPT3");
  const auto off = port.Write("x");
  ::unsetenv("QUARLO_LPT3");
  TakePortTargetsFromEnvironment();
  ASSERT_TRUE(off.has_value());
  EXPECT_EQ(off->kind, PrinterFailureKind::NotReady);
}

}  // namespace
}  // namespace quarlo
