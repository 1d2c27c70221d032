/*
 * Feeds the event loop from one queue of steps, stamped by a clock of its own, so click timing
 * does not hang on real time. Callbacks and deferred steps are worked off inside the wait for the
 * next event, which lets a modal loop deep in the program carry on with the script. Box answers
 * and acts during other waits have their own queues. The last screen presented goes into the
 * message when the script runs out.
 */
#include "toolkit/testing/headless_backend.h"

#include "toolkit/message_box.h"

namespace tk {

void HeadlessBackend::present(const ScreenBuffer& screen, const Caret& caret) {
  screen_ = screen;
  caret_ = caret;
  ++presents_;
  if (onPresent) onPresent(screen);
}

void HeadlessBackend::push(InputEvent e) {
  // Scripted steps are far apart unless the script gave a time (double clicks).
  if (e.timeMs == 0) {
    // The clock starts at 10000, so a first event without a time gets 11000 and the next one
    // 12000.
    clockMs_ += 1000;
    e.timeMs = clockMs_;
  } else {
    clockMs_ = e.timeMs;
  }
  script_.emplace_back(e);
}

void HeadlessBackend::pushSoon(InputEvent e) {
  clockMs_ += 50;
  e.timeMs = clockMs_;
  script_.emplace_back(e);
}

void HeadlessBackend::pushCallback(std::function<void()> f) { script_.emplace_back(std::move(f)); }

void HeadlessBackend::pushDeferred(std::function<std::vector<InputEvent>()> make) {
  clockMs_ += 1000;
  script_.emplace_back(Deferred{std::move(make), clockMs_});
}

bool HeadlessBackend::frontIsCallback() const {
  return !script_.empty() && std::holds_alternative<std::function<void()>>(script_.front());
}

// The front step must be a callback. It leaves the queue before it runs, so it can wait for events
// itself without being started again.
void HeadlessBackend::runFrontCallback() {
  auto f = std::get<std::function<void()>>(std::move(script_.front()));
  script_.pop_front();
  f();
}

InputEvent HeadlessBackend::nextEvent() {
  for (;;) {
    if (script_.empty())
      throw ScriptExhausted("the script ran out while the program waited for input; screen:\n" + screen_.dumpUtf8());
    if (frontIsCallback()) {
      runFrontCallback();
      continue;
    }
    if (auto* deferred = std::get_if<Deferred>(&script_.front())) {
      Deferred step = std::move(*deferred);
      script_.pop_front();
      std::vector<InputEvent> events = step.make();
      // Put back from last to first, so that the first ends up in front: offsets 0 and 1 in a step
      // timed 12000 become 12000 and 12001.
      for (auto e = events.rbegin(); e != events.rend(); ++e) {
        e->timeMs += step.timeMs;
        script_.emplace_front(*e);
      }
      continue;
    }
    InputEvent e = std::get<InputEvent>(script_.front());
    script_.pop_front();
    return e;
  }
}

std::optional<InputEvent> HeadlessBackend::nextEventOr(const OtherWait& other) {
  if (!whileWaiting_.empty()) {
    InputEvent e = whileWaiting_.front();
    whileWaiting_.pop_front();
    return e;
  }
  return Backend::nextEventOr(other);
}

std::optional<Backend::BoxAnswer> HeadlessBackend::answerBox(const BoxRequest& request) {
  if (answers_.empty()) return std::nullopt;
  // A copy: the answer leaves the list only once it fits the box, so a throw below keeps it
  // queued.
  auto a = answers_.front();
  BoxAnswer out;
  if (request.isInput) {
    if (!std::holds_alternative<std::string>(a))
      throw std::logic_error("an input box \"" + request.title + "\" came where a message box answer was queued");
    out.inputAnswer = std::get<std::string>(a);
    // An empty text gives answer 2, other text gives 1.
    out.answer = out.inputAnswer.empty() ? 2 : 1;
  } else {
    if (!std::holds_alternative<int>(a))
      throw std::logic_error("message box \"" + request.title + "\" (" + request.text +
                             ") came where an input box answer was queued");
    out.answer = std::get<int>(a);
    // A scripted answer stands for a button the user pressed, so it must be
    // one the box shows: OK alone can never say No.
    if (!IsButtonOf(request.buttons, out.answer))
      throw std::logic_error("message box \"" + request.title + "\" (" + request.text +
                             ") has no button for the answer " + std::to_string(out.answer));
  }
  answers_.pop_front();
  return out;
}

void HeadlessBackend::boxClosed(const BoxRequest& request, const BoxAnswer& answer) {
  boxes.push_back(RecordedBox{request, answer});
}

}  // namespace tk
