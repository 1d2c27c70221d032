// The backend for tests: keeps the screen buffer, takes its input from a
// script, answers message and input boxes from a list and records them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/backend.h"

namespace tk {

// The script ran out while the program still waited for the user (inside a
// modal window, a screen pause ...). The message carries the screen.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A headless program ended from outside (an End event in the script): what
// the program said it kept. No std::exception, so nothing the program
// catches for itself can swallow it.
struct EndedFromOutside {
  int signal;
  std::string farewell;
};

class HeadlessBackend : public Backend {
 public:
  struct RecordedBox {
    BoxRequest request;
    BoxAnswer answer;
  };

  void present(const ScreenBuffer& screen, const Caret& caret) override;
  InputEvent nextEvent() override;
  // The user's acts while the program waits for something else come from
  // their own list (pushWhileWaiting), one for each such wait while it
  // lasts, so that the script's keys stay for the screens they were meant
  // for; with none, the other thing is waited for as it would be.
  std::optional<InputEvent> nextEventOr(const OtherWait& other) override;
  void beep() override { ++beeps; }
  // Keeps the screen a flush sent, as the user would have seen it.
  void flush() override {
    ++flushes;
    flushedScreen = screen_;
  }
  bool hasColour() const override { return colour; }
  [[noreturn]] void endBySignal(int signal, const std::string& farewell) override {
    throw EndedFromOutside{signal, farewell};
  }
  int visibleRows() const override { return rows; }
  std::optional<BoxAnswer> answerBox(const BoxRequest& request) override;
  void boxClosed(const BoxRequest& request, const BoxAnswer& answer) override;

  // Script.
  void push(InputEvent e);
  void pushSoon(InputEvent e);  // 50 ms after the step before (double clicks)
  void pushCallback(std::function<void()> f);
  // Events made only when the script reaches them (a click on a control
  // found by its name where it stands then). Their times count from the
  // step's own, which is timed as push's; when make throws, none of them
  // stays in the script.
  void pushDeferred(std::function<std::vector<InputEvent>()> make);
  // An act of the user's while the program waits for something else (a
  // print): taken by the first such wait.
  void pushWhileWaiting(InputEvent e) { whileWaiting_.push_back(e); }
  void queueAnswer(int code) { answers_.emplace_back(code); }
  void queueInput(const std::string& text) { answers_.emplace_back(text); }
  bool pending() const { return !script_.empty(); }
  bool frontIsCallback() const;
  void runFrontCallback();

  const ScreenBuffer& screen() const { return screen_; }
  const Caret& caret() const { return caret_; }
  int presents() const { return presents_; }

  int beeps = 0;
  bool colour = true;
  int rows = 25;  // 24: a terminal of 24 rows, which leaves off the last
  int flushes = 0;
  ScreenBuffer flushedScreen;
  // Sees every screen the program shows (a test can catch one in passing).
  std::function<void(const ScreenBuffer&)> onPresent;
  std::vector<RecordedBox> boxes;

 private:
  struct Deferred {
    std::function<std::vector<InputEvent>()> make;
    std::uint64_t timeMs;
  };
  using Step = std::variant<InputEvent, std::function<void()>, Deferred>;
  std::deque<Step> script_;
  std::deque<std::variant<int, std::string>> answers_;
  std::deque<InputEvent> whileWaiting_;
  ScreenBuffer screen_;
  Caret caret_;
  int presents_ = 0;
  std::uint64_t clockMs_ = 10000;
};

}  // namespace tk
