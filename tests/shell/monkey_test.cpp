// The whole program driven by a fixed-seed stream of random keys and clicks
// on the headless screen, with the rules that must hold checked before every
// event: nothing escapes the event loop, the keyboard focus stands on a
// control the user can reach, the menu follows the open windows, a modal
// window is the active one. On a failure the seed and the last events are
// printed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "loan/calendar.h"
#include "shell/program.h"
#include "tests/support/confined_run.h"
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

// The loan files and printouts that random Save As names and print files
// leave in the run's folder, which every file dialog lists: a run keeps at
// most this many, removing the rest between events as another program
// would. Left to grow, each listing reads and sorts a folder that grows with
// the run, and a run of millions of events slows with it.
constexpr std::size_t kMostFilesKept = 200;
constexpr long kEventsBetweenSweeps = 4096;

void KeepFolderSmall() {
  std::vector<std::filesystem::path> files;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(".", failed))
    if (entry.is_regular_file(failed)) files.push_back(entry.path());
  if (files.size() <= kMostFilesKept) return;
  std::sort(files.begin(), files.end());
  for (std::size_t i = kMostFilesKept; i < files.size(); ++i) std::filesystem::remove(files[i], failed);
}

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

// One run; what went wrong, or nothing.
std::string RunMonkey(std::uint32_t seed, long events) {
  quarlo::SetTodayOverride(quarlo::MakeDate(1996, 2, 6));
  for (int port = 1; port <= 3; ++port) tk::SetPortTarget(port, "LPT" + std::to_string(port) + ".OUT");
  MonkeyBackend backend(seed, events);
  tk::App app(backend);
  // A program as a user starts it; File, Exit ends it and the next event
  // starts a new one.
  auto program = std::make_unique<quarlo::Program>();
  std::string broken;
  std::string failure;
  backend.check = [&] {
    if (backend.handed % kEventsBetweenSweeps == 0) KeepFolderSmall();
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
          menu->find("mnuPlan")->enabled != s.entryWindowOpen() || menu->find("mnuCalc")->enabled == s.calculatorOpen())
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
    failure = Report(seed, backend, std::string("an exception escaped the event loop: ") + e.what());
  }
  quarlo::SetTodayOverride(std::nullopt);
  for (int port = 1; port <= 3; ++port) tk::SetPortTarget(port, "");
  if (failure.empty() && !broken.empty()) failure = Report(seed, backend, broken);
  if (failure.empty() && backend.handed < events)
    failure = Report(seed, backend, "the run ended before all its events were handed");
  return failure;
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
  // Random Save As names and print files land wherever the dialogs reach:
  // never let them loose on the machine.
  if (auto why = confined::WhyWritesCannotBeConfined())
    GTEST_SKIP() << "the monkey runs only confined to its folder, and " << *why;
  const char* more = std::getenv("QUARLO_MONKEY_EVENTS");
  const long events = more ? std::max(4L, std::atol(more)) : kEventsPerRun;
  const char* seedText = std::getenv("QUARLO_MONKEY_SEED");
  const std::uint32_t first = seedText ? static_cast<std::uint32_t>(std::atol(seedText)) : 1u;
  for (std::uint32_t seed = first; seed < first + 4; ++seed) {
    SCOPED_TRACE(seed);
    const confined::Outcome run = confined::RunConfinedBeneath(dir, [&] { return RunMonkey(seed, events / 4); });
    ASSERT_EQ(run.ended, confined::Outcome::Ended::Ran) << run.report;
    ASSERT_EQ(run.report, "");
  }
}

