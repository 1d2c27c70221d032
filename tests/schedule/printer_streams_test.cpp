/*
 * Checks that a MemoryPrinterStream appends and that opening it does not empty it.
 */
#include "schedule/printer_streams.h"

#include <gtest/gtest.h>

namespace quarlo {
namespace {

TEST(MemoryPrinterStream, KeepsWhatItHeld) {
  MemoryPrinterStream printer;
  printer.Write("A");
  printer.Open();
  printer.Write("B");
  EXPECT_EQ(printer.bytes(), "AB");
}

}  // namespace
}  // namespace quarlo
