/*
 * Lays out two notices that have no buttons or handlers, so the code that shows them must also
 * take them away. Their variable texts start empty and are filled in from outside.
 */
#include "windows/shared/busy_notices.h"

#include "toolkit/toolkit.h"

namespace quarlo {

void PlsWaitWindow::build() {
  // clang-format off
  declare({.caption = "PLEASE WAIT", .at = {4, 6}, .size = {15, 67}, .bg = tk::kRed, .fg = tk::kWhite,
           .frame = tk::FrameStyle::None});
  // The window has no frame to carry a title, so this label paints one across all 67 columns of
  // the top row.
  lblTitle = &put<tk::Label>({.name = "lblTitle", .at = {0, 0}, .size = {1, 67}, .tab = 0,
                              .caption = "PLEASE WAIT", .bg = tk::kLightGrey, .fg = tk::kBlack,
                              .align = tk::Align::Centre});
  lblMsgline = &put<tk::Label>({.name = "lblMsgline", .at = {2, 2}, .size = {12, 63}, .tab = 1,
                                .bg = tk::kRed, .fg = tk::kWhite, .align = tk::Align::Centre});
  // clang-format on
}

void PrintingNotice::build() {
  // clang-format off
  declare({.caption = "P R I N T I N G", .at = {5, 23}, .size = {9, 31}, .bg = tk::kBlue, .fg = tk::kYellow,
           .controlBox = false});
  Label1 = &put<tk::Label>({.name = "Label1", .at = {3, 8}, .size = {1, 14}, .tab = 0,
                            .caption = "Please Wait...", .bg = tk::kBlue, .fg = tk::kYellow});
  // Starts hidden and without text: a caller must set the caption and also make it visible.
  Label2 = &put<tk::Label>({.name = "Label2", .at = {6, 0}, .size = {1, 29}, .tab = 1, .bg = tk::kBlue,
                            .fg = tk::kLightCyan, .visible = false, .align = tk::Align::Centre});
  // clang-format on
}

}  // namespace quarlo