// What a run holds (the windows, the help history, the lists) must not grow
// with it: a program used for hours answers at its end as at its start. A
// run ten times as long may take only a little more memory; a few bytes an
// event kept for good would show as megabytes. (The sanitizers hold freed
// memory back for a while, and find leaks themselves.)
TEST_F(MonkeyTest, ARunTenTimesAsLongTakesNoMoreMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers hold freed memory back";
#endif
  if (auto why = confined::WhyWritesCannotBeConfined())
    GTEST_SKIP() << "the monkey runs only confined to its folder, and " << *why;
  auto peakKiB = [&](long events) -> long {
    const confined::Outcome run = confined::RunConfinedBeneath(dir, [&] {
      const std::string failure = RunMonkey(5, events);
      if (!failure.empty()) return failure;
      rusage usage{};
      ::getrusage(RUSAGE_SELF, &usage);
      return "peak " + std::to_string(usage.ru_maxrss);
    });
    EXPECT_EQ(run.ended, confined::Outcome::Ended::Ran) << run.report;
    EXPECT_EQ(run.report.rfind("peak ", 0), 0u) << run.report;
    return run.report.rfind("peak ", 0) == 0 ? std::atol(run.report.c_str() + 5) : 0;
  };
  const long shortRun = peakKiB(20000);
  const long longRun = peakKiB(200000);
  ASSERT_FALSE(HasFailure());
  EXPECT_LT(longRun - shortRun, 1024) << "KiB at the end of 20,000 events: " << shortRun << ", of 200,000: " << longRun;
}

// The confinement itself: the child writes freely in its own folder, and
// every kind of write into a folder beside it, which the test made and
// filled, is refused, root or not; the files there stay as they were.
TEST_F(MonkeyTest, ItsRunsCannotWriteOutsideTheirFolder) {
  if (auto why = confined::WhyWritesCannotBeConfined()) GTEST_SKIP() << *why;
  std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-outside-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path outside = pattern;
  struct Removed {
    std::filesystem::path path;
    ~Removed() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } removed{outside};
  for (const auto& folder : {outside, dir}) {
    std::ofstream(folder / "kept.txt") << "kept";
    std::ofstream(folder / "read.txt") << "read";
  }

  // Each write, done in a folder; errno when it was refused.
  using Write = std::function<int(const std::filesystem::path&)>;
  auto sys = [](int result) { return result == 0 ? 0 : errno; };
  auto opened = [](int fd) { return fd >= 0 ? (::close(fd), 0) : errno; };
  const std::filesystem::path own = dir;
  const std::vector<std::pair<std::string, Write>> writes = {
      {"make a file",
       [&](auto& in) { return opened(::open((in / "new.qrl").c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600)); }},
      {"write into a file", [&](auto& in) { return opened(::open((in / "kept.txt").c_str(), O_WRONLY | O_APPEND)); }},
      {"open a file emptied", [&](auto& in) { return opened(::open((in / "kept.txt").c_str(), O_WRONLY | O_TRUNC)); }},
      {"truncate a file", [&](auto& in) { return sys(::truncate((in / "kept.txt").c_str(), 0)); }},
      {"replace a file by renaming",
       [&](auto& in) {
         std::ofstream(own / "moved.tmp") << "moved";
         return sys(::rename((own / "moved.tmp").c_str(), (in / "kept.txt").c_str()));
       }},
      {"link a file in",
       [&](auto& in) { return sys(::link((own / "read.txt").c_str(), (in / "linked.txt").c_str())); }},
      {"make a symbolic link", [&](auto& in) { return sys(::symlink("kept.txt", (in / "symlink").c_str())); }},
      {"make a folder", [&](auto& in) { return sys(::mkdir((in / "folder").c_str(), 0700)); }},
      {"make a pipe", [&](auto& in) { return sys(::mkfifo((in / "fifo").c_str(), 0600)); }},
      {"remove a file", [&](auto& in) { return sys(::unlink((in / "kept.txt").c_str())); }},
  };
  const confined::Outcome run = confined::RunConfinedBeneath(dir, [&] {
    std::string unexpected;
    for (const auto& [what, write] : writes) {
      if (int error = write(own)) unexpected += what + " in its own folder: " + std::strerror(error) + "\n";
      if (write(outside) == 0) unexpected += what + " outside its folder was allowed\n";
    }
    std::ifstream in(outside / "read.txt");
    std::string text;
    if (!(in >> text) || text != "read") unexpected += "reading outside its folder was refused\n";
    return unexpected;
  });
  ASSERT_EQ(run.ended, confined::Outcome::Ended::Ran) << run.report;
  EXPECT_EQ(run.report, "");

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(outside)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept.txt", "read.txt"}));
  std::ifstream kept(outside / "kept.txt");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(std::filesystem::exists(own / "kept.txt")) << "the child's own removal did not happen";
}

}  // namespace
