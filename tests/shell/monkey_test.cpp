// The whole program driven by a fixed-seed stream of random keys and clicks
// on the headless screen, with the rules that must hold checked before every
// event: nothing escapes the event loop, the keyboard focus stands on a
// control the user can reach, the menu follows the open windows, a modal
// window is the active one. On a failure the seed and the last events are
// printed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "loan/calendar.h"
#include "shell/program.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/keys.h"
#include "toolkit/testing/headless_backend.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"
#include "windows/calculator/loan_calculator_window.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/program_state.h"

namespace {

// Ends the run; deliberately no std::exception, so that nothing the
// program catches for itself can swallow it.
struct EnoughEvents {};
// A rule broken: the run stops at once, with the screen as it broke.
struct RuleBroken {};

class MonkeyBackend final : public tk::HeadlessBackend {
 public:
  MonkeyBackend(std::uint32_t seed, long events) : random_(seed), left_(events) {}

  std::function<bool()> check;   // the rules, before each event
  std::deque<std::string> last;  // the latest events, for the report
  long handed = 0;

  tk::InputEvent nextEvent() override {
    if (check && !check()) throw RuleBroken{};
    if (left_-- <= 0) throw EnoughEvents{};
    tk::InputEvent e = pendingRelease_ ? Release() : Random();
    e.timeMs = clockMs_ += 1 + random_() % 400;  // now and then quick enough for a double click
    last.push_back(tk::Describe(e));
    if (last.size() > 40) last.pop_front();
    ++handed;
    return e;
  }
  void boxClosed(const tk::BoxRequest&, const BoxAnswer&) override {}
  // One picture in 32 is drawn: the drawing is exercised, the rules checked
  // after every event, and a million events take seconds, not a minute.
  bool picturesWanted() const override { return handed % 32 == 0; }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

  tk::InputEvent Release() {
    pendingRelease_ = false;
    return tk::InputEvent::Mouse(tk::InputEvent::MouseAction::Release, row_, col_);
  }

  tk::InputEvent Random() {
    static const char kTyped[] = "abcxyzQRL0123456789/.-,% ";
    static const int kKeys[] = {tk::key::Return, tk::key::Tab,      tk::key::Escape, tk::key::Back, tk::key::Up,
                                tk::key::Down,   tk::key::Left,     tk::key::Right,  tk::key::Home, tk::key::End,
                                tk::key::PageUp, tk::key::PageDown, tk::key::Delete, tk::key::Space};
    const int kind = Pick(100);
    if (kind < 38) {
      const char c = kTyped[Pick(sizeof kTyped - 1)];
      const int code = std::isalnum(static_cast<unsigned char>(c)) ? std::toupper(c) : 0;
      return tk::InputEvent::Key(code, static_cast<unsigned char>(c));
    }
    if (kind < 70) {
      const int k = kKeys[Pick(sizeof kKeys / sizeof kKeys[0])];
      const int ascii =
          k == tk::key::Return || k == tk::key::Tab || k == tk::key::Escape || k == tk::key::Back || k == tk::key::Space
              ? k
              : 0;
      return tk::InputEvent::Key(k, ascii, Pick(4) == 0 ? tk::ShiftMask : 0);
    }
    if (kind < 80) {
      static const char kAccess[] = "FZLHOSAPDRXYNCQVIUTBKEGM123";
      return tk::InputEvent::Key(kAccess[Pick(sizeof kAccess - 1)], 0, tk::AltMask);
    }
    if (kind < 84) return tk::InputEvent::Key(tk::key::Fn(1 + Pick(12)), 0);
    if (kind < 85) return tk::InputEvent::Key('C', tk::kCtrlC, tk::CtrlMask);
    // A click somewhere, the release with the next event.
    row_ = Pick(tk::ScreenBuffer::kRows);
    col_ = Pick(tk::ScreenBuffer::kCols);
    pendingRelease_ = true;
    return tk::InputEvent::Mouse(tk::InputEvent::MouseAction::Press, row_, col_);
  }

