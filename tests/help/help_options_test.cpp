/*
 * Checks how a set of option values changes the viewer's options, and where the bar's buttons then
 * stand. Values are applied on top of the settings already there, so one test applies twice and
 * another resets after applying.
 */
#include "help/help_options.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using quarlo::HelpOptionValues;
using quarlo::HelpViewerOptions;

TEST(HelpOptions, ColoursOutOfRangeKeepTheirSetting) {
  HelpViewerOptions options;
  quarlo::ApplyHelpOptions(options, {1, 14, 4, 15, 8, 12, 0});
  EXPECT_EQ(options.textBack, 1);
  EXPECT_EQ(options.textFore, 14);
  EXPECT_EQ(options.dialogBack, 4);
  EXPECT_EQ(options.dialogFore, 15);
  EXPECT_EQ(options.barColour, 8);
  EXPECT_EQ(options.linkColour, 12);

  // Colours run from 0 to 15. Five values lie outside and leave the first call's settings; the
  // sixth, 0, is valid and replaces 12.
  quarlo::ApplyHelpOptions(options, {-1, 16, 99, -32768, 32767, 0, 3});
  EXPECT_EQ(options.textBack, 1);
  EXPECT_EQ(options.textFore, 14);
  EXPECT_EQ(options.dialogBack, 4);
  EXPECT_EQ(options.dialogFore, 15);
  EXPECT_EQ(options.barColour, 8);
  EXPECT_EQ(options.linkColour, 0);
}

TEST(HelpOptions, FlagsSetClosingAndHideButtonsPackedFromTheLeft) {
  struct Case {
    std::int16_t flags;
    bool esc;
    bool unload;
    std::array<int, 5> columns;
    int barHeight;
  } cases[] = {
      {3, true, true, {0, 13, 26, 39, 52}, 3},
      {0, false, false, {0, 13, 26, 39, 52}, 3},
      {1, true, false, {0, 13, 26, 39, 52}, 3},
      {2 + 8, false, true, {-1, 0, 13, 26, 39}, 3},
      {32 + 128, false, false, {0, 13, -1, 26, -1}, 3},
      {8 + 16 + 32 + 64, false, false, {-1, -1, -1, -1, 0}, 3},
      {8 + 16 + 32 + 64 + 128, false, false, {-1, -1, -1, -1, -1}, 0},
  };
  // Flags 1 and 2 set the two closing options; 8 to 128 hide one button each. Shown buttons stand
  // 13 columns apart and a hidden one gets -1: with 2 + 8 the second button moves to column 0.
  // With all five hidden the bar has height 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    HelpViewerOptions options;
    HelpOptionValues values;
    values.flags = c.flags;
    quarlo::ApplyHelpOptions(options, values);
    EXPECT_EQ(options.escCloses, c.esc);
    EXPECT_EQ(options.unloadOnClose, c.unload);
    EXPECT_EQ(quarlo::HelpButtonColumns(options), c.columns);
    EXPECT_EQ(options.barHeight, c.barHeight);
  }
}

TEST(HelpOptions, RegistrationPutsBackTheBarLinkAndDialogColours) {
  HelpViewerOptions options;
  // 255 hides every button, so the bar height is 0 until the reset makes it 3 again. The bar's
  // colour stays as applied.
  quarlo::ApplyHelpOptions(options, {1, 2, 3, 4, 5, 6, 255});
  quarlo::ResetHelpOptionsForRegistration(options);
  EXPECT_EQ(options.barHeight, 3);
  EXPECT_EQ(options.linkColour, 15);
  EXPECT_EQ(options.dialogBack, 7);
  EXPECT_EQ(options.dialogFore, 0);
  EXPECT_EQ(options.textBack, 1);  // the rest stays
  EXPECT_EQ(options.barColour, 5);
}

}  // namespace
