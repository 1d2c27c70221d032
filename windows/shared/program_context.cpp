#include "windows/shared/program_context.h"

#include "toolkit/toolkit.h"

namespace quarlo {

PlsWaitWindow& ProgramContext::PLSWAIT() {
  if (!plsWait_.isLoaded()) plsWait_.load();
  return plsWait_;
}

PrintingNotice& ProgramContext::Frmprntg() {
  if (!printingNotice_.isLoaded()) printingNotice_.load();
  return printingNotice_;
}

PrintDestination& ProgramContext::Prtwhere() {
  if (!printDestination_.isLoaded()) printDestination_.load();
  return printDestination_;
}

// The notices go to the terminal at once: the work they announce keeps the
// program from waiting for the user, which is when the screen is sent.
void ProgramContext::ShowPleaseWait(const std::string& message) {
  PLSWAIT().lblMsgline->setCaption(kPlsWaitLead + message);
  PLSWAIT().show();
  tk::RefreshScreen();
}

void ProgramContext::ShowPrintingNotice() {
  Frmprntg().show();
  tk::RefreshScreen();
}

void ProgramContext::ShowPrintWaiting() {
  PrintingNotice& notice = Frmprntg();
  notice.Label2->setCaption(kPrintCancelHint);
  notice.Label2->visible = true;
  if (!notice.isVisible()) notice.show();
}

PrintWaitNotice ProgramContext::PrintWaitingNotice() {
  return {[this] { ShowPrintWaiting(); }, [this] { Frmprntg().unload(); }};
}

}  // namespace quarlo
