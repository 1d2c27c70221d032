// The screen-wide appearance settings, by index, with their standard values.
#pragma once

#include <array>

namespace tk {

// These values index both AppearanceValues and kStandardAppearance, so a new setting needs its
// number, a matching entry in that list and a higher kAppearanceCount.
enum AppearanceSetting {
  kAccessKeyColour = 0,
  kActiveBorderBack = 1,
  kActiveBorderFore = 2,
  kWindowShadow = 3,
  kButtonText = 4,
  kDesktopBack = 5,
  kDesktopFore = 6,
  kDesktopPattern = 7,
  kDisabledColour = 8,
  kMenuBack = 9,
  kMenuFore = 10,
  kMenuSelectedBack = 11,
  kMenuSelectedFore = 12,
  kInactiveBorderBack = 13,
  kInactiveBorderFore = 14,
  kThreeD = 15,
  kTitleBack = 16,
  kTitleFore = 17,
  kAppearanceCount = 18,
};

using AppearanceValues = std::array<int, kAppearanceCount>;

// Values stand in the order of AppearanceSetting: entry 0, the access key colour, is 15 (white),
// and entry 8, the disabled colour, is 8 (dark grey).
inline constexpr AppearanceValues kStandardAppearance = {15, 7, 0, 1, 0, 0, 7, 176, 8, 7, 0, 0, 7, 7, 0, 1, 0, 15};

// PC text colours by name.
enum Colour {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

}  // namespace tk
