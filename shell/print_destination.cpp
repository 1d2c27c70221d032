/*
 * Asks where output should go and leaves the answer in the window's tag: "1" for the printer, "0"
 * for the screen, "-1" for no output. The buttons hide the window and do not unload it, so the tag
 * can be read afterwards and the shared instance keeps the chosen option for its next showing. For
 * the printer, the target is left in the App's printerDestination.
 */
#include "shell/print_destination.h"

#include "dialogs/common_dialog.h"
#include "shell/program_state.h"
#include "toolkit/toolkit.h"

namespace quarlo {

PrintDestination& Prtwhere() {
  static PrintDestination w;
  if (!w.isLoaded()) w.load();
  return w;
}

void PrintDestination::build() {
  caption = "PRINT";
  row = 4;
  col = 23;
  height = 14;
  width = 31;
  bg = tk::kLightGrey;
  fg = tk::kBlack;
  tag = "-1";
  controlBox = false;  // Cancel and Esc answer "no output"
  fraPrtTo = &add<tk::Frame>("fraPrtTo", 1, 4, 7, 21);
  fraPrtTo->setCaption("Print to:");
  // The options sit at rows 3 and 5, columns 8, of the window.
  optPrinter = &add<tk::OptionButton>("optPrinter", 3 - 2, 8 - 5, 1, 13, fraPrtTo);
  optPrinter->setCaption("&Printer");
  // Positions count from inside the frame: taking off its origin (1, 4) and one more each way
  // turns window row 5, column 8 into row 3, column 3.
  optScreen = &add<tk::OptionButton>("optScreen", 5 - 2, 8 - 5, 1, 13, fraPrtTo);
  optScreen->setCaption("&Screen");
  optPrinter->setValue(true);
  cmdOK = &add<tk::CommandButton>("cmdOK", 9, 1, 3, 12);
  cmdOK->setCaption("&Okay");
  cmdCancel = &add<tk::CommandButton>("cmdCancel", 9, 16, 3, 12);
  cmdCancel->setCaption("&Cancel");
  defaultButton = cmdOK;
  cancelButton = cmdCancel;
  cmdOK->onClick = [this] { cmdOK_Click(); };
  cmdCancel->onClick = [this] { cmdCancel_Click(); };
}

void PrintDestination::onLoad() {
  // Without the LCD scheme the colours from build stand.
  if (!LcdScheme()) return;
  bg = tk::kBlue;
  fg = tk::kBrown;
  fraPrtTo->bg = tk::kBlue;
  fraPrtTo->fg = tk::kBrown;
  for (tk::OptionButton* o : {optPrinter, optScreen}) {
    o->bg = tk::kBlue;
    o->fg = tk::kLightGrey;
  }
  cmdOK->bg = cmdCancel->bg = tk::kBlue;
}

void PrintDestination::cmdOK_Click() {
  tk::App& app = tk::App::current();
  if (optScreen->value()) {
    optScreen->setFocus();
    tag = "0";
    hide();
    return;
  }
  if (!optPrinter->value()) return;
  optPrinter->setFocus();
  // Preset before the dialog runs, so LPT1 is the target unless the dialog changes it.
  app.printerDestination = "LPT1";
  std::int16_t copies = 0;
  bool cancelled = false;
  FilePrint(copies, 0, 7, cancelled);
  if (cancelled) {
    tag = "-1";
    cmdCancel->setFocus();
    return;  // the dialog stays for another choice
  }
  std::string dest = app.printerDestination;
  // True for an empty target as well as one of blanks only; the window then stays open for another
  // try.
  if (dest.find_first_not_of(' ') == std::string::npos) {
    tk::Beep();
    tk::MsgBox("Invalid print target selected", tk::kOkOnly, "ERROR");
    return;
  }
  tag = "1";
  hide();
}

void PrintDestination::cmdCancel_Click() {
  // Moves the focus off Cancel and back to the selected option, where the next showing can start.
  if (optPrinter->value()) optPrinter->setFocus();
  else if (optScreen->value()) optScreen->setFocus();
  tag = "-1";
  hide();
}

}  // namespace quarlo