  std::mt19937 random_;
  long left_;
  std::uint64_t clockMs_ = 10000;
  bool pendingRelease_ = false;
  int row_ = 0, col_ = 0;
};

class MonkeyTest : public ScratchDir {
 protected:
  MonkeyTest() : ScratchDir("quarlo-monkey-", Current::Enter) {}
};

std::string Report(std::uint32_t seed, const MonkeyBackend& b, const std::string& what) {
  std::ostringstream out;
  out << what << "\nseed " << seed << ", after " << b.handed << " events; the last ones:";
  for (const auto& e : b.last) out << "\n  " << e;
  out << "\nscreen:\n" << b.screen().dumpUtf8();
  return out.str();
}

void RunMonkey(std::uint32_t seed, long events) {
  quarlo::SetTodayOverride(quarlo::MakeDate(1996, 2, 6));
  for (int port = 1; port <= 3; ++port) tk::SetPortTarget(port, "LPT" + std::to_string(port) + ".OUT");
  MonkeyBackend backend(seed, events);
  tk::App app(backend);
  // A program as a user starts it; File, Exit ends it and the next event
  // starts a new one.
  auto program = std::make_unique<quarlo::Program>();
  std::string broken;
  backend.check = [&] {
    if (app.inTextScreen()) return true;
    quarlo::Quarlo& main = program->main;
    const quarlo::ProgramState& s = program->state();
    // While a modal window waits, a command may be half way (the welcome
    // box stands before the menu follows the windows), and the menu cannot
    // be used: the flags and the menu must agree whenever the user can
    // reach them.
    const bool settled = !app.windows().anyModal();
    if (settled && s.entryWindowOpen() != program->Amort.isLoaded())
      broken = "entryWindowOpen does not follow the entry window";
    if (settled && s.calculatorOpen() != program->Lncalc.isLoaded())
      broken = "calculatorOpen does not follow the calculator";
    tk::MenuItem* menu = main.menuBar ? main.menuBar.get() : nullptr;
    if (menu && main.isLoaded() && settled) {
      if (menu->find("mnuAmort")->enabled == s.entryWindowOpen() ||
          menu->find("mnuFileSave")->enabled != s.entryWindowOpen() ||
          menu->find("mnuFilePrint")->enabled != s.entryWindowOpen() ||
          menu->find("mnuCalc")->enabled == s.calculatorOpen())
        broken = "the menu's enabling does not follow the open windows";
    }
    tk::Window* active = app.activeWindow();
    if (app.windows().anyModal() && (!active || !active->isVisible() || !active->modal()))
      broken = "a modal window is up but is not the active one";
    if (active && active->isVisible()) {
      const tk::Control* focus = active->activeControl();
      const bool reachable = !active->tabOrder().empty();
      if (reachable && focus && !focus->focusable() && !app.menuOpen())
        broken = "the focus stands on " + focus->name() + ", which the user cannot reach";
    }
    return broken.empty();
  };
  try {
    for (;;) {
      if (!program->main.isLoaded()) {
        // File, Exit ended the program: start it again, as a user would.
        app.endTextScreen();
        program = std::make_unique<quarlo::Program>();
        program->main.load();
      }
      app.run(program->main);
    }
  } catch (const EnoughEvents&) {
  } catch (const RuleBroken&) {
  } catch (const std::exception& e) {
    FAIL() << Report(seed, backend, std::string("an exception escaped the event loop: ") + e.what());
  }
  quarlo::SetTodayOverride(std::nullopt);
  for (int port = 1; port <= 3; ++port) tk::SetPortTarget(port, "");
  EXPECT_TRUE(broken.empty()) << Report(seed, backend, broken);
  EXPECT_GT(backend.handed, events - 1);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr long kEventsPerRun = 40000;  // the sanitizers make every event dearer
#else
constexpr long kEventsPerRun = 200000;
#endif

// Every run takes 200,000 events over four seeds (40,000 in a sanitizer build), so that one long dead end
// (a modal loop the keys seldom leave) cannot hide the rest of the program;
// QUARLO_MONKEY_EVENTS asks for more (a million in a longer run) and
// QUARLO_MONKEY_SEED for other seeds.
TEST_F(MonkeyTest, RandomKeysAndClicksBreakNoRule) {
  const char* more = std::getenv("QUARLO_MONKEY_EVENTS");
  const long events = more ? std::max(4L, std::atol(more)) : kEventsPerRun;
  const char* seedText = std::getenv("QUARLO_MONKEY_SEED");
  const std::uint32_t first = seedText ? static_cast<std::uint32_t>(std::atol(seedText)) : 1u;
  for (std::uint32_t seed = first; seed < first + 4; ++seed) {
    SCOPED_TRACE(seed);
    RunMonkey(seed, events / 4);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
