/*
 * Asks where the next schedule goes and returns the choice. Ask stays in showModal until a button
 * handler hides the window, and the handlers set `answer` before they hide it. Screen is answered
 * at once; Printer goes through the print dialog first, and a cancelled dialog or a blank
 * destination leaves this window standing for another try.
 */
#include "windows/shared/print_destination.h"

#include "dialogs/common_dialog.h"
#include "toolkit/toolkit.h"
#include "windows/shared/program_context.h"

namespace quarlo {

PrintChoice PrintDestination::Ask() {
  showModal();
  return answer;
}

void PrintDestination::build() {
  // Cancel and Esc answer "no output", so the frame has no close box.
  answer = PrintChoice::None;
  // clang-format off
  declare({.caption = "PRINT", .at = {4, 23}, .size = {14, 31}, .bg = tk::kLightGrey, .fg = tk::kBlack,
           .controlBox = false, .helpTopic = "Print Destination"});
  // The frame only surrounds the options: they stand in the window, as their places say.
  fraPrtTo = &put<tk::Frame>({.name = "fraPrtTo", .at = {1, 4}, .size = {7, 21}, .tab = 0, .caption = "Print to:"});
  optPrinter = &put<tk::OptionButton>({.name = "optPrinter", .at = {3, 8}, .size = {1, 13}, .tab = 1,
                                       .caption = "&Printer", .value = 1});
  optScreen = &put<tk::OptionButton>({.name = "optScreen", .at = {5, 8}, .size = {1, 13}, .tab = 2,
                                      .caption = "&Screen"});
  cmdOK = &put<tk::CommandButton>({.name = "cmdOK", .at = {9, 1}, .size = {3, 12}, .tab = 3,
                                   .caption = "&Okay", .isDefault = true});
  cmdCancel = &put<tk::CommandButton>({.name = "cmdCancel", .at = {9, 16}, .size = {3, 12}, .tab = 4,
                                       .caption = "&Cancel", .isCancel = true});
  // clang-format on
  cmdOK->onClick = [this] { cmdOK_Click(); };
  cmdCancel->onClick = [this] { cmdCancel_Click(); };
}

void PrintDestination::onLoad() {
  // Without the LCD scheme the colours given in build stand.
  if (!program_.state.LcdScheme()) return;
  bg = tk::kBlue;
  fg = tk::kBrown;
  fraPrtTo->bg = tk::kBlue;
  fraPrtTo->fg = tk::kBrown;
  for (tk::OptionButton* o : std::initializer_list<tk::OptionButton*>{optPrinter, optScreen}) {
    o->bg = tk::kBlue;
    o->fg = tk::kLightGrey;
  }
  cmdOK->bg = cmdCancel->bg = tk::kBlue;
}

void PrintDestination::cmdOK_Click() {
  if (optScreen->value()) {
    optScreen->setFocus();
    answer = PrintChoice::Screen;
    hide();
    return;
  }
  if (!optPrinter->value()) return;
  optPrinter->setFocus();
  // Set before each print dialog, so a destination chosen for an earlier printout does not carry
  // over.
  tk::SetPrinterDestination("LPT1");
  std::int16_t copies = 0;
  bool cancelled = false;
  FilePrint(program_.frmCmnDlg(), copies, 0, 7, cancelled);
  if (cancelled) {
    answer = PrintChoice::None;
    cmdCancel->setFocus();
    return;  // the dialog stays for another choice
  }
  std::string dest = tk::PrinterDestination();
  // An empty name and one of blanks alone both give npos and are refused; " LPT1" has its first
  // other character at 1 and passes.
  if (dest.find_first_not_of(' ') == std::string::npos) {
    tk::Beep();
    tk::MsgBox("Invalid print target selected", tk::kOkOnly, "ERROR");
    return;
  }
  answer = PrintChoice::Printer;
  hide();
}

void PrintDestination::cmdCancel_Click() {
  // Only the focus moves here. The selected option stays as it is, ready for the next showing.
  if (optPrinter->value())
    optPrinter->setFocus();
  else if (optScreen->value())
    optScreen->setFocus();
  // The window outlives each Ask, so the answer of an earlier showing must be overwritten here.
  answer = PrintChoice::None;
  hide();
}

}  // namespace quarlo
