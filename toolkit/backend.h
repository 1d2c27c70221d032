// What the toolkit needs of a screen: show a buffer, read the user's next
// action, ring the bell. The terminal backend (ncurses) and the headless
// backend for tests both implement it; nothing above this line knows which.
#pragma once

#include <poll.h>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/input_event.h"
#include "toolkit/screen_buffer.h"

namespace tk {

// A message or input box as the program asked for it; the headless backend
// records these and may answer them without drawing.
struct BoxRequest {
  bool isInput = false;
  std::string title;
  std::string text;         // message text or input prompt, PC characters
  int buttons = 0;          // message box button set (tk::MsgButtons)
  int defaultButton = 1;    // 1 or 2
  std::string defaultText;  // input box default answer
};

// What else a wait for the user may end for: a descriptor ready for
// poll(2) events (a printer taking more of a job), and a time limit.
struct OtherWait {
  int fd = -1;  // none
  short events = 0;
  int timeoutMs = -1;  // none
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Takes the screen to show; only what changed since the last picture
  // needs sending. The terminal sends it when the program next waits for
  // the user, so that a run of changes reaches the user as one picture.
  virtual void present(const ScreenBuffer& screen, const Caret& caret) = 0;

  // Sends the last picture now: before work that keeps the program busy
  // (a please-wait notice) rather than at the next wait.
  virtual void flush() {}

  // Whether the next picture is looked at. Only a backend that drives the
  // program without a screen to show (a test's stream of random input) says
  // no, to have the program's logic run many times faster.
  virtual bool picturesWanted() const { return true; }

  // Blocks until the user acts. The backend looks after terminal resizes,
  // suspend and resume itself; it reports only a change of visibleRows(),
  // as an InputEvent of type Resize, so that the screen is laid out anew.
  virtual InputEvent nextEvent() = 0;

  // As nextEvent, but returns nothing once `other` is ready or its time is
  // up, so that work goes on while the user is waited for (a print handed
  // over a piece at a time). A backend that cannot watch both waits for
  // `other` alone.
  virtual std::optional<InputEvent> nextEventOr(const OtherWait& other) {
    pollfd wanted{other.fd, other.events, 0};
    (void)::poll(&wanted, other.fd >= 0 ? 1 : 0, other.timeoutMs);
    return std::nullopt;
  }

  // How many rows of the 25-row screen the user sees: 25, or 24 on a
  // terminal of 24 rows, where the last row is left off. Windows that would
  // reach past it stand higher (see Window::outerRect).
  virtual int visibleRows() const { return ScreenBuffer::kRows; }

  virtual void beep() = 0;

  // False on a display without colours (taken as a monochrome adapter).
  virtual bool hasColour() const = 0;

  // A headless backend may answer a box from its script: a message box with
  // its return code (in "answer"), an input box with its text (in
  // "inputAnswer"; empty means cancelled). The terminal backend never does.
  struct BoxAnswer {
    int answer = 0;
    std::string inputAnswer;
  };
  virtual std::optional<BoxAnswer> answerBox(const BoxRequest&) { return std::nullopt; }

  // Records what was shown once a box closed (headless keeps a log).
  virtual void boxClosed(const BoxRequest&, const BoxAnswer&) {}

  // Gives the terminal back (echo, line mode, no mouse reports). Called at
  // the end of the program; safe to call twice.
  virtual void shutdown() {}

  // The end from outside (an End event): gives the terminal back, writes the
  // farewell (if any) on standard error and ends the program as the signal
  // would. The headless backend throws EndedFromOutside instead.
  [[noreturn]] virtual void endBySignal(int signal, const std::string& farewell) = 0;
};

}  // namespace tk
