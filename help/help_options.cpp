/*
 * Turns the option numbers of a caller into viewer settings and works out where the buttons stand.
 * Applying the flags sets which buttons are hidden and, from that, the bar's height; the columns
 * are computed afresh from the hidden marks at each call, so they have to be asked for again after
 * the options change.
 */
#include "help/help_options.h"

namespace quarlo {
namespace {

constexpr int kButtonPitch = 13;  // 12 columns and a gap

void SetColour(int& setting, std::int16_t value) {
  if (value >= 0 && value <= 15) setting = value;
}

}  // namespace

void ApplyHelpOptions(HelpViewerOptions& options, const HelpOptionValues& values) {
  SetColour(options.textBack, values.textBack);
  SetColour(options.textFore, values.textFore);
  SetColour(options.dialogBack, values.dialogBack);
  SetColour(options.dialogFore, values.dialogFore);
  SetColour(options.barColour, values.barColour);
  SetColour(options.linkColour, values.linkColour);
  options.escCloses = (values.flags & kHelpEscCloses) != 0;
  options.unloadOnClose = (values.flags & kHelpUnloadOnClose) != 0;
  bool anyShown = false;
  for (int button = 0; button < kHelpButtonCount; ++button) {
    // Button n has the bit 8 << n: flags of 19 (1 + 2 + 16) hide button 1 alone.
    options.buttonHidden[button] = (values.flags & (kHelpHideFirstButton << button)) != 0;
    anyShown = anyShown || !options.buttonHidden[button];
  }
  options.barHeight = anyShown ? kHelpBarHeight : 0;
}

void ResetHelpOptionsForRegistration(HelpViewerOptions& options) {
  options.barHeight = kHelpBarHeight;
  options.linkColour = 15;
  options.dialogBack = 7;
  options.dialogFore = 0;
}

std::array<int, kHelpButtonCount> HelpButtonColumns(const HelpViewerOptions& options) {
  std::array<int, kHelpButtonCount> columns{};
  int next = 0;
  for (int button = 0; button < kHelpButtonCount; ++button) {
    if (options.buttonHidden[button]) {
      columns[button] = -1;
    } else {
      // Only a shown button moves the next column on: with button 1 hidden the columns are 0, -1,
      // 13, 26, 39.
      columns[button] = next;
      next += kButtonPitch;
    }
  }
  return columns;
}

}  // namespace quarlo
