/*
 * Lays out two notice windows and hands each out as one shared instance, created on the first call
 * and loaded again whenever it is found unloaded. ShowPleaseWait leaves its window on the screen,
 * so taking it down is up to the caller.
 */
#include "shell/busy_notices.h"

#include "toolkit/toolkit.h"

namespace quarlo {

void PlsWaitWindow::build() {
  caption = "PLEASE WAIT";
  frameStyle = tk::FrameStyle::None;
  row = 4;
  col = 6;
  height = 15;
  width = 67;
  bg = tk::kRed;
  fg = tk::kWhite;
  lblTitle = &add<tk::Label>("lblTitle", 0, 0, 1, 67);
  lblTitle->alignment = tk::Align::Centre;
  lblTitle->bg = tk::kLightGrey;
  lblTitle->fg = tk::kBlack;
  lblTitle->setCaption("PLEASE WAIT");
  lblMsgline = &add<tk::Label>("lblMsgline", 2, 2, 12, 63);
  lblMsgline->alignment = tk::Align::Centre;
  lblMsgline->bg = tk::kRed;
  lblMsgline->fg = tk::kWhite;
}

void PrintingNotice::build() {
  caption = "P R I N T I N G";
  frameStyle = tk::FrameStyle::Double;
  controlBox = false;
  row = 5;
  col = 23;
  height = 9;
  width = 31;
  bg = tk::kBlue;
  fg = tk::kYellow;
  Label1 = &add<tk::Label>("Label1", 3, 8, 1, 14);
  Label1->bg = tk::kBlue;
  Label1->fg = tk::kYellow;
  Label1->setCaption("Please Wait...");
  Label2 = &add<tk::Label>("Label2", 6, 0, 1, 29);
  Label2->alignment = tk::Align::Centre;
  Label2->bg = tk::kBlue;
  Label2->fg = tk::kLightCyan;
  // Has no text yet; it stays hidden until a caller fills it in and makes it visible.
  Label2->visible = false;
}

PlsWaitWindow& PLSWAIT() {
  static PlsWaitWindow w;
  // The label pointers are null until build has run, so callers must reach the labels through this
  // function.
  if (!w.isLoaded()) w.load();
  return w;
}

PrintingNotice& Frmprntg() {
  static PrintingNotice w;
  if (!w.isLoaded()) w.load();
  return w;
}

void ShowPleaseWait(const std::string& message) {
  // The text goes in before show, so an earlier message never appears; refresh then draws the
  // window at once.
  PLSWAIT().lblMsgline->setCaption(kPlsWaitLead + message);
  PLSWAIT().show();
  PLSWAIT().refresh();
}

}  // namespace quarlo
