// What the schedule report writes to and asks of the program: a printer
// stream, the bare text screen, message boxes, the bell and the desktop.
// The shell wires these to the toolkit; tests use fakes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quarlo {

enum class PrinterFailureKind {
  // The device does not answer, reports a fault, is out of paper, reports an
  // input/output error or is unavailable: the user may switch it on and retry.
  NotReady,
  // The user gave the printout up while it waited for its printer: told,
  // never offered again.
  Cancelled,
  Other,
};

// The title of the box that says a printout was given up.
inline constexpr std::string_view kPrintCancelledTitle = "CANCELLED";

struct PrinterFailure {
  PrinterFailureKind kind = PrinterFailureKind::Other;
  std::string description;  // shown to the user, e.g. "Path/File access error"
  // The printer's or the spooler's own words, when it has some ("lp: The
  // printer or class does not exist."); shown below the message.
  std::string detail;
};

// The printer destination as a plain character stream: a parallel port, the
// system's spooler or a file, which is appended to. The report supplies the
// CR LF line ends and the form feeds; a failed write is offered again as a
// whole on Retry. Nothing here waits for the printer: what it does not take
// at once is handed over by Close, with the screen live meanwhile.
class PrinterStream {
 public:
  virtual ~PrinterStream() = default;
  virtual std::optional<PrinterFailure> Open() = 0;
  virtual std::optional<PrinterFailure> Write(std::string_view bytes) = 0;
  // Ends a report that is complete. A spooler takes or refuses a job as a
  // whole, here; on Retry Close is called again and offers all of it again.
  // A printer that took nothing for a while is not ready (Retry goes on
  // waiting for it); the user may give it up (Cancelled).
  virtual std::optional<PrinterFailure> Close() = 0;
  // Ends a report that stopped short (Cancel, a failure shown): what a port
  // printed stays printed, a job not yet handed over is dropped.
  virtual void Abandon() { (void)Close(); }
};

// The 80 x 25 text screen while the windowed desktop is put aside. Rows and
// columns count from 1; text is in the PC character set and is cut at the
// right edge.
class TextScreen {
 public:
  virtual ~TextScreen() = default;
  virtual void Clear() = 0;  // every cell blank, light grey on blue
  virtual void SetCursor(int row, int column) = 0;
  virtual void Write(std::string_view text) = 0;  // at the cursor, which moves on
  // Waits for a key and returns its character code: 27 for Esc, 0 for a
  // function or cursor key.
  virtual int WaitKey() = 0;
};

inline constexpr int kEscapeKey = 27;

enum class MessageButtons { Ok, RetryCancel };
// The toolkit's answer codes.
enum class MessageAnswer { Ok = 1, Cancel = 2, Retry = 4 };

// Everything is optional; a missing message box answers Cancel (or OK).
struct PresentationHooks {
  std::function<void()> bell;
  std::function<MessageAnswer(std::string_view text, std::string_view title, MessageButtons)> messageBox;
  std::function<void()> putDesktopAside;
  std::function<void()> restoreDesktop;
  std::function<void()> showPrintingNotice;
  std::function<void()> closePrintingNotice;
};

}  // namespace quarlo
