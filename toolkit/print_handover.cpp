#include "toolkit/print_handover.h"

#include <algorithm>
#include <chrono>

#include "toolkit/app.h"
#include "toolkit/keys.h"

namespace tk {
namespace {

constexpr double kDefaultTimeout = 30;
double g_timeout = kDefaultTimeout;

// How long a print may wait before the user is told how to cancel it: a
// printer that takes the job at once never shows it.
constexpr std::chrono::milliseconds kHintAfter{1000};

}  // namespace

void SetPrintTimeout(double seconds) { g_timeout = seconds > 0 ? seconds : kDefaultTimeout; }
double PrintTimeout() { return g_timeout; }

HandoverEnd HandOverLive(PrintJob& job, const std::function<void()>& waiting) {
  using Kind = HandoverEnd::Kind;
  if (!App::exists()) {
    const auto error = job.endDoc();
    return error ? HandoverEnd{Kind::Failed, error} : HandoverEnd{};
  }
  App& app = App::current();
  using Clock = std::chrono::steady_clock;
  const auto timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PrintTimeout()));
  const Clock::time_point start = Clock::now();
  Clock::time_point progressed = start;
  std::size_t taken = job.taken();
  bool hinted = false;
  for (;;) {
    const PrintJob::Step step = job.handOver();
    if (step.state == PrintJob::Step::Done) return {};
    if (step.state == PrintJob::Step::Failed) return {Kind::Failed, step.error};
    const Clock::time_point now = Clock::now();
    if (job.taken() != taken) {
      taken = job.taken();
      progressed = now;
    }
    if (now - progressed >= timeout) {
      job.noteStalled(PrintTimeout());
      return {Kind::Stalled, std::nullopt};
    }
    if (!hinted && now - start >= kHintAfter) {
      hinted = true;
      if (waiting) waiting();
    }
    // Until the job is ready, the user acts, or it is time to look again.
    Clock::time_point until = progressed + timeout;
    if (!hinted) until = std::min(until, start + kHintAfter);
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
    if (step.fd < 0) wait = std::min<long long>(wait, CommandHandover::kEndTickMs);
    app.render();
    const auto e = app.backend().nextEventOr({step.fd, step.events, static_cast<int>(wait)});
    if (!e) continue;
    switch (e->type) {
      case InputEvent::Type::End:
      case InputEvent::Type::Resize:
        app.dispatch(*e);  // an end never comes back; its recovery is the program's
        break;
      case InputEvent::Type::Key:
        if (e->keyCode == key::Escape) {
          job.cancel();
          return {Kind::Cancelled, std::nullopt};
        }
        if (e->ascii == kCtrlC) app.beep();
        break;
      case InputEvent::Type::Mouse:
        break;
    }
  }
}

}  // namespace tk
