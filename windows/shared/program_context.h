// What every window of the program works with: the program-wide state and
// the small windows any of them may show (the common dialog, the
// please-wait and printing notices, the print destination dialog). One
// exists for a run of the program, owned by the program object; a test
// makes a fresh one.
#pragma once

#include <string>

#include "dialogs/common_dialog.h"
#include "windows/shared/busy_notices.h"
#include "windows/shared/print_destination.h"
#include "windows/shared/print_job_stream.h"
#include "windows/shared/program_state.h"

namespace quarlo {

class ProgramContext {
 public:
  ProgramContext() = default;
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  ProgramState state;

  // Each loaded when first asked for, as a window is when one of its
  // controls is used. Ask each time: unloading frees the controls.
  PlsWaitWindow& PLSWAIT();
  PrintingNotice& Frmprntg();
  // It stays loaded, only hidden, once asked for.
  PrintDestination& Prtwhere();
  // Loaded afresh by each of its calls (dialogs/common_dialog.h).
  CommonDialog& frmCmnDlg() { return commonDialog_; }

  // Shows the please-wait window with a one-line message and sends it to
  // the terminal at once, before the work that keeps the program busy.
  void ShowPleaseWait(const std::string& message);
  // Shows the printing notice and sends it to the terminal at once, before
  // the schedule prints.
  void ShowPrintingNotice();
  // A printout waits for its printer: the printing notice (shown if it is
  // not) says on its lower line how to give it up.
  void ShowPrintWaiting();
  // The notice for a printout that has no printing notice of its own (the
  // help viewer's Print): shown while it waits, unloaded after.
  PrintWaitNotice PrintWaitingNotice();

 private:
  CommonDialog commonDialog_;
  PlsWaitWindow plsWait_;
  PrintingNotice printingNotice_;
  PrintDestination printDestination_{*this};
};

}  // namespace quarlo
