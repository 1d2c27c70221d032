// A print job handed over while the program stays with its user. The screen
// stays live: it is drawn and laid out anew on a resize, and the keyboard
// is read. Esc abandons the job; a job that takes nothing for a while (the
// print time-out) is handed back to be reported; an ending signal (SIGTERM,
// the terminal closed) ends the program as it would at any other moment,
// its unsaved input kept, the job abandoned first. Other keys do nothing
// (Ctrl+C rings the bell, as while a dialog waits).
#pragma once

#include <functional>
#include <optional>

#include "toolkit/printer.h"
#include "toolkit/runtime_error.h"

namespace tk {

// How long a job may take nothing, in seconds, before it is reported: 30
// unless set (the program sets it from QUARLO_PRINT_TIMEOUT). A time of 0
// or less gives the default back.
void SetPrintTimeout(double seconds);
double PrintTimeout();

struct HandoverEnd {
  enum class Kind {
    Done,       // handed over whole
    Failed,     // `error`, as PrintJob::endDoc gives it
    Stalled,    // it took nothing for PrintTimeout(): the job is kept, and a
                // call again goes on with it
    Cancelled,  // the user pressed Esc: the job is abandoned
  };
  Kind kind = Kind::Done;
  std::optional<RuntimeError> error;
};

// Ends `job` (PrintJob::handOver, step by step) while the screen stays
// live. `waiting` is called once, when the job has waited a second, to
// tell the user how to cancel. After Stalled and Cancelled the job's
// complaint() says how far it came. Without a running screen (a command on
// the command line) it is endDoc, waited for.
HandoverEnd HandOverLive(PrintJob& job, const std::function<void()>& waiting = {});

}  // namespace tk
