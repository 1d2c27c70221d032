// The viewer's settings: colours, what closing does, which buttons of the
// bar are shown and where they stand.
#pragma once

#include <array>
#include <cstdint>

namespace quarlo {

// The seven values of HelpSetOptions, in their order.
struct HelpOptionValues {
  std::int16_t textBack = 3;    // text area background
  std::int16_t textFore = 0;    // text area text
  std::int16_t dialogBack = 7;  // the Search and History dialog
  std::int16_t dialogFore = 0;
  std::int16_t barColour = 7;    // window and buttons background
  std::int16_t linkColour = 15;  // the selected link
  std::int16_t flags = 3;
};

// Bits of the flags value.
inline constexpr int kHelpEscCloses = 1;
inline constexpr int kHelpUnloadOnClose = 2;
inline constexpr int kHelpHideFirstButton = 8;  // 8, 16, 32, 64, 128 hide buttons 0 to 4

inline constexpr int kHelpButtonCount = 5;  // Contents, Search..., Back, History..., Print
inline constexpr int kHelpBarHeight = 3;

struct HelpViewerOptions {
  int textBack = 3;
  int textFore = 0;
  int dialogBack = 7;
  int dialogFore = 0;
  int barColour = 7;
  int linkColour = 15;
  bool escCloses = true;
  bool unloadOnClose = true;
  std::array<bool, kHelpButtonCount> buttonHidden{};
  int barHeight = kHelpBarHeight;  // 0 when every button is hidden
};

// A colour outside 0 to 15 leaves its setting as it was; the flags always
// apply.
void ApplyHelpOptions(HelpViewerOptions& options, const HelpOptionValues& values);

// What a new registration puts back: the bar's height, the link colour and
// the dialog's colours.
void ResetHelpOptionsForRegistration(HelpViewerOptions& options);

// The column of each button: the shown ones packed from the left at 0, 13,
// 26, 39 and 52 in their order; -1 for a hidden one.
std::array<int, kHelpButtonCount> HelpButtonColumns(const HelpViewerOptions& options);

}  // namespace quarlo
